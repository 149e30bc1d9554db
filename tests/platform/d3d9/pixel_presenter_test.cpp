// A device that copies its frames out as pixels (as to a window where GL
// runs in software), paced (read on the device thread) and unpaced (read by
// the reader thread): every presented frame reaches the sink whole and in
// order, never more than two behind, the last one too once the device goes;
// and reading the back buffer after a Present gives the frame just
// presented, while the device draws the next one elsewhere.
#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d9/device_factory.h"
#include "host/present_choice.h"
#include "gl/gl_surface.h"
#include "tests/support/pixel_surface.h"

namespace pelto::test {
namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 10;

// Images with padded rows; records what each shown frame holds.
class RecordingSink final : public platform::PixelSink {
 public:
  static constexpr int kStride = kWidth * 4 + 12;

  bool BeginFrame(int width, int height, Frame* frame) override {
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_LT(begun_ - ended_, kFramesInHand) << "more frames in hand than images";
    std::vector<std::uint8_t>& image = images_[begun_ % kFramesInHand];
    image.assign(static_cast<std::size_t>(kStride) * height, 0xEE);
    frame->pixels = image.data();
    frame->width = width;
    frame->height = height;
    frame->stride = kStride;
    frame->slot = begun_ % kFramesInHand;
    ++begun_;
    return true;
  }

  void EndFrame(const Frame& frame) override {
    EXPECT_EQ(frame.slot, ended_ % kFramesInHand) << "frames shown out of order";
    const std::vector<std::uint8_t>& image = images_[frame.slot];
    // One colour over the whole frame, or 0 (a mixed or torn frame).
    const std::uint32_t first = Pixel(image, 0, 0);
    std::uint32_t colour = first;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (Pixel(image, x, y) != first) colour = 0;
      }
      // The padding past each row is never written.
      for (int i = kWidth * 4; i < kStride; ++i) {
        if (image[static_cast<std::size_t>(y) * kStride + i] != 0xEE) colour = 0;
      }
    }
    shown.push_back(colour);
    ++ended_;
  }

  std::vector<std::uint32_t> shown;  // 0xRRGGBB of each frame shown

 private:
  static std::uint32_t Pixel(const std::vector<std::uint8_t>& image, int x, int y) {
    const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * kStride + x * 4;
    return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];  // B, G, R bytes
  }

  std::vector<std::uint8_t> images_[kFramesInHand];
  int begun_ = 0;
  int ended_ = 0;
};

std::uint32_t Colour(int frame) {
  return static_cast<std::uint32_t>(((frame * 37) & 0xFF) << 16 | ((frame * 91) & 0xFF) << 8 |
                                    ((200 - frame) & 0xFF));
}

class PixelPresenterTest : public ::testing::TestWithParam<bool> {};

TEST_P(PixelPresenterTest, EveryFrameReachesTheSinkWholeAndInOrder) {
  RecordingSink sink;
  std::string error;
  auto context = platform::CreateSurfacelessGlSurface(kWidth, kHeight, &error);
  ASSERT_NE(context, nullptr) << error;
  D3DPRESENT_PARAMETERS params{};
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  platform::PresentOptions options;
  options.path = platform::PresentPath::kCopyOut;
  options.pacing =
      GetParam() ? platform::PresentPacing::kRunSleeps : platform::PresentPacing::kUnpaced;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(platform::CreateDeviceOnSurface(
                std::make_unique<PixelSurface>(std::move(context), &sink, kWidth, kHeight), params,
                kWidth, kHeight, options, &device),
            D3D_OK);
  constexpr int kFrames = 12;
  for (int frame = 1; frame <= kFrames; ++frame) {
    SCOPED_TRACE(frame);
    const std::uint32_t colour = Colour(frame);
    ASSERT_EQ(
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000 | colour, 1.0f, 0),
        D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_GE(static_cast<int>(sink.shown.size()), frame - 2) << "more than two frames behind";
    // Every third frame is read back, as a screenshot would be.
    if (frame % 3 == 0) {
      std::vector<std::uint8_t> rgb;
      int width = 0, height = 0;
      ASSERT_TRUE(platform::ReadBackBufferRgb(device, &rgb, &width, &height));
      ASSERT_EQ(rgb.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
      const std::uint32_t read = (std::uint32_t{rgb[0]} << 16) | (rgb[1] << 8) | rgb[2];
      EXPECT_EQ(read, colour) << "the read-back is not the frame just presented";
    }
  }
  EXPECT_EQ(device->Release(), 0u);
  ASSERT_EQ(sink.shown.size(), static_cast<std::size_t>(kFrames));
  for (int frame = 1; frame <= kFrames; ++frame) {
    EXPECT_EQ(sink.shown[frame - 1], Colour(frame)) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Pacing, PixelPresenterTest, ::testing::Values(false, true),
                         [](const auto& param_info) {
                           return param_info.param ? "Paced" : "Unpaced";
                         });

}  // namespace
}  // namespace pelto::test
