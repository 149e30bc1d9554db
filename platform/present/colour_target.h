// A colour renderbuffer and the framebuffer that draws into it, with a depth
// buffer of the caller's attached: one back buffer image of a presenter.
#ifndef PELTO_PLATFORM_PRESENT_COLOUR_TARGET_H_
#define PELTO_PLATFORM_PRESENT_COLOUR_TARGET_H_

#include <string>

#include "gl/gl_api.h"
#include "gl/gl_state_cache.h"

namespace pelto::present {

struct ColourTarget {
  GLuint framebuffer = 0;
  GLuint colour = 0;
};

// Makes `format` storage of width x height, cleared to black with alpha 1,
// and its framebuffer with `depth_buffer` (0: none), attached as depth and
// stencil when `depth_has_stencil` (the caller knows the format it made: asking
// the driver would wait for the GPU side in a browser). False, with *why, when
// the driver cannot make the framebuffer complete; what was made is in
// *target either way, for DeleteColourTarget.
bool MakeColourTarget(gl::GlStateCache& cache, GLenum format, GLsizei width, GLsizei height,
                      GLuint depth_buffer, bool depth_has_stencil, ColourTarget* target,
                      std::string* why);

// Deletes both, first binding no framebuffer where it was bound.
void DeleteColourTarget(gl::GlStateCache& cache, ColourTarget* target);

}  // namespace pelto::present

#endif  // PELTO_PLATFORM_PRESENT_COLOUR_TARGET_H_
