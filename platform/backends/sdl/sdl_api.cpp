#include "backends/sdl/sdl_api.h"

#include <dlfcn.h>

namespace pelto::platform {
namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

struct Loaded {
  SdlApi api;
  std::string error;  // empty when every function resolved
};

Loaded Load() {
  Loaded loaded;
  // Never closed: SDL keeps threads and display connections of its own
  // until the process ends.
  void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    loaded.error = reason != nullptr ? reason : std::string("cannot load ") + kSdlLibrary;
    return loaded;
  }
#define PELTO_SDL_RESOLVE(name)                                                                 \
  if (loaded.error.empty()) {                                                                   \
    loaded.api.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));               \
    if (loaded.api.name == nullptr) loaded.error = std::string(kSdlLibrary) + " has no " #name; \
  }
  PELTO_SDL_FUNCTIONS(PELTO_SDL_RESOLVE)
#undef PELTO_SDL_RESOLVE
  return loaded;
}

const Loaded& Once() {
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const SdlApi* LoadSdlApi(std::string* error) {
  const Loaded& loaded = Once();
  if (!loaded.error.empty()) {
    *error = loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

const SdlApi& Sdl() { return Once().api; }

}  // namespace pelto::platform
