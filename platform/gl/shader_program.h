// Compiling and linking one GLSL program. A compile or link error prints the
// driver's log together with the numbered source on stderr, since the log's
// line numbers mean nothing without it.
#ifndef PELTO_PLATFORM_GL_SHADER_PROGRAM_H_
#define PELTO_PLATFORM_GL_SHADER_PROGRAM_H_

#include <string>

#include "gl/gl_api.h"

namespace pelto::gl {

// Returns the linked program, or 0 after printing why it failed.
GLuint BuildProgram(const std::string& vertex_source, const std::string& fragment_source);

}  // namespace pelto::gl

#endif  // PELTO_PLATFORM_GL_SHADER_PROGRAM_H_
