// A headless device with a tiny back buffer, and helpers to draw small
// scenes on it and read pixels back.
#ifndef PELTO_TESTS_SUPPORT_DEVICE_FIXTURE_H_
#define PELTO_TESTS_SUPPORT_DEVICE_FIXTURE_H_

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gl/gl_surface.h"
#include "present/pixel_sink.h"

namespace pelto::test {

// The viewer's vertex: position, normal, one texture coordinate pair (0x112).
struct Vertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& c, std::ostream* os);

// True when each channel is within `tolerance` of the expected value.
::testing::AssertionResult Near(const Rgb& actual, double r, double g, double b,
                                double tolerance = 1.0);

// Present parameters of a windowed device with a depth buffer.
D3DPRESENT_PARAMETERS WindowedParams(D3DFORMAT back_buffer_format, D3DFORMAT depth_format);

// A device on a surfaceless GL surface of width x height, with a 16-bit
// depth buffer, as the viewer asks for, or one of `depth_format`; fails the
// calling test if it cannot. With `sink`, frames go to it as pixels, as in a
// window where GL runs in software.
void CreateHeadlessDevice(int width, int height, IDirect3DDevice9** device,
                          D3DFORMAT back_buffer_format = D3DFMT_UNKNOWN,
                          platform::PixelSink* sink = nullptr, D3DFORMAT depth_format = D3DFMT_D16);

class DeviceTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 16;

  void SetUp() override;
  void TearDown() override;

  // World and view identity; a projection that puts camera-space (x, y) at
  // Direct3D screen pixel (x, y) and camera-space z at depth z / 100.
  void UsePixelSpace();
  // Lighting off, culling off: what is drawn shows its texture (or white).
  void UseUnlit();

  void ClearTo(D3DCOLOR color, float z = 1.0f);
  // Draws inside its own BeginScene/EndScene; returns the draw's result.
  HRESULT Draw(D3DPRIMITIVETYPE type, const std::vector<Vertex>& vertices);
  // A quad of two triangles from (x1, y1) to (x2, y2) at depth z, normal
  // (0, 0, -1), texture coordinates u1..u2, v1..v2; clockwise on screen.
  static std::vector<Vertex> Quad(float x1, float y1, float x2, float y2, float z, float u1 = 0.0f,
                                  float v1 = 0.0f, float u2 = 1.0f, float v2 = 1.0f);

  // A one-level texture; texel(x, y) gives its A8R8G8B8 value.
  IDirect3DTexture9* MakeTexture(UINT width, UINT height, D3DFORMAT format,
                                 const std::function<DWORD(UINT, UINT)>& texel);

  Rgb At(int x, int y);  // reads the whole back buffer
  std::vector<std::uint8_t> ReadAll();

  IDirect3DDevice9* device_ = nullptr;
  // A test's constructor may ask for others.
  D3DFORMAT depth_format_ = D3DFMT_D16;
  D3DFORMAT back_buffer_format_ = D3DFMT_UNKNOWN;
};

}  // namespace pelto::test

#endif  // PELTO_TESTS_SUPPORT_DEVICE_FIXTURE_H_
