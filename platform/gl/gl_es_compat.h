// OpenGL ES 3.0 (WebGL 2) stand-ins for the desktop GL calls the device
// makes, so that its code reads the same on both. Included by gl_api.h in
// the browser build only. What ES lacks altogether is handled where it is
// used, through the dialect's fields (gl_dialect.h): BGRA colours and uploads,
// the alpha swizzle, border colours and LOD bias, polygon modes.
#ifndef PELTO_PLATFORM_GL_GL_ES_COMPAT_H_
#define PELTO_PLATFORM_GL_GL_ES_COMPAT_H_

#include <GLES3/gl3.h>

#define PELTO_GL_ES 1

// Desktop enumerants for the calls below; ES has no such parameters.
#define GL_FIRST_VERTEX_CONVENTION 0x8E4D
#define GL_POINT 0x1B00
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02

// Desktop enumerants the desktop dialect names and branches that ES's
// dialect turns off use; ES is never passed them.
#define GL_BGRA 0x80E1
#define GL_CLAMP_TO_BORDER 0x812D
#define GL_TEXTURE_BORDER_COLOR 0x1004
#define GL_TEXTURE_LOD_BIAS 0x8501

// ES has the float forms only.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
inline void glDepthRange(double near_z, double far_z) {
  glDepthRangef(static_cast<GLfloat>(near_z), static_cast<GLfloat>(far_z));
}

// ES always takes a flat value from the last vertex; the device announces
// flat shading as drawn that way.
inline void glProvokingVertex(GLenum) {}

// ES fills every polygon; the device announces point and wireframe fill.
inline void glPolygonMode(GLenum, GLenum) {}

// ES has no base vertex; the device starts the stream further on or rewrites
// the indices instead (the dialect's base_vertex), so this is never reached
// with a base other than 0.
inline void glDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                     GLint /*base_vertex*/) {
  glDrawElements(mode, count, type, indices);
}

#endif  // PELTO_PLATFORM_GL_GL_ES_COMPAT_H_
