#include "settings/video_backends.h"

namespace pelto::platform {
namespace {

std::span<const VideoBackendEntry> g_table;

}  // namespace

void RegisterVideoBackends(std::span<const VideoBackendEntry> table) { g_table = table; }

std::span<const VideoBackendEntry> VideoBackends() { return g_table; }

}  // namespace pelto::platform
