/*
 * Compiles two embedded GLSL stages, links them and looks up the uniform locations the caller
 * sets. The vertex stage does the lighting and the fog factor per vertex in camera space; the
 * fragment stage textures, discards fully transparent texels and fades to the fog colour. Matrices
 * and light direction must therefore be set to match each camera.
 */
#include "bench/baseline/lit_fog_shader.h"

namespace pelto::baseline {
namespace {

// Matrices are uploaded as Direct3D stores them (row vectors), which GLSL
// reads as their transpose, so `m * v` is Direct3D's v * m.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_light_direction;
uniform vec3 u_light_diffuse;
uniform vec3 u_ambient;
uniform vec2 u_fog_range;
out vec4 v_diffuse;
out vec2 v_uv;
out float v_fog;
void main() {
  vec4 eye = u_view * vec4(a_position, 1.0);
  vec3 normal = mat3(u_view) * a_normal;
  float lambert = max(0.0, dot(normal, -u_light_direction));
  v_diffuse = vec4(clamp(u_ambient + u_light_diffuse * lambert, 0.0, 1.0), 1.0);
  v_fog = clamp((u_fog_range.y - length(eye.xyz)) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  v_uv = a_uv;
  vec4 clip = u_projection * eye;
  clip.z = 2.0 * clip.z - clip.w;  // depth 0..w as in Direct3D, to GL's -w..w
  gl_Position = clip;
}
)";

// v_fog is the share of the surface colour that remains. With a range of 8 to 15, a vertex 10
// units from the eye gets (15 - 10) / (15 - 8), about 0.71. Alpha is left out of the mix, so fog
// does not change how a sprite blends.
constexpr const char* kFragmentSource = R"(#version 330 core
uniform sampler2D u_texture;
uniform vec3 u_fog_color;
in vec4 v_diffuse;
in vec2 v_uv;
in float v_fog;
out vec4 o_color;
void main() {
  vec4 color = texture(u_texture, v_uv) * v_diffuse;
  if (color.a <= 0.0) discard;  // alpha test: alpha above 0 passes
  o_color = vec4(mix(u_fog_color, color.rgb, v_fog), color.a);
}
)";

// Returns 0 on failure, a name GL does not give to a shader; *error then holds the log followed by
// the source, and the shader is already deleted.
GLuint CompileStage(GLenum stage, const char* source, std::string* error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  // A longer log is cut to fit, with its terminating zero kept.
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  *error = std::string("shader compile failed: ") + log + "\n" + source;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool BuildLitFogShader(LitFogShader* out, std::string* error) {
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, kVertexSource, error);
  if (vertex == 0) return false;
  const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, kFragmentSource, error);
  if (fragment == 0) {
    // The vertex stage has compiled by now and belongs to no program, so it must be freed here.
    glDeleteShader(vertex);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only flagged for deletion and lives until its program goes. Doing this
  // before the link check covers both outcomes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    *error = std::string("shader link failed: ") + log;
    glDeleteProgram(program);
    return false;
  }
  // *out is written only after a successful link, so a failed build leaves it as it was.
  out->program = program;
  // A name that is not an active uniform yields -1, and glUniform calls ignore that location
  // without an error.
  out->view = glGetUniformLocation(program, "u_view");
  out->projection = glGetUniformLocation(program, "u_projection");
  out->light_direction = glGetUniformLocation(program, "u_light_direction");
  out->light_diffuse = glGetUniformLocation(program, "u_light_diffuse");
  out->ambient = glGetUniformLocation(program, "u_ambient");
  out->fog_range = glGetUniformLocation(program, "u_fog_range");
  out->fog_color = glGetUniformLocation(program, "u_fog_color");
  out->texture = glGetUniformLocation(program, "u_texture");
  return true;
}

}  // namespace pelto::baseline
