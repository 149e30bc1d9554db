// Everything the baseline draws with, in plain GL: the back buffer (an FBO
// of colour RGBA8 and 16-bit depth), the two textures, the ground's and the
// sprites' vertex buffers, and the states the viewer's device setup asks for.
#ifndef PELTO_BENCH_BASELINE_GL_SCENE_H_
#define PELTO_BENCH_BASELINE_GL_SCENE_H_

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/baseline/image_files.h"
#include "bench/baseline/lit_fog_shader.h"
#include "world/map_vertex.h"

namespace pelto::baseline {

enum class GroundUpload {
  kOnce,        // one static buffer, filled at start-up
  kEveryFrame,  // glBufferData with the whole ground on every frame
};

class GlScene {
 public:
  // The back buffer and the fixed states. False with *error on failure.
  bool CreateTarget(int width, int height, std::string* error);
  bool CreateShader(std::string* error);
  void CreateTextures(const BgraImage& tiles, const BgraImage& sprite);
  void CreateGround(const MapVertex* records, int count, GroundUpload upload);

  // One frame: clear, the ground in one draw, the two sprite strips (the
  // eight records given, four a strip) blended, and a flush.
  void DrawFrame(const D3DMATRIX& view, const D3DMATRIX& projection, const MapVertex (&sprites)[8]);

  // The back buffer as 8-bit RGB, top row first, as the viewer's screen
  // shows it.
  std::vector<std::uint8_t> ReadRgb(int width, int height) const;

 private:
  LitFogShader shader_;
  GLuint framebuffer_ = 0;
  GLuint tile_texture_ = 0;
  GLuint sprite_texture_ = 0;
  GLuint ground_vao_ = 0;
  GLuint ground_buffer_ = 0;
  GLuint sprite_vao_ = 0;
  GLuint sprite_buffer_ = 0;
  const MapVertex* ground_records_ = nullptr;
  int ground_count_ = 0;
  GroundUpload upload_ = GroundUpload::kOnce;
};

}  // namespace pelto::baseline

#endif  // PELTO_BENCH_BASELINE_GL_SCENE_H_
