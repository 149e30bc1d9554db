// PELTO_SCREENSHOT with a frame number: one file per presented frame, each
// the same image a single screenshot of that frame gives, none lost when a
// signal ends the run, and written fast enough that the run keeps going; a
// frame that cannot be written, or a disk that fills, ends the run with one
// line naming the first frame lost.
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/program/program_run.h"

namespace pelto::testing {
namespace {

using Env = std::map<std::string, std::string>;

using Picture = test::RgbImage;

bool Load(const std::string& path, Picture* picture) {
  std::optional<Picture> read = test::ReadScreenshotPng(path);
  if (read) *picture = std::move(*read);
  return read.has_value();
}

// The stats line's value of `key`, or -1.
double StatsValue(const RunResult& r, const std::string& key) {
  std::smatch m;
  const std::regex pattern(key + "=([0-9.]+)");
  if (!std::regex_search(r.err, m, pattern)) return -1;
  return std::stod(m[1]);
}

std::string Numbered(const std::string& dir, long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/f%04ld.png", frame);
  return dir + name;
}

class FrameSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("frame-sequence-test");
    ASSERT_FALSE(dir_.empty());
    out_ = dir_ + "/out";
    std::filesystem::create_directory(out_);
    // Textured frames: the viewer's own files in the working directory.
    for (const char* name : {"tile.bmp", "chara.png"}) {
      std::filesystem::copy_file(std::string(PELTO_ASSETS_DIR) + "/" + name, dir_ + "/" + name);
    }
  }
  void TearDown() override {
    if (mounted_) {
      EXPECT_EQ(umount2(out_.c_str(), 0), 0) << std::strerror(errno);
    }
    std::filesystem::remove_all(dir_);
  }

  // The same map and the same keys in every run; frames differ from each
  // other (the camera orbits, the projection morphs).
  Env Settings(const std::string& screenshot) const {
    return {{"PELTO_VIDEO", "headless"},
            {"PELTO_TIME", "1000"},
            {"PELTO_KEYS", "right@1-1000,space@4"},
            {"PELTO_STATS", "1"},
            {"PELTO_SCREENSHOT", screenshot}};
  }

  std::vector<std::string> OutputFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out_)) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
  std::string out_;
  bool mounted_ = false;  // a small file system of the test's own on out_
};

TEST_F(FrameSequenceTest, EveryFrameIsTheImageASingleScreenshotGives) {
  constexpr long kFrames = 40;
  Env env = Settings(out_ + "/f%04d.png");
  env["PELTO_FRAMES"] = std::to_string(kFrames);
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, env, dir_, 120);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Exactly the numbered files: none missing, none extra, no temporary file.
  std::vector<std::string> expected;
  for (long k = 1; k <= kFrames; ++k) expected.push_back(Numbered("", k).substr(1));
  EXPECT_EQ(OutputFiles(), expected);

  Picture previous;
  for (const long k : {1L, 2L, 5L, 21L, kFrames}) {
    Env single_env = Settings(dir_ + "/single.png");
    single_env["PELTO_FRAMES"] = std::to_string(k);
    const RunResult single = RunProgram(PELTO_PROGRAM_PATH, single_env, dir_, 60);
    ASSERT_EQ(single.exit_code, 0) << single.err;
    Picture from_sequence;
    Picture alone;
    ASSERT_TRUE(Load(Numbered(out_, k), &from_sequence)) << k;
    ASSERT_TRUE(Load(dir_ + "/single.png", &alone)) << k;
    EXPECT_EQ(from_sequence.width, 624);
    EXPECT_EQ(from_sequence.height, 441);
    EXPECT_TRUE(from_sequence.rgb == alone.rgb) << "frame " << k << " differs";
    EXPECT_FALSE(from_sequence.rgb == previous.rgb) << "frame " << k << " repeats the one before";
    previous = from_sequence;
  }
}

// Timed, so it runs with the perf label, alone.
TEST_F(FrameSequenceTest, WritingEveryFrameKeepsUpWithTheLoop) {
  Env env = Settings(out_ + "/f%04d.png");
  env["PELTO_FRAMES"] = "120";
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, env, dir_, 120);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // It took 70 to 130 ms a frame when each was encoded on the frame thread
  // with zlib's default level.
  EXPECT_LT(StatsValue(r, "median_ms"), 30) << r.err;
}

