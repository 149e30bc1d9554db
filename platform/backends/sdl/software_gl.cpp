#include "backends/sdl/software_gl.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace pelto::platform {
namespace {

// Mesa's reading of a boolean variable: 1, true, yes (any case) are true.
bool TrueValue(const char* value) {
  return value != nullptr && (std::strcmp(value, "1") == 0 || strcasecmp(value, "true") == 0 ||
                              strcasecmp(value, "yes") == 0);
}

bool IsSoftwareGalliumDriver(const char* name) {
  return name != nullptr && (std::strcmp(name, "llvmpipe") == 0 ||
                             std::strcmp(name, "softpipe") == 0 || std::strcmp(name, "swr") == 0);
}

bool AnyRenderNodeOpens() {
  DIR* dir = opendir("/dev/dri");
  if (dir == nullptr) return false;
  bool opens = false;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, "renderD", 7) != 0) continue;
    const std::string path = std::string("/dev/dri/") + entry->d_name;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      opens = true;
      break;
    }
  }
  closedir(dir);
  return opens;
}

}  // namespace

bool OnlySoftwareGl(const char* always_software, const char* gallium_driver,
                    bool render_node_opens) {
  return TrueValue(always_software) || IsSoftwareGalliumDriver(gallium_driver) ||
         !render_node_opens;
}

bool IsSoftwareRenderer(const char* renderer) {
  if (renderer == nullptr) return true;
  for (const char* name : {"llvmpipe", "softpipe", "SWR", "Software Rasterizer"}) {
    if (std::strstr(renderer, name) != nullptr) return true;
  }
  return false;
}

bool OnlySoftwareGl() {
  const char* always_software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  const char* gallium_driver = std::getenv("GALLIUM_DRIVER");
  // Opening a node is the costly part: skip it when the variables decide.
  if (TrueValue(always_software) || IsSoftwareGalliumDriver(gallium_driver)) return true;
  return OnlySoftwareGl(always_software, gallium_driver, AnyRenderNodeOpens());
}

}  // namespace pelto::platform
