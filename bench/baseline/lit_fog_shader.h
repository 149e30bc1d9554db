// The one shader program of the baseline: the same per-vertex directional
// light plus ambient, linear range fog, texture times diffuse and alpha test
// as the viewer's fixed-function state asks of the device, written directly.
#ifndef PELTO_BENCH_BASELINE_LIT_FOG_SHADER_H_
#define PELTO_BENCH_BASELINE_LIT_FOG_SHADER_H_

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <string>

namespace pelto::baseline {

struct LitFogShader {
  GLuint program = 0;
  GLint view = -1;             // mat4, the world transform being the identity
  GLint projection = -1;       // mat4
  GLint light_direction = -1;  // vec3, in camera space
  GLint light_diffuse = -1;    // vec3
  GLint ambient = -1;          // vec3: material ambient times the ambient level
  GLint fog_range = -1;        // vec2: start, end
  GLint fog_color = -1;        // vec3
  GLint texture = -1;          // sampler2D
};

// Compiles and links the program. Returns false and sets *error, with the
// info log, when either stage fails.
bool BuildLitFogShader(LitFogShader* out, std::string* error);

}  // namespace pelto::baseline

#endif  // PELTO_BENCH_BASELINE_LIT_FOG_SHADER_H_
