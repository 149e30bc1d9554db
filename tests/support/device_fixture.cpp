/*
 * Creates Direct3D 9 devices on a surfaceless GL surface and gives tests a fixture to draw with
 * one and read its pixels back. SetUp makes a square device of kSize a side, which the other
 * fixture methods share until TearDown releases it. A test sets transforms and render states
 * first, then clears, draws, and reads the result as RGB bytes.
 */
#include "tests/support/device_fixture.h"

#include <ostream>
#include <string>

#include "gl/gl_surface.h"
#include "d3d9/device_factory.h"
#include "tests/support/pixel_surface.h"

namespace pelto::test {

void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

::testing::AssertionResult Near(const Rgb& actual, double r, double g, double b, double tolerance) {
  // Both ends count: 107 with tolerance 2 takes 105 to 109.
  auto close = [&](int value, double expected) {
    return value >= expected - tolerance && value <= expected + tolerance;
  };
  if (close(actual.r, r) && close(actual.g, g) && close(actual.b, b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << r
         << ", " << g << ", " << b << ") within " << tolerance;
}

// The back buffer's size stays zero here; CreateHeadlessDevice passes width and height separately.
D3DPRESENT_PARAMETERS WindowedParams(D3DFORMAT back_buffer_format, D3DFORMAT depth_format) {
  D3DPRESENT_PARAMETERS params{};
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = back_buffer_format;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = depth_format;
  return params;
}

// A failed ASSERT returns from this function only, so the caller goes on and may find `*device`
// still null.
void CreateHeadlessDevice(int width, int height, IDirect3DDevice9** device,
                          D3DFORMAT back_buffer_format, platform::PixelSink* sink,
                          D3DFORMAT depth_format) {
  std::string error;
  std::unique_ptr<platform::GlSurface> surface =
      platform::CreateSurfacelessGlSurface(width, height, &error);
  ASSERT_NE(surface, nullptr) << error;
  // Wrapped before the device is made, since the device takes ownership of the surface.
  if (sink != nullptr) {
    surface = std::make_unique<PixelSurface>(std::move(surface), sink, width, height);
  }
  ASSERT_EQ(platform::CreateDeviceOnSurface(std::move(surface),
                                            WindowedParams(back_buffer_format, depth_format), width,
                                            height, device),
            D3D_OK);
  ASSERT_NE(*device, nullptr);
}

void DeviceTest::SetUp() {
  CreateHeadlessDevice(kSize, kSize, &device_, back_buffer_format_, nullptr, depth_format_);
}

void DeviceTest::TearDown() {
  // Null when SetUp failed. A count above zero means something still holds a reference to the
  // device.
  if (device_ != nullptr) {
    EXPECT_EQ(device_->Release(), 0u);
  }
  device_ = nullptr;
}

// Maps x from 0..kSize to -1..1 and y from 0..kSize to 1..-1, so y grows downwards. Depth is z /
// 100: z = 50 gives 0.5, and z outside 0..100 is clipped.
void DeviceTest::UsePixelSpace() {
  D3DMATRIX identity{};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  device_->SetTransform(D3DTS_WORLD, &identity);
  device_->SetTransform(D3DTS_VIEW, &identity);
  D3DMATRIX projection{};
  projection._11 = 2.0f / kSize;
  projection._41 = -1.0f;
  projection._22 = -2.0f / kSize;
  projection._42 = 1.0f;
  projection._33 = 0.01f;
  projection._44 = 1.0f;
  device_->SetTransform(D3DTS_PROJECTION, &projection);
}

void DeviceTest::UseUnlit() {
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void DeviceTest::ClearTo(D3DCOLOR color, float z) {
  // Stencil is not among the flags, so its contents stay.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, z, 0), D3D_OK);
}

HRESULT DeviceTest::Draw(D3DPRIMITIVETYPE type, const std::vector<Vertex>& vertices) {
  EXPECT_EQ(device_->BeginScene(), D3D_OK);
  device_->SetFVF(kVertexFvf);
  // Six vertices make 2 triangles as a list and 4 as a strip or fan, which need at least three.
  // Other types leave the count at 0.
  UINT count = 0;
  const UINT n = static_cast<UINT>(vertices.size());
  if (type == D3DPT_TRIANGLELIST) count = n / 3;
  if (type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN) count = n - 2;
  const HRESULT hr = device_->DrawPrimitiveUP(type, count, vertices.data(), sizeof(Vertex));
  EXPECT_EQ(device_->EndScene(), D3D_OK);
  return hr;
}

// Two triangles for D3DPT_TRIANGLELIST, both clockwise when y grows downwards, so default culling
// keeps them in pixel space.
std::vector<Vertex> DeviceTest::Quad(float x1, float y1, float x2, float y2, float z, float u1,
                                     float v1, float u2, float v2) {
  const Vertex tl{x1, y1, z, 0, 0, -1, u1, v1};
  const Vertex tr{x2, y1, z, 0, 0, -1, u2, v1};
  const Vertex bl{x1, y2, z, 0, 0, -1, u1, v2};
  const Vertex br{x2, y2, z, 0, 0, -1, u2, v2};
  return {tl, tr, bl, bl, tr, br};
}

// Texels are written as DWORDs, so the format must have 32 bits a texel. The caller releases the
// texture.
IDirect3DTexture9* DeviceTest::MakeTexture(UINT width, UINT height, D3DFORMAT format,
                                           const std::function<DWORD(UINT, UINT)>& texel) {
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(device_->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  if (texture == nullptr) return nullptr;
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < height; ++y) {
    // Pitch is in bytes and may exceed width * 4, so the row is found before the cast.
    auto* row = reinterpret_cast<DWORD*>(static_cast<std::uint8_t*>(locked.pBits) +
                                         static_cast<std::size_t>(y) * locked.Pitch);
    for (UINT x = 0; x < width; ++x) row[x] = texel(x, y);
  }
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  return texture;
}

std::vector<std::uint8_t> DeviceTest::ReadAll() {
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
  EXPECT_TRUE(platform::ReadBackBufferRgb(device_, &rgb, &width, &height));
  EXPECT_EQ(width, kSize);
  EXPECT_EQ(height, kSize);
  return rgb;
}

// Reads the whole frame on each call. An x of kSize or more lands in a later row; only an index
// past the end gives -1, which no byte can hold.
Rgb DeviceTest::At(int x, int y) {
  const std::vector<std::uint8_t> rgb = ReadAll();
  const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 3;
  if (i + 2 >= rgb.size()) return {-1, -1, -1};
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

}  // namespace pelto::test
