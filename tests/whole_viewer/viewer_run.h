// Runs the built viewer headless in a directory of the test's choosing and
// reads back the screenshot it wrote.
#ifndef PELTO_TESTS_WHOLE_VIEWER_VIEWER_RUN_H_
#define PELTO_TESTS_WHOLE_VIEWER_VIEWER_RUN_H_

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/png_image.h"

namespace pelto::test {

struct RunResult {
  int exit_code = -1;
  std::string stderr_text;
  RgbImage image;  // the screenshot, when one was asked for and written
};

// A fresh directory under the test's temporary folder, holding copies of the
// named files from assets/ ("tile.bmp", "chara.png").
std::filesystem::path MakeRunDirectory(const std::string& name,
                                       const std::vector<std::string>& assets);

// Runs the viewer in `dir` with PELTO_VIDEO=headless and the given extra
// settings; writes and reads back a screenshot unless `screenshot` is false.
RunResult RunViewer(const std::filesystem::path& dir,
                    const std::vector<std::pair<std::string, std::string>>& env,
                    bool screenshot = true);

}  // namespace pelto::test

#endif  // PELTO_TESTS_WHOLE_VIEWER_VIEWER_RUN_H_
