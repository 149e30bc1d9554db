// Frame statistics and the all-or-nothing PNG writer.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "run/frame_stats.h"
#include "run/png_file.h"
#include "tests/support/png_image.h"

namespace pelto::platform {
namespace {

// Feeds hand-made present times in nanoseconds to ComputeFrameStats and checks the millisecond
// figures, then writes tiny images with WritePngFile and reads them back. Times go in either as a
// list of absolute times or through a FrameTimes that is filled by Add. The statistics tests need
// neither clock nor files. The PNG tests share a fixture that gives each test its own directory
// and lists it, so that a leftover file shows.
constexpr std::int64_t kMs = 1000000;

TEST(FrameStatsTest, IntervalsBetweenPresents) {
  // Start at 0; presents at 100, 110, 130, 140, 150 ms: intervals 10, 20, 10, 10.
  const FrameStats s =
      ComputeFrameStats(0, {100 * kMs, 110 * kMs, 130 * kMs, 140 * kMs, 150 * kMs});
  EXPECT_EQ(s.frames, 5);
  EXPECT_DOUBLE_EQ(s.first_frame_ms, 100);
  // The wait for the first frame is left out: (10 + 20 + 10 + 10) / 4 = 12.5, and 1000 / 12.5
  // gives the 80 fps.
  EXPECT_DOUBLE_EQ(s.mean_ms, 12.5);
  EXPECT_DOUBLE_EQ(s.median_ms, 10);  // sorted 10 10 10 20: middle two average
  EXPECT_DOUBLE_EQ(s.p99_ms, 20);
  EXPECT_DOUBLE_EQ(s.fps, 80);
}

TEST(FrameStatsTest, NearestRankP99) {
  std::vector<std::int64_t> presents{0};
  // The leading 0 is itself a present, so 201 presents make 200 intervals: 198 of 10 ms, then two
  // of 50 ms.
  for (int i = 1; i <= 200; ++i) presents.push_back(presents.back() + (i <= 198 ? 10 : 50) * kMs);
  const FrameStats s = ComputeFrameStats(0, presents);
  EXPECT_DOUBLE_EQ(s.p99_ms, 10);  // rank 198 of 200 is still a 10 ms frame
  presents.push_back(presents.back() + 50 * kMs);
  // 0.99 * 201 = 198.99 rounds up to rank 199, the first of the three 50 ms intervals.
  EXPECT_DOUBLE_EQ(ComputeFrameStats(0, presents).p99_ms, 50);  // rank 199 of 201
}

TEST(FrameStatsTest, FewPresents) {
  const FrameStats none = ComputeFrameStats(5 * kMs, std::vector<std::int64_t>{});
  EXPECT_EQ(none.frames, 0);
  EXPECT_DOUBLE_EQ(none.first_frame_ms, 0);
  // 30 - 5 = 25 ms to the first frame. A single present makes no interval, so the mean and the
  // rate are 0 instead of a division by zero.
  const FrameStats one = ComputeFrameStats(5 * kMs, std::vector<std::int64_t>{30 * kMs});
  EXPECT_EQ(one.frames, 1);
  EXPECT_DOUBLE_EQ(one.first_frame_ms, 25);
  EXPECT_DOUBLE_EQ(one.mean_ms, 0);
  EXPECT_DOUBLE_EQ(one.fps, 0);
}

TEST(FrameStatsTest, WithoutKeptIntervalsMemoryStaysConstantAndTheMeanIsExact) {
  FrameTimes times(false);
  // First at 100 ms, then one every 2 ms: 99999 intervals span 199998 ms, so the first time, the
  // last time and the count are enough for the mean.
  for (int i = 0; i < 100000; ++i) times.Add(100 * kMs + i * 2 * kMs);
  EXPECT_TRUE(times.intervals_ns().empty());
  const FrameStats s = ComputeFrameStats(0, times);
  EXPECT_EQ(s.frames, 100000);
  EXPECT_DOUBLE_EQ(s.first_frame_ms, 100);
  EXPECT_DOUBLE_EQ(s.mean_ms, 2);
  EXPECT_DOUBLE_EQ(s.fps, 500);

  FrameTimes kept(true);
  kept.Add(0);
  kept.Add(10LL * 1000 * kMs);  // a 10 s stall is clamped, not wrapped
  // 10 s is 10000000000 ns, above the 32-bit limit of 4294967295; wrapped, it would pass for a
  // stall of about 1.41 s.
  EXPECT_EQ(kept.intervals_ns().front(), UINT32_MAX);
}

TEST(FrameStatsTest, LineFormat) {
  // The intervals are 16.666667 and 16.666666 ms, which both print as 16.667.
  const std::string line =
      FormatStatsLine(ComputeFrameStats(0, {100 * kMs, 116 * kMs + 666667, 133 * kMs + 333333}));
  EXPECT_EQ(line,
            "pelto: frames=3 first_frame_ms=100.000 mean_ms=16.667 median_ms=16.667 "
            "p99_ms=16.667 fps=60.0");
  const std::regex format(
      R"(pelto: frames=[0-9]+ first_frame_ms=[0-9]+\.[0-9]{3} mean_ms=[0-9]+\.[0-9]{3} )"
      R"(median_ms=[0-9]+\.[0-9]{3} p99_ms=[0-9]+\.[0-9]{3} fps=[0-9]+\.[0-9])");
  // regex_match must cover the whole line, so a trailing newline or an extra field would fail.
  EXPECT_TRUE(std::regex_match(line, format));
}

class PngFileTest : public ::testing::Test {
 protected:
  // The process id and the test name keep tests that run at the same time out of each other's
  // directory.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pelto-png-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // remove_all needs write and search permission on the directory, so the mode is set first.
    chmod(dir_.c_str(), 0755);
    std::filesystem::remove_all(dir_);
  }
  // Looks one level deep only, and directory order is unspecified, so callers compare at most one
  // name.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      names.push_back(e.path().filename());
    }
    return names;
  }
  std::filesystem::path dir_;
};