TEST_F(FrameSequenceTest, ATerminationSignalLeavesEveryPresentedFrameComplete) {
  ProgramRun run(PELTO_PROGRAM_PATH, Settings(out_ + "/f%04d.png"), dir_);
  ASSERT_TRUE(run.started());
  // Well into the run, with frames waiting for the writers: eleven files are
  // there (a busy machine's slow start-up only makes this take longer).
  for (int i = 0; i < 600 && OutputFiles().size() < 11; ++i) usleep(50 * 1000);
  run.Signal(SIGTERM);
  const RunResult r = run.Wait(60);
  ASSERT_FALSE(r.timed_out) << r.err;
  // The writers finish before the process ends by the signal.
  EXPECT_EQ(r.term_signal, SIGTERM) << "exited " << r.exited << " with " << r.exit_code;
  const long frames = static_cast<long>(StatsValue(r, "frames"));
  ASSERT_GT(frames, 10) << r.err;
  EXPECT_EQ(static_cast<long>(OutputFiles().size()), frames) << "files other than frames 1 to N";
  for (long k = 1; k <= frames; ++k) {
    Picture picture;
    ASSERT_TRUE(Load(Numbered(out_, k), &picture)) << "frame " << k << " of " << frames;
    ASSERT_EQ(picture.width, 624);
    ASSERT_EQ(picture.height, 441);
  }
}

TEST_F(FrameSequenceTest, AFrameThatCannotBeWrittenEndsTheRunWithOneLineAndExitOne) {
  // Frame 3's name is taken by a directory: its image cannot be renamed into place.
  std::filesystem::create_directories(Numbered(out_, 3) + "/inside");
  Env env = Settings(out_ + "/f%04d.png");
  env["PELTO_FRAMES"] = "200";
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, env, dir_, 60);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const auto lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 2u) << r.err;  // the failure, then the stats line
  EXPECT_EQ(lines[0].rfind("pelto: cannot write " + Numbered(out_, 3) + ": ", 0), 0u) << lines[0];
  // The run ended early, and no temporary file is left behind.
  EXPECT_LT(StatsValue(r, "frames"), 200) << r.err;
  for (const std::string& name : OutputFiles()) {
    EXPECT_EQ(name.rfind(".pelto-screenshot-", 0), std::string::npos) << name;
  }
}

TEST_F(FrameSequenceTest, AFullDiskEndsTheRunNamingTheFirstFrameLostAndWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  ASSERT_EQ(mount("tmpfs", out_.c_str(), "tmpfs", 0, "size=200k"), 0) << std::strerror(errno);
  mounted_ = true;
  std::printf("[ running  ] the sequence on a 200 KiB tmpfs at %s\n", out_.c_str());
  // About 24 KB a frame at this size: several fit, and far fewer than 200.
  Env env = Settings(out_ + "/f%04d.png");
  env["PELTO_CLIENT_SIZE"] = "160x120";
  env["PELTO_FRAMES"] = "200";
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH, env, dir_, 60);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.err.find("libpng"), std::string::npos) << r.err;
  EXPECT_LT(StatsValue(r, "frames"), 200) << r.err;
  long lost = 1;
  while (std::filesystem::exists(Numbered(out_, lost))) ++lost;
  ASSERT_GT(lost, 2) << "the disk held fewer than two frames";
  const auto lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 2u) << r.err;  // the failure, then the stats line
  EXPECT_EQ(lines[0], "pelto: cannot write " + Numbered(out_, lost) + ": No space left on device");
  // Every frame before the first one lost is a whole image.
  for (long k = 1; k < lost; ++k) {
    Picture picture;
    ASSERT_TRUE(Load(Numbered(out_, k), &picture)) << "frame " << k;
    EXPECT_EQ(picture.width, 160) << "frame " << k;
    EXPECT_EQ(picture.height, 120) << "frame " << k;
  }
  for (const std::string& name : OutputFiles()) {
    EXPECT_EQ(name.rfind(".pelto-screenshot-", 0), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace pelto::testing
