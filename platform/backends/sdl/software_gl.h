// Whether OpenGL can only run in software here: no GPU render node the
// process may open, or Mesa told to render in software. A window then gains
// nothing from a GL drawable: its frames are in memory already.
#ifndef PELTO_PLATFORM_BACKENDS_SDL_SOFTWARE_GL_H_
#define PELTO_PLATFORM_BACKENDS_SDL_SOFTWARE_GL_H_

namespace pelto::platform {

// The variables Mesa reads to force software rendering, and /dev/dri.
bool OnlySoftwareGl();

// The same decision from its inputs: LIBGL_ALWAYS_SOFTWARE's and
// GALLIUM_DRIVER's values (null when unset) and whether a render node opens.
bool OnlySoftwareGl(const char* always_software, const char* gallium_driver,
                    bool render_node_opens);

// Whether a context's GL_RENDERER string (null when it could not be read)
// names one of Mesa's software rasterizers: llvmpipe, softpipe, swr, or
// the classic "Software Rasterizer". An unreadable one counts as software:
// what cannot be known to wait for the display is paced by the run.
bool IsSoftwareRenderer(const char* renderer);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_BACKENDS_SDL_SOFTWARE_GL_H_
