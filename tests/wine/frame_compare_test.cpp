/*
 * Tests the picture comparison at two levels. CompareFrames is called directly on small pictures
 * built in memory, where the expected fractions can be counted by hand. The command line tools are
 * run through the shell on PNG files that a fixture writes to a temporary directory, and are
 * judged by exit code, printed text or the picture they produce. The tool paths come from macros
 * that the build has to define.
 */
#include "tests/wine/frame_compare.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace pelto::frames {
namespace {

// All three channels get the same level, so the picture is a uniform grey and a test can change
// one channel knowing what the others hold.
RgbImage Filled(int width, int height, std::uint8_t level) {
  RgbImage image{width, height, {}};
  image.rgb.assign(static_cast<std::size_t>(width * height * 3), level);
  return image;
}

struct Case {
  const char* name;
  int changed_pixels;  // of 100, the first ones
  int channel;         // which channel of them changes
  int delta;           // by how much
  double within;       // expected fractions at tolerance 8
  double exact;
};

// Names the case in test names instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CompareFramesTest : public ::testing::TestWithParam<Case> {};

TEST_P(CompareFramesTest, CountsPixelsWithinToleranceAndExact) {
  const Case& c = GetParam();
  const RgbImage a = Filled(10, 10, 100);
  RgbImage b = a;
  for (int p = 0; p < c.changed_pixels; ++p) {
    // Three bytes a pixel: for BluePastTolerance, pixel 1 and channel 2 give byte 5, which becomes
    // 109. A delta must keep 100 + delta within 0..255, or the cast wraps and the expected
    // difference is wrong; RedFarDown ends exactly at 0.
    b.rgb[static_cast<std::size_t>(3 * p + c.channel)] = static_cast<std::uint8_t>(100 + c.delta);
  }
  const auto difference = CompareFrames(a, b, 8);
  ASSERT_TRUE(difference.has_value());
  EXPECT_DOUBLE_EQ(difference->within_tolerance, c.within);
  EXPECT_DOUBLE_EQ(difference->exact, c.exact);
  // Deltas may be negative, while the reported difference is a magnitude.
  EXPECT_EQ(difference->largest, c.changed_pixels > 0 ? std::abs(c.delta) : 0);
  // The comparison is symmetric.
  const auto reverse = CompareFrames(b, a, 8);
  ASSERT_TRUE(reverse.has_value());
  EXPECT_DOUBLE_EQ(reverse->within_tolerance, c.within);
}

// The deltas 8 and 9 pin the limit as inclusive: 30 pixels off by 8 all count as within (1.0) but
// not as exact (0.7), while 2 pixels off by 9 count as neither (0.98 for both).
INSTANTIATE_TEST_SUITE_P(Cases, CompareFramesTest,
                         ::testing::Values(Case{"Identical", 0, 0, 0, 1.0, 1.0},
                                           Case{"RedUpByTolerance", 30, 0, 8, 1.0, 0.7},
                                           Case{"GreenDownByTolerance", 30, 1, -8, 1.0, 0.7},
                                           Case{"BluePastTolerance", 2, 2, 9, 0.98, 0.98},
                                           Case{"RedFarDown", 50, 0, -100, 0.5, 0.5}),
                         [](const ::testing::TestParamInfo<Case>& param_info) {
                           // googletest makes this part of the test's name, so each name must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(param_info.param.name);
                         });

// Height and width are varied separately, so a check of only one of them fails here. The two empty
// pictures agree in size and must still give nothing.
TEST(CompareFramesSizes, DifferentOrEmptyPicturesCannotBeCompared) {
  EXPECT_FALSE(CompareFrames(Filled(10, 10, 0), Filled(10, 11, 0), 8).has_value());
  EXPECT_FALSE(CompareFrames(Filled(11, 10, 0), Filled(10, 10, 0), 8).has_value());
  EXPECT_FALSE(CompareFrames(RgbImage{}, RgbImage{}, 8).has_value());
}

// The command line: its exit code is what the Wine script acts on.
class CompareFramesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "compare_frames.XXXXXX");
    // mkdtemp replaces the X's in place, so the directory's real name is in pattern only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const RgbImage& image) {
    const std::string path = (dir_ / name).string();
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(test::WritePng(path, image, &error)) << error;
    return path;
  }

  static int Run(const std::string& args) {
    // The shell splits args at blanks, which lets one string carry several paths and options.
    const int status = std::system(
        (std::string(PELTO_COMPARE_FRAMES_PATH) + " " + args + " >/dev/null 2>&1").c_str());
    // -1 stands for a run that did not exit normally, so a crash matches none of the expected
    // codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir_;
};

