// The window backend against a libSDL2 that lacks a function the backend
// needs (here the stand-in library built beside this test, found first
// through LD_LIBRARY_PATH): the run ends at start with one line naming the
// function, exit 1. PELTO_STAND_IN_SDL_DIR holds the stand-in and
// PELTO_MISSING_SDL_FUNCTION names what it lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program/program_run.h"

namespace pelto::testing {
namespace {

TEST(SdlLoaderTest, AMissingFunctionIsOneLineNamingItAndExitOne) {
  const std::string dir = MakeTempDir("sdl-loader-test");
  ASSERT_FALSE(dir.empty());
  // No display: SDL is loaded before the display is looked for, so a
  // display would change nothing here, and none is needed.
  const RunResult r = RunProgram(PELTO_PROGRAM_PATH,
                                 {{"PELTO_VIDEO", "window"},
                                  {"PELTO_FRAMES", "1"},
                                  {"LD_LIBRARY_PATH", PELTO_STAND_IN_SDL_DIR}},
                                 dir, 60);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(r.exited) << "signal " << r.term_signal << "\n" << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.ErrLines(),
            std::vector<std::string>{"pelto: cannot open a window for PELTO_VIDEO=window: "
                                     "libSDL2-2.0.so.0 has no " PELTO_MISSING_SDL_FUNCTION})
      << r.err;
}

}  // namespace
}  // namespace pelto::testing
