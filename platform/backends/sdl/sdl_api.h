// The SDL2 functions the window backend calls, resolved from libSDL2 when
// that backend starts: a headless run never maps SDL or the display
// libraries it pulls in (X11, Wayland, their extensions), which saves their
// loading time and their memory.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_SDL_API_H_
#define PELTO_PLATFORM_BACKENDS_SDL_SDL_API_H_

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace pelto::platform {

#define PELTO_SDL_FUNCTIONS(X)          \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_CreateWindow)                   \
  X(SDL_Delay)                          \
  X(SDL_DestroyWindow)                  \
  X(SDL_EventState)                     \
  X(SDL_FreeSurface)                    \
  X(SDL_GL_CreateContext)               \
  X(SDL_GL_DeleteContext)               \
  X(SDL_GL_GetDrawableSize)             \
  X(SDL_GL_MakeCurrent)                 \
  X(SDL_GL_SetAttribute)                \
  X(SDL_GL_SetSwapInterval)             \
  X(SDL_GL_SwapWindow)                  \
  X(SDL_GetCurrentDisplayMode)          \
  X(SDL_GetCurrentVideoDriver)          \
  X(SDL_GetError)                       \
  X(SDL_GetTicks64)                     \
  X(SDL_GetWindowBordersSize)           \
  X(SDL_GetWindowDisplayIndex)          \
  X(SDL_GetWindowID)                    \
  X(SDL_GetWindowPosition)              \
  X(SDL_GetWindowSize)                  \
  X(SDL_GetWindowWMInfo)                \
  X(SDL_HideWindow)                     \
  X(SDL_InitSubSystem)                  \
  X(SDL_MinimizeWindow)                 \
  X(SDL_PollEvent)                      \
  X(SDL_PumpEvents)                     \
  X(SDL_SetHint)                        \
  X(SDL_SetHintWithPriority)            \
  X(SDL_SetWindowIcon)                  \
  X(SDL_SetWindowPosition)              \
  X(SDL_SetWindowSize)                  \
  X(SDL_ShowWindow)                     \
  X(SDL_WaitEventTimeout)               \
  X(SDL_strcasecmp)                     \
  X(SDL_strcmp)

// One pointer per function, each named as the function it points to.
struct SdlApi {
#define PELTO_SDL_POINTER(name) decltype(&::name) name = nullptr;
  PELTO_SDL_FUNCTIONS(PELTO_SDL_POINTER)
#undef PELTO_SDL_POINTER
};

// Loads libSDL2 once and resolves the table; later calls return the same
// table. nullptr, with the loader's reason in *error, when the library or
// one of the functions is missing.
const SdlApi* LoadSdlApi(std::string* error);

// The table LoadSdlApi resolved; only for code that runs after it succeeded.
const SdlApi& Sdl();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_SDL_API_H_
