/*
 * Answers the informational arguments and builds warnings about the other options, in two separate
 * scans of argv. Both scans skip the program's name, stop at "--" and read a null entry as an
 * empty string, and they keep nothing between calls. The first writes its own answer and returns
 * an exit status; the second only returns lines and prints nothing.
 */
#include "run/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#ifndef PELTO_VERSION
#error "PELTO_VERSION must be defined by the build (the CMake project's version)"
#endif

namespace pelto::platform {

// The raw string is the output as it stands, column spacing included, and it ends with the newline
// that fputs does not add.
std::string UsageText() {
  return R"(Usage: pelto [-h | --help | -V | --version]

A small 3D viewer: a random 16 x 16 tile world, two sprites that face the
camera, an orbit camera and a projection that morphs between perspective
and orthographic. It reads ./tile.bmp and ./chara.png from the working
directory (a file that cannot be loaded is drawn without) and ignores its
command line.

Keys (while the window has the keyboard focus):
  Right / Left   orbit the camera round the vertical axis
  Up / Down      raise / lower the camera
  A / Z          change the camera's distance from the axis
  Space          morph the projection to the other side
  Esc            quit (so does the close box)

Settings (environment variables; an unusable value exits 2):
  PELTO_VIDEO=window|headless   window backend (default: window when DISPLAY
                                or WAYLAND_DISPLAY is set, else headless)
  PELTO_FRAMES=N                quit after the N-th presented frame (N >= 1)
  PELTO_KEYS=KEY@N[-M],...      scripted keys by 1-based frame; KEY one of
                                left right up down a z space escape
  PELTO_TIME=SECONDS            what time() returns, to reproduce a map
  PELTO_SCREENSHOT=PATH.png     write the last frame there at exit; a path
                                with one %d or %0Nd gets every frame
  PELTO_PRESENT=vsync|immediate pacing (default: vsync in a window,
                                immediate headless)
  PELTO_STATS=0|1|2             0 off (default); 1 the stats line at exit;
                                2 also the start-up breakdown
  PELTO_GL_DEBUG=0|1            1 reports a GL error after any GL call
  PELTO_WINDOW_PRESENT=auto|copy|swap
                                how a window shows frames (default: auto,
                                copy where GL runs in software, else swap)
  PELTO_CLIENT_SIZE=WxH         a headless window's client area, each side
                                1 to 4096 (default: 624x441)
  PELTO_PROGRESS=PATH           keep the count of frames presented so far in
                                that file while the run goes on
)";
}

std::string VersionLine() { return std::string("pelto ") + PELTO_VERSION + "\n"; }

namespace {

// A string_view cannot be built from a null pointer, so a null entry becomes "", which matches no
// option.
std::string_view Argument(char** argv, int i) { return argv[i] != nullptr ? argv[i] : ""; }

// "-" alone names no option (by custom, standard input), and "--" ends the
// options: neither is one.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-' && arg != "--"; }

}  // namespace

// The caller must test whether the optional holds a value, not whether the value is nonzero: a
// printed answer is 0, while an empty optional means the run goes on.
std::optional<int> AnswerInformationalArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = Argument(argv, i);
    if (arg == "--") break;
    const bool help = arg == "--help" || arg == "-h";
    if (help || arg == "--version" || arg == "-V") {
      const std::string text = help ? UsageText() : VersionLine();
      // A full disk or a closed stdout loses the answer: the caller must
      // not take it for printed.
      errno = 0;
      // fputs may only fill stdio's buffer, so a full disk often shows up no earlier than the
      // flush.
      const bool written = std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0;
      if (written && !std::ferror(stdout)) return 0;
      // errno was cleared above, so a nonzero value dates from this attempt; if the failure set
      // none, EIO keeps the message from naming success as the cause.
      const int cause = errno != 0 ? errno : EIO;
      std::fprintf(stderr, "pelto: cannot write the %s: %s\n", help ? "usage" : "version",
                   std::strerror(cause));
      return 1;
    }
  }
  return std::nullopt;
}

// Does not exempt -h, --help, -V or --version: called on its own it would warn about them too, so
// AnswerInformationalArgument has to come first.
std::vector<std::string> UnknownOptionWarnings(int argc, char** argv) {
  std::vector<std::string> lines;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = Argument(argv, i);
    if (arg == "--") break;
    if (!IsOption(arg)) continue;
    std::string line = "pelto: ignoring unknown option " + std::string(arg) + " (see --help)";
    // One line whatever the argument holds.
    for (char& c : line) {
      // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
      // compare below 0x20 and be replaced.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace pelto::platform
