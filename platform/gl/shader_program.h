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

// The same in two steps, for a driver that compiles and links while the
// caller goes on (a browser's GPU side): asking for a status waits until
// everything sent before it is done, so StartProgram only sends the work
// and the program can be drawn with at once; FinishProgram asks, later, and
// reports a failure exactly as BuildProgram does.
struct PendingProgram {
  GLuint program = 0;
  GLuint vertex = 0;
  GLuint fragment = 0;
  std::string vertex_source;
  std::string fragment_source;
};
PendingProgram StartProgram(const std::string& vertex_source, const std::string& fragment_source);
// kFailed after the report, the program deleted; kGone, with no report, for
// a program the context no longer knows (every query of a browser's lost
// context answers 0). The shaders are deleted in every case.
enum class ProgramCheck { kLinked, kFailed, kGone };
ProgramCheck FinishProgram(PendingProgram* pending);

}  // namespace pelto::gl

#endif  // PELTO_PLATFORM_GL_SHADER_PROGRAM_H_
