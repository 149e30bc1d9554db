// `cmake --install` into a fresh prefix, used as a launcher would use it:
// the desktop entry passes desktop-file-validate, its Exec and Path name the
// installed viewer and its pictures, and the viewer run there (outside the
// source and build trees) draws the same frame as the built one in assets/;
// the icon is a PNG of the size its folder states, holding the sprite's
// figure whole. The prefix holds a space, "$", "`" and "%", which the entry
// must quote and escape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/program_run.h"
#include "tests/support/png_image.h"

namespace pelto::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's path found through PATH, or empty.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The keys of the [Desktop Entry] group, with the string escapes (a
// backslash before s, n, t, r or a backslash) undone.
std::map<std::string, std::string> ReadDesktopEntry(const fs::path& path) {
  std::map<std::string, std::string> keys;
  std::ifstream in(path);
  bool in_group = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      in_group = line == "[Desktop Entry]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!in_group || eq == std::string::npos) continue;
    std::string value;
    for (std::size_t i = eq + 1; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 == line.size()) {
        value += line[i];
        continue;
      }
      const char c = line[++i];
      value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    keys[line.substr(0, eq)] = value;
  }
  return keys;
}

// An Exec value's arguments after the quoting rules ("..." with a backslash
// before each of the four characters escaped inside; "%%" for "%"), or
// {"<bad Exec>"} for one this parser refuses.
std::vector<std::string> ExecArguments(const std::string& exec) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < exec.size()) {
    if (exec[i] == ' ') {
      ++i;
      continue;
    }
    std::string arg;
    const bool quoted = exec[i] == '"';
    if (quoted) ++i;
    for (; i < exec.size(); ++i) {
      const char c = exec[i];
      if (quoted && c == '"') break;
      if (!quoted && c == ' ') break;
      if (quoted && c == '\\' && i + 1 < exec.size()) {
        arg += exec[++i];
      } else if (c == '%') {
        if (i + 1 == exec.size() || exec[i + 1] != '%') return {"<bad Exec>"};
        arg += exec[++i];
      } else {
        arg += c;
      }
    }
    if (quoted) {
      if (i == exec.size()) return {"<bad Exec>"};
      ++i;
    }
    args.push_back(arg);
  }
  return args;
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempDir("install-test");
    ASSERT_FALSE(root_.empty());
    prefix_ = fs::path(root_) / "pre fix a$b`c%d";
    const RunResult r = RunProgram(PELTO_CMAKE_COMMAND, {}, root_, 120,
                                   {"--install", PELTO_BUILD_DIR, "--prefix", prefix_.string()});
    ASSERT_TRUE(r.exited && r.exit_code == 0) << r.err << r.out;
  }
  void TearDown() override { fs::remove_all(root_); }

  // One headless frame of `program` run in `cwd`, with nothing on stderr.
  test::RgbImage Frame(const std::string& program, const fs::path& cwd, const std::string& name) {
    const std::string shot = root_ + "/" + name + ".png";
    const RunResult r = RunProgram(program,
                                   {{"PELTO_VIDEO", "headless"},
                                    {"PELTO_TIME", "1000"},
                                    {"PELTO_FRAMES", "1"},
                                    {"PELTO_SCREENSHOT", shot}},
                                   cwd.string());
    EXPECT_TRUE(r.exited && r.exit_code == 0) << program << ": " << r.err;
    EXPECT_EQ(r.err, "") << program << " in " << cwd;
    std::string error;
    const auto image = test::ReadScreenshotPng(shot, &error);
    EXPECT_TRUE(image.has_value()) << error;
    return image.value_or(test::RgbImage{});
  }

  std::string root_;
  fs::path prefix_;
};

TEST_F(InstallTest, PutsTheViewerItsPicturesAValidEntryAndTheIcon) {
  EXPECT_EQ(access((prefix_ / "bin/pelto").c_str(), X_OK), 0);
  for (const char* name : {"tile.bmp", "chara.png"}) {
    EXPECT_EQ(ReadBytes(prefix_ / "share/pelto" / name),
              ReadBytes(fs::path(PELTO_ASSETS_DIR) / name))
        << name;
  }

  const fs::path entry = prefix_ / "share/applications/pelto.desktop";
  ASSERT_TRUE(fs::is_regular_file(entry));
  const std::string validate = FindOnPath("desktop-file-validate");
  ASSERT_FALSE(validate.empty())
      << "desktop-file-validate is not on PATH (scripts/deps.sh test installs it)";
  const RunResult v = RunProgram(validate, {}, root_, 60, {entry.string()});
  EXPECT_TRUE(v.exited && v.exit_code == 0) << v.out << v.err;
  EXPECT_EQ(v.out + v.err, "") << "warnings or hints";

  const std::string size = std::to_string(PELTO_ICON_SIZE);
  const fs::path icon = prefix_ / "share/icons/hicolor" / (size + "x" + size) / "apps/pelto.png";
  const auto decoded = test::DecodePngRgba(ReadBytes(icon));
  ASSERT_TRUE(decoded.has_value()) << icon << " is not a PNG";
  EXPECT_EQ(decoded->width, PELTO_ICON_SIZE);
  EXPECT_EQ(decoded->height, PELTO_ICON_SIZE);
  // The figure is cut whole: as many pixels with any coverage as the sprite.
  const auto sprite = test::DecodePngRgba(ReadBytes(fs::path(PELTO_ASSETS_DIR) / "chara.png"));
  ASSERT_TRUE(sprite.has_value());
  const auto covered = [](const test::RgbaImage& image) {
    int n = 0;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] != 0;
    return n;
  };
  EXPECT_GT(covered(*sprite), 0);
  EXPECT_EQ(covered(*decoded), covered(*sprite));
}

TEST_F(InstallTest, TheEntryRunsTheInstalledViewerWhereItsPicturesAre) {
  const auto keys = ReadDesktopEntry(prefix_ / "share/applications/pelto.desktop");
  ASSERT_TRUE(keys.contains("Exec") && keys.contains("Path"));
  const std::vector<std::string> exec = ExecArguments(keys.at("Exec"));
  ASSERT_EQ(exec, std::vector<std::string>{(prefix_ / "bin/pelto").string()}) << keys.at("Exec");
  EXPECT_EQ(keys.at("Path"), (prefix_ / "share/pelto").string());
  EXPECT_EQ(keys.at("Icon"), "pelto");

  const test::RgbImage installed = Frame(exec[0], keys.at("Path"), "installed");
  const test::RgbImage reference = Frame(PELTO_PROGRAM_PATH, PELTO_ASSETS_DIR, "reference");
  EXPECT_GT(installed.width, 0);
  EXPECT_TRUE(installed == reference) << "the installed viewer drew another frame";
}

}  // namespace
}  // namespace pelto::testing