TEST_F(PngFileTest, WritesRgbThatReadsBack) {
  // 3 x 2: distinct bytes everywhere, so a row or channel mix-up shows.
  std::vector<std::uint8_t> rgb(3 * 2 * 3);
  // Runs from 1 to 17 * 13 + 1 = 222, so no value wraps past 255 and none repeats.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 13 + 1);
  const std::string path = dir_ / "out.png";
  std::string error;
  ASSERT_TRUE(WritePngFile(path, rgb, 3, 2, &error)) << error;
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.png"});  // no temporary left

  std::string read_error;
  const auto back = test::ReadScreenshotPng(path, &read_error);  // stored as 8-bit RGB
  ASSERT_TRUE(back.has_value()) << read_error;
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgb, rgb);
}

TEST_F(PngFileTest, ReplacesAnOldFileWhole) {
  const std::string path = dir_ / "out.png";
  std::FILE* old = std::fopen(path.c_str(), "wb");
  ASSERT_NE(old, nullptr);
  std::fputs("not a png", old);
  std::fclose(old);
  std::string error;
  ASSERT_TRUE(WritePngFile(path, std::vector<std::uint8_t>(4 * 4 * 3, 200), 4, 4, &error));
  EXPECT_TRUE(test::ReadPng(path).has_value());
}

TEST_F(PngFileTest, FailureLeavesNothing) {
  std::string error;
  EXPECT_FALSE(
      WritePngFile(dir_ / "missing" / "out.png", std::vector<std::uint8_t>(3, 0), 1, 1, &error));
  EXPECT_NE(error.find("missing/out.png"), std::string::npos) << error;
  // A directory in the way of the name: the rename fails after the data is written.
  std::filesystem::create_directory(dir_ / "taken.png");
  // The entry inside keeps taken.png from being an empty directory that could simply be removed.
  std::filesystem::create_directory(dir_ / "taken.png" / "inside");
  EXPECT_FALSE(WritePngFile(dir_ / "taken.png", std::vector<std::uint8_t>(3, 0), 1, 1, &error));
  EXPECT_EQ(Entries(), std::vector<std::string>{"taken.png"});
  // Wrong buffer size for the dimensions.
  EXPECT_FALSE(WritePngFile(dir_ / "short.png", std::vector<std::uint8_t>(5, 0), 2, 1, &error));
  EXPECT_EQ(Entries(), std::vector<std::string>{"taken.png"});
}

}  // namespace
}  // namespace pelto::platform
