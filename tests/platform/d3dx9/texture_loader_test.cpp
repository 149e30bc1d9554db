/*
 * Checks the D3DX texture loader from image bytes to finished texels, with image files built in
 * memory and a fake device in place of Direct3D. Bmp24 and RgbaPng encode the inputs; Load hands
 * them to the loader and returns the HRESULT together with the texture, downcast so that a test
 * can read its levels and texels. The tests cover exact copying, mip filtering, scaling to powers
 * of two, the choice of format, and failures. A test that receives a texture must release it, and
 * the device's live count shows whether a reference was left over.
 */
#include <d3dx9.h>
#include <gtest/gtest.h>
#include <png.h>

#include "tests/platform/d3dx9/bmp_writer.h"
#include "tests/platform/d3dx9/fake_texture_device.h"
#include "tests/platform/d3dx9/png_writer.h"

namespace pelto::test {
namespace {

// A 24-bit BMP of width x height whose pixel (x, y) is colour(x, y) (0xRRGGBB).
template <typename Colour>
std::vector<std::uint8_t> Bmp24(std::int32_t width, std::int32_t height, Colour colour) {
  std::vector<std::vector<std::uint32_t>> rows;
  // A BMP of positive height stores its bottom row first, so rows are pushed from y = height - 1
  // down to 0. That makes y = 0 in colour the top row, matching texel row 0 of the texture.
  for (std::int32_t y = height - 1; y >= 0; --y) {
    std::vector<std::uint32_t> row;
    for (std::int32_t x = 0; x < width; ++x) {
      row.push_back(colour(x, y));
    }
    rows.push_back(row);
  }
  BmpFile f;
  f.width = width;
  f.height = height;
  f.pixel_data = PackBmpRows(rows, 24);
  return EncodeBmp(f);
}

// Samples are four bytes per pixel in R, G, B, A order, top row first, so width * height * 4 bytes
// are needed.
std::vector<std::uint8_t> RgbaPng(std::uint32_t width, std::uint32_t height,
                                  std::vector<std::uint8_t> samples) {
  PngFile f;
  f.width = width;
  f.height = height;
  f.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  f.samples = std::move(samples);
  return EncodePng(f);
}

// On success the texture carries the caller's reference, which the test gives up with Release.
struct Loaded {
  HRESULT result;
  FakeTexture* texture;  // null unless the load succeeded
};

Loaded Load(FakeTextureDevice& device, const std::vector<std::uint8_t>& bytes) {
  // The loader leaves this pointer untouched on failure, so starting from null is what makes
  // Loaded.texture null after a failed load.
  IDirect3DTexture9* texture = nullptr;
  const HRESULT hr = D3DXCreateTextureFromFileInMemory(&device, bytes.data(),
                                                       static_cast<UINT>(bytes.size()), &texture);
  // The downcast is unchecked: it relies on the texture having been created by the
  // FakeTextureDevice. A null pointer stays null through it.
  return {hr, static_cast<FakeTexture*>(texture)};
}

TEST(TextureLoader, PowerOfTwoBmpIsCopiedExactlyIntoAnOpaqueManagedTexture) {
  FakeTextureDevice device;
  // Red steps by 0x20 per column and blue by 0x11 per row with no carry between channels, so all
  // eight pixels differ and a flipped or shifted copy shows. Pixel (3, 1) is 0x702041.
  auto colour = [](std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(0x102030 + x * 0x200000 + y * 0x000011);
  };
  const Loaded loaded = Load(device, Bmp24(4, 2, colour));
  ASSERT_EQ(loaded.result, D3D_OK);
  ASSERT_NE(loaded.texture, nullptr);
  ASSERT_EQ(device.create_calls.size(), 1u);
  const auto& call = device.create_calls[0];
  EXPECT_EQ(call.width, 4u);
  EXPECT_EQ(call.height, 2u);
  // Zero levels asks Direct3D for the whole chain down to 1x1.
  EXPECT_EQ(call.levels, 0u);
  EXPECT_EQ(call.usage, 0u);
  EXPECT_EQ(call.format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(call.pool, D3DPOOL_MANAGED);

  const FakeTexture& t = *loaded.texture;
  ASSERT_EQ(t.levels().size(), 3u);  // 4x2, 2x1, 1x1
  for (UINT y = 0; y < 2; ++y) {
    for (UINT x = 0; x < 4; ++x) {
      EXPECT_EQ(t.Texel(0, x, y), 0xFF000000u | colour(x, y)) << x << "," << y;
    }
  }
  // Every level must be filled under exactly one lock and be unlocked again before the loader
  // returns.
  for (const auto& level : t.levels()) {
    EXPECT_EQ(level.lock_count, 1);
    EXPECT_FALSE(level.locked);
  }
  EXPECT_TRUE(t.PaddingIntact());
  loaded.texture->Release();
  // One Release must be enough to destroy the texture, so the loader may not keep a reference of
  // its own.
  EXPECT_EQ(device.live_textures, 0);
}

TEST(TextureLoader, MipChainIsBoxFilteredDownToOneByOne) {
  FakeTextureDevice device;
  // Blue channel of a 4 x 4 image; alpha varies too, so the PNG keeps alpha.
  const std::uint8_t blue[16] = {0,  10, 20,  30,  40,  50,  60,  70,
                                 80, 90, 100, 110, 120, 130, 140, 151};
  std::vector<std::uint8_t> samples;
  for (std::uint8_t b : blue) {
    // Alpha runs against blue, so the two channels round separately: the last pixel has blue 151
    // and alpha 104.
    samples.insert(samples.end(), {0, 0, b, static_cast<std::uint8_t>(255 - b)});
  }
  const Loaded loaded = Load(device, RgbaPng(4, 4, samples));
  ASSERT_EQ(loaded.result, D3D_OK);
  const FakeTexture& t = *loaded.texture;
  EXPECT_EQ(t.format(), D3DFMT_A8R8G8B8);
  ASSERT_EQ(t.levels().size(), 3u);
  EXPECT_EQ(t.levels()[1].width, 2u);
  EXPECT_EQ(t.levels()[2].width, 1u);
  // Level 1: rounded 2 x 2 means: (0+10+40+50)/4 = 25, (20+30+60+70)/4 = 45,
  // (80+90+120+130)/4 = 105, (100+110+140+151)/4 = 125.25 -> 125.
  EXPECT_EQ(t.Texel(1, 0, 0), 0xE6000019u);
  EXPECT_EQ(t.Texel(1, 1, 0), 0xD200002Du);
  EXPECT_EQ(t.Texel(1, 0, 1), 0x96000069u);
  EXPECT_EQ(t.Texel(1, 1, 1), 0x8200007Du);  // alpha (155+145+115+104)/4 = 129.75 -> 130
  // Level 2 from level 1: (25+45+105+125)/4 = 75; alpha (230+210+150+130)/4 = 180.
  EXPECT_EQ(t.Texel(2, 0, 0), 0xB400004Bu);
  loaded.texture->Release();
}

// A side that has reached one texel stays at one while the other goes on halving, so each new
// texel is the mean of two, not four.
TEST(TextureLoader, NonSquareChainKeepsTheOneTexelSide) {
  FakeTextureDevice device;
  const Loaded wide = Load(device, Bmp24(4, 1, [](std::int32_t x, std::int32_t) {
                             return static_cast<std::uint32_t>(x * 40);  // blue 0 40 80 120
                           }));
  ASSERT_EQ(wide.result, D3D_OK);
  const auto& levels = wide.texture->levels();
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[1].width, 2u);
  EXPECT_EQ(levels[1].height, 1u);
  EXPECT_EQ(levels[2].width, 1u);
  EXPECT_EQ(levels[2].height, 1u);
  EXPECT_EQ(wide.texture->Texel(1, 0, 0), 0xFF000014u);  // (0+40)/2
  EXPECT_EQ(wide.texture->Texel(1, 1, 0), 0xFF000064u);  // (80+120)/2
  EXPECT_EQ(wide.texture->Texel(2, 0, 0), 0xFF00003Cu);  // (20+100)/2
  wide.texture->Release();

  const Loaded tall = Load(device, Bmp24(1, 8, [](std::int32_t, std::int32_t y) {
                             return static_cast<std::uint32_t>(y * 0x100);
                           }));
  ASSERT_EQ(tall.result, D3D_OK);
  ASSERT_EQ(tall.texture->levels().size(), 4u);
  EXPECT_EQ(tall.texture->levels()[3].width, 1u);
  EXPECT_EQ(tall.texture->levels()[3].height, 1u);
  // Rounding at each level gives the same answer as one overall mean: greens 0..7 become 1, 3, 5,
  // 7, then 2, 6, then 4, with halves rounded up.
  EXPECT_EQ(tall.texture->Texel(3, 0, 0), 0xFF000400u);  // mean of 0..7, rounded 3.5 -> 4
  tall.texture->Release();
}

TEST(TextureLoader, OtherSizesAreScaledUpToFillAPowerOfTwo) {
  FakeTextureDevice device;
  // 3 x 5 with distinct corners and a red ramp across: becomes 4 x 8.
  auto colour = [](std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>((x * 120) << 16 | (y * 60) << 8 |
                                      (x == 2 && y == 4 ? 0xFF : 0));
  };
  const Loaded loaded = Load(device, Bmp24(3, 5, colour));
  ASSERT_EQ(loaded.result, D3D_OK);
  const FakeTexture& t = *loaded.texture;
  ASSERT_EQ(t.levels()[0].width, 4u);
  ASSERT_EQ(t.levels()[0].height, 8u);
  EXPECT_EQ(t.levels().size(), 4u);
  // Corners come out exact because sample positions outside the image clamp to its edge. Across,
  // texel 3 samples at 2.125 and clamps to column 2; down, texel 7 samples at 0.625 * 7 - 0.1875 =
  // 4.1875 and clamps to row 4.
  EXPECT_EQ(t.Texel(0, 0, 0), 0xFF000000u | colour(0, 0));
  EXPECT_EQ(t.Texel(0, 3, 0), 0xFF000000u | colour(2, 0));
  EXPECT_EQ(t.Texel(0, 0, 7), 0xFF000000u | colour(0, 4));
  EXPECT_EQ(t.Texel(0, 3, 7), 0xFF000000u | colour(2, 4));
  // Bilinear on pixel centres: texel x samples the image at 0.75x - 0.125,
  // so the red ramp 0, 120, 240 becomes 0, 75, 165, 240 on every row.
  for (UINT y = 0; y < 8; ++y) {
    // Only red is compared because it does not depend on y. Texel 1 samples at 0.625, giving 0.625
    // * 120 = 75; texel 2 at 1.375, giving 120 + 0.375 * 120 = 165.
    EXPECT_EQ((t.Texel(0, 1, y) >> 16) & 0xFF, 75u);
    EXPECT_EQ((t.Texel(0, 2, y) >> 16) & 0xFF, 165u);
  }
  EXPECT_TRUE(t.PaddingIntact());
  loaded.texture->Release();
}

TEST(TextureLoader, AlphaDecidesTheFormat) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    D3DFORMAT format;
  };
  PngFile rgb;
  rgb.width = rgb.height = 1;
  rgb.samples = {1, 2, 3};
  PngFile rgb_trns = rgb;
  // The transparent colour equals the single pixel {1, 2, 3}, so this image really has a
  // transparent texel. The copy was taken first, which keeps rgb itself without transparency.
  rgb_trns.trns_rgb = 0x010203;
  PngFile palette;
  palette.width = palette.height = 1;
  palette.color_type = PNG_COLOR_TYPE_PALETTE;
  palette.palette = {0x112233};
  palette.samples = {0};
  const std::vector<Case> cases = {
      {"bmp24", Bmp24(1, 1, [](std::int32_t, std::int32_t) { return 0x123456u; }), D3DFMT_X8R8G8B8},
      {"png_rgb", EncodePng(rgb), D3DFMT_X8R8G8B8},
      {"png_palette", EncodePng(palette), D3DFMT_X8R8G8B8},
      {"png_rgba", RgbaPng(1, 1, {1, 2, 3, 4}), D3DFMT_A8R8G8B8},
      {"png_rgb_trns", EncodePng(rgb_trns), D3DFMT_A8R8G8B8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTextureDevice device;
    const Loaded loaded = Load(device, c.bytes);
    ASSERT_EQ(loaded.result, D3D_OK);
    EXPECT_EQ(loaded.texture->format(), c.format);
    EXPECT_EQ(loaded.texture->levels().size(), 1u);
    loaded.texture->Release();
  }
}

TEST(TextureLoader, FailuresLeaveThePointerAloneAndNoTextureBehind) {
  const std::vector<std::uint8_t> good =
      Bmp24(4, 4, [](std::int32_t x, std::int32_t y) { return static_cast<std::uint32_t>(x + y); });
  std::vector<std::uint8_t> truncated = good;
  // The 4x4 image has 48 bytes of pixel data, as 12-byte rows need no padding. Cutting 20 leaves
  // the headers whole and the data ending inside the third row.
  truncated.resize(truncated.size() - 20);
  const std::vector<std::uint8_t> not_an_image = {'h', 'e', 'l', 'l', 'o'};

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::function<void(FakeTextureDevice&)> setup;
    HRESULT expected;
  };
  const std::vector<Case> cases = {
      {"truncated", truncated, [](auto&) {}, D3DXERR_INVALIDDATA},
      {"unknown_format", not_an_image, [](auto&) {}, D3DXERR_INVALIDDATA},
      {"create_fails", good, [](auto& d) { d.create_result = D3DERR_OUTOFVIDEOMEMORY; },
       D3DERR_OUTOFVIDEOMEMORY},
      {"first_lock_fails", good, [](auto& d) { d.fail_lock_at_level = 0; }, D3DERR_INVALIDCALL},
      {"last_lock_fails", good, [](auto& d) { d.fail_lock_at_level = 2; }, D3DERR_INVALIDCALL},
      {"oversized", Bmp24(3, 1, [](std::int32_t, std::int32_t) { return 0u; }), [](auto&) {},
       D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTextureDevice device;
    c.setup(device);
    std::vector<std::uint8_t> bytes = c.bytes;
    if (std::string(c.name) == "oversized") {
      // Width sits at byte 18 and height at byte 22, both little-endian 32-bit. The upper bytes
      // are already zero for 3 and 1, so setting the low two gives 65535. The expected code is not
      // INVALIDDATA, so the size has to be refused before the lack of pixel data is reported.
      bytes[18] = bytes[19] = bytes[22] = bytes[23] = 0xFF;  // 65535 x 65535
    }
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, bytes.data(),
                                                static_cast<UINT>(bytes.size()), &texture),
              c.expected);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(device.live_textures, 0);
  }
}

TEST(TextureLoader, NullArgumentsAreInvalidCalls) {
  FakeTextureDevice device;
  const std::vector<std::uint8_t> bytes =
      Bmp24(1, 1, [](std::int32_t, std::int32_t) { return 0u; });
  IDirect3DTexture9* texture = nullptr;
  // 58 is the full file size: 14 + 40 bytes of headers and one 3-byte pixel padded to a 4-byte
  // row.
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(nullptr, bytes.data(), 58, &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, nullptr, 58, &texture), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, bytes.data(), 58, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTextureFromFileA(&device, nullptr, &texture), D3DERR_INVALIDCALL);
  // An empty buffer counts as bad data, not as a bad call, since the pointer itself is valid.
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, bytes.data(), 0, &texture),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
  // Bad arguments and empty input must be turned away before the device is asked for a texture.
  EXPECT_TRUE(device.create_calls.empty());
}

}  // namespace
}  // namespace pelto::test
