#include "gl/shader_program.h"

#include <cstdio>
#include <vector>

namespace pelto::gl {
namespace {

// Each line of the source with its number (no stream: the browser build
// leaves iostreams out).
void PrintNumbered(const std::string& source) {
  std::size_t begin = 0;
  for (int number = 1; begin < source.size(); ++number) {
    std::size_t end = source.find('\n', begin);
    if (end == std::string::npos) end = source.size();
    std::fprintf(stderr, "%4d  %.*s\n", number, static_cast<int>(end - begin),
                 source.data() + begin);
    begin = end + 1;
  }
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  GL_CALL(glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length));
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  GL_CALL(glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data()));
  return log.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  GL_CALL(glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length));
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  GL_CALL(glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data()));
  return log.data();
}

void SendShader(GLuint shader, const std::string& source) {
  const char* text = source.c_str();
  GL_CALL(glShaderSource(shader, 1, &text, nullptr));
  GL_CALL(glCompileShader(shader));
}

// Whether the shader compiled; if not, says why with its numbered source.
bool CompiledOrReported(GLuint shader, GLenum stage, const std::string& source) {
  GLint ok = GL_FALSE;
  GL_CALL(glGetShaderiv(shader, GL_COMPILE_STATUS, &ok));
  if (ok == GL_TRUE) return true;
  std::fprintf(stderr, "pelto: the %s shader did not compile:\n%s\n",
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(shader).c_str());
  PrintNumbered(source);
  return false;
}

bool LinkedOrReported(GLuint program, const std::string& vertex_source,
                      const std::string& fragment_source) {
  GLint ok = GL_FALSE;
  GL_CALL(glGetProgramiv(program, GL_LINK_STATUS, &ok));
  if (ok == GL_TRUE) return true;
  std::fprintf(stderr, "pelto: the shader program did not link:\n%s\n",
               ProgramLog(program).c_str());
  std::fprintf(stderr, "-- vertex shader --\n");
  PrintNumbered(vertex_source);
  std::fprintf(stderr, "-- fragment shader --\n");
  PrintNumbered(fragment_source);
  return false;
}

GLuint Compile(GLenum stage, const std::string& source) {
  const GLuint shader = GL_CALL(glCreateShader(stage));
  SendShader(shader, source);
  if (CompiledOrReported(shader, stage, source)) return shader;
  GL_CALL(glDeleteShader(shader));
  return 0;
}

}  // namespace

GLuint BuildProgram(const std::string& vertex_source, const std::string& fragment_source) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertex_source);
  if (vertex == 0) return 0;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragment_source);
  if (fragment == 0) {
    GL_CALL(glDeleteShader(vertex));
    return 0;
  }
  const GLuint program = GL_CALL(glCreateProgram());
  GL_CALL(glAttachShader(program, vertex));
  GL_CALL(glAttachShader(program, fragment));
  GL_CALL(glLinkProgram(program));
  GL_CALL(glDeleteShader(vertex));
  GL_CALL(glDeleteShader(fragment));
  if (LinkedOrReported(program, vertex_source, fragment_source)) return program;
  GL_CALL(glDeleteProgram(program));
  return 0;
}

PendingProgram StartProgram(const std::string& vertex_source, const std::string& fragment_source) {
  PendingProgram pending{0, 0, 0, vertex_source, fragment_source};
  pending.vertex = GL_CALL(glCreateShader(GL_VERTEX_SHADER));
  SendShader(pending.vertex, vertex_source);
  pending.fragment = GL_CALL(glCreateShader(GL_FRAGMENT_SHADER));
  SendShader(pending.fragment, fragment_source);
  pending.program = GL_CALL(glCreateProgram());
  GL_CALL(glAttachShader(pending.program, pending.vertex));
  GL_CALL(glAttachShader(pending.program, pending.fragment));
  GL_CALL(glLinkProgram(pending.program));
  return pending;
}

ProgramCheck FinishProgram(PendingProgram* pending) {
  // A linked program's shaders compiled, so its link status alone says it
  // is good (a browser has it already from the first draw, and asking for a
  // shader's status costs a round trip to its GPU side). A failure is
  // reported in BuildProgram's order: a failed stage hides the ones after it.
  GLint linked = GL_FALSE;
  GL_CALL(glGetProgramiv(pending->program, GL_LINK_STATUS, &linked));
  ProgramCheck check = ProgramCheck::kLinked;
  if (linked != GL_TRUE) {
    if (GL_CALL(glIsProgram(pending->program)) != GL_TRUE) {
      check = ProgramCheck::kGone;
    } else if (!CompiledOrReported(pending->vertex, GL_VERTEX_SHADER, pending->vertex_source) ||
               !CompiledOrReported(pending->fragment, GL_FRAGMENT_SHADER,
                                   pending->fragment_source) ||
               !LinkedOrReported(pending->program, pending->vertex_source,
                                 pending->fragment_source)) {
      check = ProgramCheck::kFailed;
    }
  }
  GL_CALL(glDeleteShader(pending->vertex));
  GL_CALL(glDeleteShader(pending->fragment));
  if (check == ProgramCheck::kFailed) GL_CALL(glDeleteProgram(pending->program));
  *pending = PendingProgram{};
  return check;
}

}  // namespace pelto::gl