TEST_F(CompareFramesCommandTest, ExitCodeFollowsTheFractionWithinTolerance) {
  RgbImage gradient{16, 16, {}};
  // The 768 bytes run through 0..255 three times, as the cast wraps.
  for (int i = 0; i < 16 * 16 * 3; ++i) gradient.rgb.push_back(static_cast<std::uint8_t>(i));
  const std::string a = Write("a.png", gradient);
  // The PNG round trip keeps every byte.
  std::string error;
  const auto back = test::ReadPng(a, &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->width, 16);
  EXPECT_EQ(back->height, 16);
  EXPECT_EQ(back->rgb, gradient.rgb);

  RgbImage off = gradient;  // 4 of 256 pixels 20 levels off: 98.4% within
  // The red bytes 0, 3, 6 and 9 become 20, 23, 26 and 29, so none wraps.
  for (int p = 0; p < 4; ++p) off.rgb[static_cast<std::size_t>(3 * p)] += 20;
  const std::string b = Write("b.png", off);
  EXPECT_EQ(Run(a + " " + a), 0);
  // 252 of 256 is 0.984: below the default 0.99, above the 0.98 asked for next. A tolerance of 20
  // then takes in all the changed pixels.
  EXPECT_EQ(Run(a + " " + b), 1);
  EXPECT_EQ(Run(a + " " + b + " --min-fraction 0.98"), 0);
  EXPECT_EQ(Run(a + " " + b + " --tolerance 20"), 0);
  EXPECT_EQ(Run(a + " " + Write("small.png", Filled(8, 8, 0))), 2);
  EXPECT_EQ(Run(a + " " + (dir_ / "missing.png").string()), 2);
  EXPECT_EQ(Run(a), 2);
  EXPECT_EQ(Run(a + " " + b + " --tolerance x"), 2);
}

// Runs a tool's command line; its stdout goes to *out.
int RunTool(const std::string& command, std::string* out) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  // Callers reuse one string for several runs, so text from an earlier run must not satisfy a
  // later search.
  out->clear();
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) *out += buffer;
  // The output has been read to its end by now, so the tool cannot be stuck on a full pipe while
  // pclose waits for it.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes the picture by value, so the caller's stays unchanged. Adding 50 puts the red channel well
// past a tolerance of 8, and the level must be at most 205 to avoid wrapping.
RgbImage WithPixelsOff(RgbImage image, int pixels) {
  for (int p = 0; p < pixels; ++p) image.rgb[static_cast<std::size_t>(3 * p)] += 50;
  return image;
}

TEST_F(CompareFramesCommandTest, BestMatchNamesTheClosestCandidateAndJudgesIt) {
  const RgbImage grey = Filled(10, 10, 100);
  const std::string a = Write("a.png", grey);
  const std::string far = Write("far.png", Filled(10, 10, 140));             // none within
  const std::string near = Write("near.png", WithPixelsOff(grey, 5));        // 95% within
  const std::string nearest = Write("nearest.png", WithPixelsOff(grey, 1));  // 99% within
  const std::string tool = PELTO_BEST_MATCH_PATH;
  std::string out;
  // The closest candidate stands in the middle, so picking the first or the last one would fail.
  EXPECT_EQ(RunTool(tool + " " + a + " " + far + " " + nearest + " " + near, &out), 0);
  EXPECT_NE(out.find("best: " + nearest + "  within 8/255: 0.99000"), std::string::npos) << out;
  // The best candidate is still named when its 0.95 is too low to pass; only the exit code
  // changes.
  EXPECT_EQ(RunTool(tool + " " + a + " " + far + " " + near, &out), 1);
  EXPECT_NE(out.find("best: " + near + "  within 8/255: 0.95000"), std::string::npos) << out;
  EXPECT_EQ(RunTool(tool + " " + a + " " + near + " --min-fraction 0.95", &out), 0);
  // One candidate of another size makes the whole run fail, even beside one that can be compared.
  EXPECT_EQ(RunTool(tool + " " + a + " " + near + " " + Write("small.png", Filled(8, 8, 0)), &out),
            2);
  EXPECT_EQ(RunTool(tool + " " + a, &out), 2);
}

TEST_F(CompareFramesCommandTest, SideBySidePutsThePicturesLeftToRightWithAWhiteGap) {
  RgbImage red{4, 3, {}};
  for (int p = 0; p < 4 * 3; ++p) red.rgb.insert(red.rgb.end(), {200, 0, 0});
  RgbImage blue{2, 5, {}};
  for (int p = 0; p < 2 * 5; ++p) blue.rgb.insert(blue.rgb.end(), {0, 0, 200});
  const std::string out_path = (dir_ / "both.png").string();
  std::string out;
  ASSERT_EQ(RunTool(std::string(PELTO_SIDE_BY_SIDE_PATH) + " " + out_path + " " +
                        Write("red.png", red) + " " + Write("blue.png", blue),
                    &out),
            0);
  std::string error;
  const auto both = test::ReadPng(out_path, &error);
  ASSERT_TRUE(both.has_value()) << error;
  // Columns 0 to 3 are red, 4 to 11 the gap and 12 to 13 blue; the pixels checked below sit at
  // these edges.
  EXPECT_EQ(both->width, 4 + 8 + 2);
  EXPECT_EQ(both->height, 5);
  using Pixel = RgbImage::Pixel;
  EXPECT_EQ(both->At(3, 2), (Pixel{200, 0, 0}));
  EXPECT_EQ(both->At(3, 3), (Pixel{255, 255, 255}));  // below the shorter picture
  EXPECT_EQ(both->At(4, 0), (Pixel{255, 255, 255}));  // the gap
  EXPECT_EQ(both->At(11, 4), (Pixel{255, 255, 255}));
  EXPECT_EQ(both->At(12, 0), (Pixel{0, 0, 200}));
  EXPECT_EQ(both->At(13, 4), (Pixel{0, 0, 200}));
}

}  // namespace
}  // namespace pelto::frames
