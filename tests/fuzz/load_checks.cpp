/*
 * Checks decoder and loader results against fixed rules and returns the first broken one as text.
 * The decode checks run a decoder on a fresh image and hand its status and pixels to CheckDecode.
 * The texture check loads through a fake device, inspects the texture, releases it and only then
 * reads the device's count of live textures.
 */
#include "tests/fuzz/load_checks.h"

#include <d3dx9.h>

#include <algorithm>
#include <bit>

#include "tests/platform/d3dx9/fake_texture_device.h"

namespace pelto::fuzz {

Violation CheckDecode(image::DecodeStatus status, const image::Image& image) {
  if (status != image::DecodeStatus::kOk) {
    return image.pixels.empty() ? "" : "failed decode left pixels behind";
  }
  // No limits are passed here, so the size is held to the default bounds even when the decoder was
  // given tighter ones.
  if (!image::WithinImageLimits(image.width, image.height)) {
    return "decoded size beyond the bounds";
  }
  if (image.pixels.size() != std::size_t{image.width} * image.height) {
    return "pixel count differs from width x height";
  }
  if (!image.has_alpha && !std::all_of(image.pixels.begin(), image.pixels.end(),
                                       [](std::uint32_t p) { return (p >> 24) == 0xFF; })) {
    return "image without alpha has a non-opaque pixel";
  }
  return "";
}

Violation CheckBmpDecode(std::span<const std::uint8_t> data, const image::ImageLimits& limits) {
  image::Image image;
  return CheckDecode(image::DecodeBmp(data, &image, limits), image);
}

Violation CheckPngDecode(std::span<const std::uint8_t> data, const image::ImageLimits& limits) {
  image::Image image;
  return CheckDecode(image::DecodePng(data, &image, limits), image);
}

namespace {

Violation CheckTexture(const test::FakeTexture& texture, bool has_alpha) {
  const auto& levels = texture.levels();
  if (levels.empty() || !std::has_single_bit(levels[0].width) ||
      !std::has_single_bit(levels[0].height)) {
    return "top level is not power-of-two sized";
  }
  // bit_width of the longer side is the number of levels down to 1 x 1: an 8 x 4 top needs 4,
  // namely 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
  if (levels.size() !=
      static_cast<std::size_t>(std::bit_width(std::max(levels[0].width, levels[0].height)))) {
    return "mip chain does not reach 1 x 1";
  }
  for (const auto& level : levels) {
    if (level.lock_count != 1 || level.locked) {
      return "a level was not locked exactly once and unlocked";
    }
  }
  if (!texture.PaddingIntact()) {
    return "a write went past the end of a row";
  }
  if (texture.format() != (has_alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8)) {
    return "format does not follow the image's alpha";
  }
  return "";
}

}  // namespace

Violation CheckTextureLoad(std::span<const std::uint8_t> data, bool* loaded) {
  test::FakeTextureDevice device;
  IDirect3DTexture9* texture = nullptr;
  // An empty span may hold a null pointer; a non-null one with size 0 tests empty data rather than
  // a null argument.
  const HRESULT hr = D3DXCreateTextureFromFileInMemory(
      &device, data.data() != nullptr ? data.data() : reinterpret_cast<const std::uint8_t*>(""),
      static_cast<UINT>(data.size()), &texture);
  if (loaded != nullptr) {
    *loaded = SUCCEEDED(hr);
  }
  Violation violation;
  if (FAILED(hr)) {
    if (texture != nullptr) {
      violation = "failed load wrote the texture pointer";
    }
  } else if (texture == nullptr) {
    violation = "successful load gave no texture";
  } else {
    image::Image decoded;
    const bool has_alpha =
        image::DecodeImage(data, &decoded) == image::DecodeStatus::kOk && decoded.has_alpha;
    violation = CheckTexture(*static_cast<test::FakeTexture*>(texture), has_alpha);
    texture->Release();
  }
  // Also catches a failed load that left a texture behind; an earlier violation is kept.
  if (violation.empty() && device.live_textures != 0) {
    violation = "a texture was left alive";
  }
  return violation;
}

}  // namespace pelto::fuzz
