/*
 * Runs the viewer binary as a child process in a directory of its own and gathers what it leaves
 * behind. MakeRunDirectory lays out that directory with the assets asked for; RunViewer then
 * starts the program there, waits for it to end, and returns its exit code, its stderr text and,
 * if wanted, the screenshot decoded by ReadPng.
 */
#include "tests/scenes/viewer_run.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pelto::test {

namespace fs = std::filesystem;

fs::path MakeRunDirectory(const std::string& name, const std::vector<std::string>& assets) {
  // The process id keeps test processes running side by side out of each other's directories.
  const fs::path dir =
      fs::temp_directory_path() / ("pelto-scenes-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const std::string& asset : assets)
    fs::copy_file(fs::path(PELTO_ASSETS_DIR) / asset, dir / asset);
  return dir;
}

RunResult RunViewer(const fs::path& dir,
                    const std::vector<std::pair<std::string, std::string>>& env, bool screenshot) {
  RunResult result;
  const fs::path shot = dir / "shot.png";
  const fs::path err = dir / "stderr.txt";
  // A screenshot left by an earlier run in this directory would otherwise pass for this run's.
  fs::remove(shot);

  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const char* name :
         {"PELTO_VIDEO", "PELTO_FRAMES", "PELTO_KEYS", "PELTO_TIME", "PELTO_SCREENSHOT",
          "PELTO_PRESENT", "PELTO_STATS", "DISPLAY", "WAYLAND_DISPLAY"})
      unsetenv(name);
    setenv("PELTO_VIDEO", "headless", 1);
    if (screenshot) setenv("PELTO_SCREENSHOT", shot.c_str(), 1);
    // Applied last, so a caller's value replaces the headless default set above.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (std::freopen(err.c_str(), "w", stderr) == nullptr) _exit(126);
    execl(PELTO_BINARY, PELTO_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal follows the shell's convention: signal 11 gives 139.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  result.stderr_text = text.str();
  if (screenshot) ReadPng(shot, &result.image);
  return result;
}

bool ReadPng(const fs::path& path, RgbImage* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between begin and finish, this makes libpng convert whatever the file holds to three bytes
  // per pixel.
  image.format = PNG_FORMAT_RGB;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace pelto::test
