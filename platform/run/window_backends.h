// The table of window backends, keyed by their PELTO_VIDEO values.
#ifndef PELTO_PLATFORM_RUN_WINDOW_BACKENDS_H_
#define PELTO_PLATFORM_RUN_WINDOW_BACKENDS_H_

#include <span>

#include "settings/video_backend_entry.h"

namespace pelto::platform {

// Every backend of this build, in the order the settings' message names
// them; the table the program's run chooses from.
std::span<const VideoBackendEntry> WindowBackends();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_WINDOW_BACKENDS_H_
