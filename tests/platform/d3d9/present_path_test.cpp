// A device made with each present path, paced or not, hands every frame to
// where that path sends it (the drawable's swap, the sink, or nowhere), and
// reading the back buffer after each Present gives the frame just presented,
// also from the X8R8G8B8 and A8R8G8B8 formats. On every path a D24S8 depth
// buffer's stencil is drawn with, in each of the path's back buffer images.
// A path that cannot be had on the surface is refused when the device is
// made.
#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "d3d9/device_factory.h"
#include "present/presenter.h"
#include "gl/gl_surface.h"
#include "host/present_choice.h"
#include "tests/support/device_fixture.h"
#include "tests/support/pixel_surface.h"

namespace pelto::test {
namespace {

using platform::PresentPath;

constexpr int kSize = 8;

// A window's surface that counts its swaps. Its drawable reports no size:
// the surfaceless context under it has no default framebuffer to blit to,
// so only the swap is seen here (the window tests look at the blit).
class SwapCountingSurface final : public platform::GlSurface {
 public:
  SwapCountingSurface(std::unique_ptr<platform::GlSurface> context, int* swaps)
      : context_(std::move(context)), swaps_(swaps) {}
  bool MakeCurrent() override { return context_->MakeCurrent(); }
  bool IsHeadless() const override { return false; }
  void GetDrawableSize(int* width, int* height) const override { *width = *height = 0; }
  void Swap() override { ++*swaps_; }
  bool SetSwapInterval(bool /*vsync*/) override { return false; }
  int RefreshRateHz() const override { return 0; }

 private:
  std::unique_ptr<platform::GlSurface> context_;
  int* swaps_;
};

struct PathCase {
  const char* name;
  PresentPath path;
  bool paced;
  D3DFORMAT format;
  D3DFORMAT depth = D3DFMT_D24X8;
};

// White over the whole back buffer where the stencil holds 1: a quad in
// clip space, unlit.
void DrawWhereStencilIsOne(IDirect3DDevice9* device) {
  const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  device->SetRenderState(D3DRS_STENCILREF, 1);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  device->SetFVF(D3DFVF_XYZ);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
}

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PresentPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PresentPathTest, PresentsEveryFrameAndReadsBackTheOneJustPresented) {
  const PathCase& c = GetParam();
  std::string error;
  auto context = platform::CreateSurfacelessGlSurface(kSize, kSize, &error);
  ASSERT_NE(context, nullptr) << error;
  int swaps = 0;
  MemorySink sink;
  std::unique_ptr<platform::GlSurface> surface;
  switch (c.path) {
    case PresentPath::kSwap:
      surface = std::make_unique<SwapCountingSurface>(std::move(context), &swaps);
      break;
    case PresentPath::kCopyOut:
      surface = std::make_unique<PixelSurface>(std::move(context), &sink, kSize, kSize);
      break;
    case PresentPath::kHeadless:
      surface = std::move(context);
      break;
  }
  ASSERT_EQ(present::PresentPathOffered(*surface), c.path) << "the surface offers another path";
  platform::PresentOptions options;
  options.path = c.path;
  options.pacing =
      c.paced ? platform::PresentPacing::kRunSleeps : platform::PresentPacing::kUnpaced;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(platform::CreateDeviceOnSurface(std::move(surface), WindowedParams(c.format, c.depth),
                                            kSize, kSize, options, &device),
            D3D_OK);

  constexpr int kFrames = 6;
  for (int frame = 1; frame <= kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const int r = 40 * frame;
    const int g = 255 - 30 * frame;
    const int b = (frame * 97) & 0xFF;
    const D3DCOLOR colour = D3DCOLOR_ARGB(0x80, r, g, b);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0),
              D3D_OK);
    const bool stencil = c.depth == D3DFMT_D24S8;
    if (stencil) {
      // The top half's stencil 1, the bottom's 0: white on top only.
      const D3DRECT top{0, 0, kSize, kSize / 2};
      const D3DRECT bottom{0, kSize / 2, kSize, kSize};
      ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_STENCIL, 0, 1.0f, 1), D3D_OK);
      ASSERT_EQ(device->Clear(1, &bottom, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3D_OK);
      DrawWhereStencilIsOne(device);
    }
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(platform::ReadBackBufferRgb(device, &rgb, &width, &height));
    ASSERT_EQ(width, kSize);
    ASSERT_EQ(height, kSize);
    const std::size_t last = rgb.size() - 3;
    EXPECT_EQ(rgb[0], stencil ? 255 : r);
    EXPECT_EQ(rgb[1], stencil ? 255 : g);
    EXPECT_EQ(rgb[2], stencil ? 255 : b);
    EXPECT_EQ(rgb[last], r);
    EXPECT_EQ(rgb[last + 2], b);
  }
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(swaps, c.path == PresentPath::kSwap ? kFrames : 0);
  EXPECT_EQ(sink.shown(), c.path == PresentPath::kCopyOut ? kFrames : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PresentPathTest,
    ::testing::Values(
        PathCase{"Swap", PresentPath::kSwap, false, D3DFMT_X8R8G8B8},
        PathCase{"SwapPacedWithAlpha", PresentPath::kSwap, true, D3DFMT_A8R8G8B8},
        PathCase{"CopyOut", PresentPath::kCopyOut, false, D3DFMT_X8R8G8B8},
        PathCase{"CopyOutPaced", PresentPath::kCopyOut, true, D3DFMT_X8R8G8B8},
        PathCase{"CopyOutWithAlpha", PresentPath::kCopyOut, false, D3DFMT_A8R8G8B8},
        PathCase{"Headless", PresentPath::kHeadless, false, D3DFMT_X8R8G8B8},
        PathCase{"HeadlessWithAlpha", PresentPath::kHeadless, false, D3DFMT_A8R8G8B8},
        PathCase{"SwapWithStencil", PresentPath::kSwap, false, D3DFMT_X8R8G8B8, D3DFMT_D24S8},
        PathCase{"CopyOutWithStencil", PresentPath::kCopyOut, false, D3DFMT_X8R8G8B8, D3DFMT_D24S8},
        PathCase{"HeadlessWithStencil", PresentPath::kHeadless, false, D3DFMT_A8R8G8B8,
                 D3DFMT_D24S8}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(PresentPathTest, CopyOutIsRefusedWhereTheSurfaceTakesNoPixels) {
  std::string error;
  auto context = platform::CreateSurfacelessGlSurface(kSize, kSize, &error);
  ASSERT_NE(context, nullptr) << error;
  platform::PresentOptions options;
  options.path = PresentPath::kCopyOut;
  IDirect3DDevice9* device = nullptr;
  ::testing::internal::CaptureStderr();
  const HRESULT hr = platform::CreateDeviceOnSurface(std::move(context),
                                                     WindowedParams(D3DFMT_X8R8G8B8, D3DFMT_D24X8),
                                                     kSize, kSize, options, &device);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(hr, D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device, nullptr);
  EXPECT_NE(said.find("takes no pixels"), std::string::npos) << said;
}

}  // namespace
}  // namespace pelto::test
