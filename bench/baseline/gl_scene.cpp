/*
 * Draws a lit, fogged ground and two blended sprites into an offscreen framebuffer and reads the
 * picture back. The four Create methods run once, with a GL context current, before the first
 * DrawFrame. They share state through GL's bindings as well as the members: DrawFrame binds
 * neither the framebuffer nor the program and sets no viewport, depth or culling state, so it
 * relies on what CreateTarget and CreateShader left in place. Code that changes one of these
 * between frames must put it back.
 */
#include "bench/baseline/gl_scene.h"

#include <algorithm>
#include <cstddef>

namespace pelto::baseline {
namespace {

// The light and fog the viewer's scene sets: one grey directional light from
// (-5, -5, 5), an ambient level of 0x60, linear range fog to black from 8 to 15.
constexpr float kLightDirection[3] = {-0.57735026f, -0.57735026f, 0.57735026f};
constexpr float kLightDiffuse = 0.6f;
// 0x60 is 96, so the level is about 0.376. A surface facing the light gets 0.376 + 0.6 = 0.976,
// just below the shader's clamp at 1.
constexpr float kAmbient = 96.0f / 255.0f;
constexpr float kFogStart = 8.0f;
constexpr float kFogEnd = 15.0f;

GLuint MakeTexture(const BgraImage& image) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Level 0 is the only image supplied, so the mip chain ends there.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // A BGRA row is width * 4 bytes, so it meets this alignment at every width and needs no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               image.texels.data());
  return texture;
}

// Position, normal and texture coordinates of a MapVertex, stride 32.
void DescribeMapVertex() {
  // Each pointer call records the buffer now bound to GL_ARRAY_BUFFER in the current vertex array,
  // so the caller binds both first. Indices 0, 1 and 2 match the layout locations in the vertex
  // shader.
  const auto stride = static_cast<GLsizei>(sizeof(MapVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MapVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MapVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MapVertex, tu)));
}

}  // namespace

bool GlScene::CreateTarget(int width, int height, std::string* error) {
  GLuint colour = 0;
  GLuint depth = 0;
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  glGenFramebuffers(1, &framebuffer_);
  // This binding stays in force, so later clears and draws land in this framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "the back buffer's framebuffer is incomplete";
    return false;
  }
  // A context made current without a surface, as HeadlessGl does it, starts with a viewport of
  // zero size, so nothing would be drawn without this call.
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Direct3D's default culling drops the faces that run counter-clockwise on
  // the screen. Nothing here flips the picture, so clockwise faces are the
  // front ones in GL's window coordinates too.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // The blend function is set once here; DrawFrame only switches blending on for the sprites and
  // off again.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBlendEquation(GL_FUNC_ADD);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  return true;
}

bool GlScene::CreateShader(std::string* error) {
  if (!BuildLitFogShader(&shader_, error)) return false;
  // glUniform calls write to the program in use, so it is bound before them and then left bound
  // for DrawFrame.
  glUseProgram(shader_.program);
  // This is the world-space direction; DrawFrame replaces it with the camera-space one before each
  // draw.
  glUniform3fv(shader_.light_direction, 1, kLightDirection);
  glUniform3f(shader_.light_diffuse, kLightDiffuse, kLightDiffuse, kLightDiffuse);
  glUniform3f(shader_.ambient, kAmbient, kAmbient, kAmbient);
  glUniform2f(shader_.fog_range, kFogStart, kFogEnd);
  glUniform3f(shader_.fog_color, 0.0f, 0.0f, 0.0f);
  glUniform1i(shader_.texture, 0);
  return true;
}

void GlScene::CreateTextures(const BgraImage& tiles, const BgraImage& sprite) {
  tile_texture_ = MakeTexture(tiles);
  sprite_texture_ = MakeTexture(sprite);
}

