// The window backends the program can choose from with PELTO_VIDEO, put
// together here, above the Win32 layer and the backends; the program's run
// (run/program_run.h) starts the settings' choice for the first window.
#include "run/window_backends.h"

#ifdef __EMSCRIPTEN__
#include "backends/web/backend_web.h"
#else
#include "backends/headless/backend_headless.h"
#include "backends/sdl/backend_sdl.h"
#endif

namespace pelto::platform {
namespace {

constexpr VideoBackendEntry kBackends[] = {
#ifdef __EMSCRIPTEN__
    {"web", true, &StartWebBackend},  // the browser build's only backend: the page's canvas
#else
    {"window", true, &StartSdlBackend},
    {"headless", false, &StartHeadlessBackend},
#endif
};

}  // namespace

std::span<const VideoBackendEntry> WindowBackends() { return kBackends; }

}  // namespace pelto::platform
