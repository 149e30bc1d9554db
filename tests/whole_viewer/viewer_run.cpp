/*
 * Runs the viewer binary as a child process in a prepared directory and gathers its exit code,
 * stderr and picture into one RunResult for the tests to judge.
 */
#include "tests/whole_viewer/viewer_run.h"

#include <unistd.h>

#include <map>
#include <optional>
#include <utility>

#include "tests/program/program_run.h"

namespace pelto::test {

namespace fs = std::filesystem;

fs::path MakeRunDirectory(const std::string& name, const std::vector<std::string>& assets) {
  const fs::path dir =
      fs::temp_directory_path() / ("pelto-whole-viewer-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const std::string& asset : assets)
    fs::copy_file(fs::path(PELTO_ASSETS_DIR) / asset, dir / asset);
  return dir;
}

RunResult RunViewer(const fs::path& dir,
                    const std::vector<std::pair<std::string, std::string>>& env, bool screenshot) {
  const fs::path shot = dir / "shot.png";
  // A picture from an earlier run in the same directory must not pass for this run's.
  fs::remove(shot);
  std::map<std::string, std::string> settings = {{"PELTO_VIDEO", "headless"}};
  if (screenshot) settings["PELTO_SCREENSHOT"] = shot.string();
  // Applied last, so the caller's settings override the defaults above.
  for (const auto& [name, value] : env) settings[name] = value;

  const testing::RunResult run = testing::RunProgram(PELTO_BINARY, settings, dir.string(), 120);
  RunResult result;
  // A run ended by a signal gets the shell's code: signal 11 gives 139.
  result.exit_code = run.exited ? run.exit_code : 128 + run.term_signal;
  result.stderr_text = run.err;
  if (screenshot) {
    if (std::optional<RgbImage> image = ReadScreenshotPng(shot.string())) {
      result.image = std::move(*image);
    }
  }
  return result;
}

}  // namespace pelto::test
