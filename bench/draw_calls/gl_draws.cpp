// The scene in plain GL 3.3: what the device's draws come down to, written
// directly. One program (world, view and projection matrices, a texture),
// one vertex array over static buffers, and per box the texture bound, the
// culling switched, the world matrix sent and the draw; a glFlush a frame,
// as gl_baseline presents, so that the driver draws one frame while the next
// is submitted, as it does behind the device's presents.
#include <string>

#include "bench/baseline/headless_gl.h"
#include "bench/baseline/lit_fog_shader.h"  // GL's entry points
#include "bench/draw_calls/draw_runs.h"

namespace pelto::draw_calls {
namespace {

// Matrices go up as Direct3D stores them (row vectors), which GLSL reads
// as their transpose, so `m * v` is Direct3D's v * m.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_world;
uniform mat4 u_view_projection;
out vec2 v_uv;
void main() {
  vec4 clip = u_view_projection * (u_world * vec4(a_position, 1.0));
  clip.z = 2.0 * clip.z - clip.w;  // depth 0..w as in Direct3D, to GL's -w..w
  gl_Position = clip;
  v_uv = a_uv;
}
)";

constexpr const char* kFragmentSource = R"(#version 330 core
uniform sampler2D u_texture;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv); }
)";

GLuint Compile(GLenum stage, const char* source, std::string* error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  *error = std::string("shader compile failed: ") + log;
  glDeleteShader(shader);
  return 0;
}

GLuint Link(std::string* error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource, error);
  const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentSource, error) : 0;
  if (fragment == 0) return 0;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  *error = "shader link failed";
  glDeleteProgram(program);
  return 0;
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX m{};
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) {
      float sum = 0;
      for (int j = 0; j < 4; ++j) sum += a.m[r][j] * b.m[j][k];
      m.m[r][k] = sum;
    }
  }
  return m;
}

}  // namespace

bool RunGl(const Scene& scene, int frames, RunResult* result, std::string* error) {
  baseline::HeadlessGl gl;
  if (!gl.Create(error)) return false;
  const GLuint program = Link(error);
  if (program == 0) return false;
  glUseProgram(program);
  const GLint world = glGetUniformLocation(program, "u_world");
  const D3DMATRIX view_projection = Multiply(scene.view, scene.projection);
  glUniformMatrix4fv(glGetUniformLocation(program, "u_view_projection"), 1, GL_FALSE,
                     &view_projection._11);

  // The back buffer: colour and 16-bit depth.
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "the back buffer is incomplete";
    return false;
  }
  glViewport(0, 0, kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Direct3D's clockwise front faces are GL's counter-clockwise ones once
  // rows run top-down; the frame here runs bottom-up, so GL's default holds.
  glCullFace(GL_BACK);

  GLuint textures[2] = {};
  glGenTextures(2, textures);
  for (int t = 0; t < 2; ++t) {
    glBindTexture(GL_TEXTURE_2D, textures[t]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, scene.textures[t].data());
  }

  GLuint vertex_array = 0;
  GLuint buffers[2] = {};
  glGenVertexArrays(1, &vertex_array);
  glBindVertexArray(vertex_array);
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.vertices.size() * sizeof(BoxVertex)),
               scene.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(scene.indices.size() * sizeof(std::uint16_t)),
               scene.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BoxVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BoxVertex),
                        reinterpret_cast<const void*>(3 * sizeof(float)));

  const auto draws = static_cast<int>(scene.worlds.size());
  const auto index_count = static_cast<GLsizei>(scene.indices.size());
  const std::int64_t start = WallNs();
  for (int frame = 0; frame < frames; ++frame) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::int64_t cpu0 = ThreadCpuNs();
    const std::int64_t wall0 = WallNs();
    for (int i = 0; i < draws; ++i) {
      glBindTexture(GL_TEXTURE_2D, textures[TextureOf(i)]);
      if (CulledAt(i)) {
        glEnable(GL_CULL_FACE);
      } else {
        glDisable(GL_CULL_FACE);
      }
      glUniformMatrix4fv(world, 1, GL_FALSE, &scene.worlds[static_cast<std::size_t>(i)]._11);
      glDrawElements(GL_TRIANGLES, index_count, GL_UNSIGNED_SHORT, nullptr);
    }
    result->times.cpu_ns += ThreadCpuNs() - cpu0;
    result->times.wall_ns += WallNs() - wall0;
    glFlush();  // as a present hands the frame on
  }
  result->times.frames_ns = WallNs() - start;
  result->last_frame.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, result->last_frame.data());
  const GLenum gl_error = glGetError();
  glDeleteVertexArrays(1, &vertex_array);
  glDeleteBuffers(2, buffers);
  glDeleteTextures(2, textures);
  glDeleteRenderbuffers(1, &colour);
  glDeleteRenderbuffers(1, &depth);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteProgram(program);
  if (gl_error != GL_NO_ERROR) {
    *error = "GL reported error " + std::to_string(gl_error);
    return false;
  }
  return true;
}

}  // namespace pelto::draw_calls