void GlScene::CreateGround(const MapVertex* records, int count, GroundUpload upload) {
  // Only the pointer is kept. With kEveryFrame, DrawFrame reads the array again, so the caller
  // must keep it alive as long as frames are drawn.
  ground_records_ = records;
  ground_count_ = count;
  upload_ = upload;
  const auto bytes = static_cast<GLsizeiptr>(sizeof(MapVertex)) * count;

  glGenVertexArrays(1, &ground_vao_);
  glBindVertexArray(ground_vao_);
  glGenBuffers(1, &ground_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, ground_buffer_);
  glBufferData(GL_ARRAY_BUFFER, bytes, records,
               upload == GroundUpload::kOnce ? GL_STATIC_DRAW : GL_STREAM_DRAW);
  DescribeMapVertex();

  glGenVertexArrays(1, &sprite_vao_);
  glBindVertexArray(sprite_vao_);
  glGenBuffers(1, &sprite_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, sprite_buffer_);
  // Reserves room for the two strips of four without filling it; DrawFrame writes the contents
  // before drawing from it.
  glBufferData(GL_ARRAY_BUFFER, sizeof(MapVertex) * 8, nullptr, GL_STREAM_DRAW);
  DescribeMapVertex();
}

void GlScene::DrawFrame(const D3DMATRIX& view, const D3DMATRIX& projection,
                        const MapVertex (&sprites)[8]) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glUniformMatrix4fv(shader_.view, 1, GL_FALSE, &view._11);
  glUniformMatrix4fv(shader_.projection, 1, GL_FALSE, &projection._11);
  // Light and normals are taken to camera space, as the fixed-function
  // pipeline does; the view is rigid, so its upper 3 x 3 turns directions.
  float light[3];
  // Row vector times matrix, so column i of the view gives component i. If the view's rows are
  // (0,0,-1), (0,1,0), (1,0,0), the direction (-0.577, -0.577, 0.577) becomes (0.577, -0.577,
  // 0.577). A rotation keeps the length at 1, so nothing is normalized again.
  for (int i = 0; i < 3; ++i) {
    light[i] = kLightDirection[0] * view.m[0][i] + kLightDirection[1] * view.m[1][i] +
               kLightDirection[2] * view.m[2][i];
  }
  glUniform3fv(shader_.light_direction, 1, light);

  glBindTexture(GL_TEXTURE_2D, tile_texture_);
  glBindVertexArray(ground_vao_);
  if (upload_ == GroundUpload::kEveryFrame) {
    // GL_ARRAY_BUFFER is not part of the vertex array's state, so binding the vertex array alone
    // would leave the upload aimed at whichever buffer was bound last.
    glBindBuffer(GL_ARRAY_BUFFER, ground_buffer_);
    // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for a
    // draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(MapVertex)) * ground_count_,
                 ground_records_, GL_STREAM_DRAW);
  }
  glDrawArrays(GL_TRIANGLES, 0, ground_count_);

  // The sprites come after the ground because blending needs the colours behind them to be in the
  // buffer already.
  glEnable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, sprite_texture_);
  glBindVertexArray(sprite_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, sprite_buffer_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof sprites, sprites);
  // Two draws keep the strips apart; a single strip of eight would add triangles joining the
  // sprites.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
  glDisable(GL_BLEND);

  // This submits the commands without waiting for them, so a clock read after DrawFrame may not
  // cover all of the GPU's work.
  glFlush();
}

std::vector<std::uint8_t> GlScene::ReadRgb(int width, int height) const {
  const auto row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows are packed without padding to match bottom_up. At width 5 a row is 15 bytes, and the
  // default alignment of 4 would space rows 16 bytes apart and write past the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<std::uint8_t> top_down(bottom_up.size());
  // GL returns the bottom row first, so the rows are swapped end for end: with height 441, output
  // row 0 comes from row 440.
  for (int y = 0; y < height; ++y) {
    std::copy_n(&bottom_up[row * static_cast<std::size_t>(height - 1 - y)], row,
                &top_down[row * static_cast<std::size_t>(y)]);
  }
  return top_down;
}

}  // namespace pelto::baseline
