// The two GL dialects the platform draws with, and the one this build uses:
// OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser.
// Code that must differ asks kDialect's fields (with if constexpr) instead
// of testing the build itself, so every difference is listed here once.
// Both dialects are known to every build, so a test can generate the other
// one's shaders.
#ifndef PELTO_PLATFORM_GL_GL_DIALECT_H_
#define PELTO_PLATFORM_GL_GL_DIALECT_H_

#include "gl/gl_api.h"

namespace pelto::gl {

struct GlDialect {
  const char* name;    // for messages: "OpenGL 3.3", "WebGL 2"
  const char* needed;  // what a context must offer, for the message when it does not
  int major;
  int minor;

  // Shading language: the version line and any default precisions.
  const char* glsl_header;
  // The uniform array sits in a std140 block read from binding 0, uploaded
  // as a buffer without asking the program for a location (a query that
  // would wait for the link).
  bool uniform_block;
  // Programs are drawn with at once and their status asked a frame later:
  // a status query waits for the GPU side to finish all sent before it.
  bool deferred_program_checks;

  // D3DCOLOR vertex colours (B, G, R, A in memory): the attribute size, and
  // whether the shader swaps the bytes itself (no BGRA attribute size).
  GLint color_attribute_size;
  bool shader_swaps_colors;
  // Texture uploads: the pixel format the BGRA bytes go up as, and whether
  // an alpha swizzle can make X8R8G8B8 opaque (else the upload sets X).
  GLenum texture_upload_format;
  bool alpha_swizzle;

  // Sampler features: border colours (else border addressing clamps) and a
  // LOD bias.
  bool border_color;
  bool lod_bias;
  GLint border_address_mode;
  // Rasterisation: point and wireframe fill, and flat colours from the
  // first vertex (else from the last).
  bool polygon_mode;
  bool first_vertex_flat;
  // Blending: SRC_ALPHA_SATURATE as a destination factor (else a source
  // factor only).
  bool saturate_as_destination;
  // Indexed draws: a base vertex added to each index (else the stream is
  // started further on, or the indices rewritten), and whether the largest
  // 16-bit index restarts the primitive (as in WebGL 2) rather than naming
  // a vertex.
  bool base_vertex;
  bool restart_at_max_index;
};

inline constexpr GlDialect kCore330{
    .name = "OpenGL 3.3",
    .needed = "OpenGL 3.3",
    .major = 3,
    .minor = 3,
    .glsl_header = "#version 330 core\n",
    .uniform_block = false,
    .deferred_program_checks = false,
    .color_attribute_size = GL_BGRA,
    .shader_swaps_colors = false,
    .texture_upload_format = GL_BGRA,
    .alpha_swizzle = true,
    .border_color = true,
    .lod_bias = true,
    .border_address_mode = GL_CLAMP_TO_BORDER,
    .polygon_mode = true,
    .first_vertex_flat = true,
    .saturate_as_destination = true,
    .base_vertex = true,
    .restart_at_max_index = false,
};

// High precision everywhere, as desktop GL computes (WebGL 2 guarantees
// highp in both stages).
inline constexpr GlDialect kEs300{
    .name = "WebGL 2",
    .needed = "OpenGL ES 3.0 (WebGL 2)",
    .major = 3,
    .minor = 0,
    .glsl_header = "#version 300 es\nprecision highp float;\nprecision highp int;\n",
    .uniform_block = true,
    .deferred_program_checks = true,
    .color_attribute_size = 4,
    .shader_swaps_colors = true,
    .texture_upload_format = GL_RGBA,
    .alpha_swizzle = false,
    .border_color = false,
    .lod_bias = false,
    .border_address_mode = GL_CLAMP_TO_EDGE,
    .polygon_mode = false,
    .first_vertex_flat = false,
    .saturate_as_destination = false,
    .base_vertex = false,
    .restart_at_max_index = true,
};

// The dialect of the contexts this build draws with.
#ifdef PELTO_GL_ES
inline constexpr const GlDialect& kDialect = kEs300;
#else
inline constexpr const GlDialect& kDialect = kCore330;
#endif

}  // namespace pelto::gl

#endif  // PELTO_PLATFORM_GL_GL_DIALECT_H_
