#include <d3dx9.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/d3dx9/file_reader.h"
#include "tests/platform/d3dx9/bmp_writer.h"
#include "tests/platform/d3dx9/fake_texture_device.h"
#include "tests/platform/d3dx9/png_writer.h"
#include "tests/platform/d3dx9/texture_file_fixture.h"

namespace pelto::test {
namespace {

namespace fs = std::filesystem;

class TextureFile : public TextureFileFixture {
 protected:
  TextureFile() : TextureFileFixture("pelto_texture_file_") {}

  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_ / "locked.bmp", fs::perms::owner_all, ignored);
    TextureFileFixture::TearDown();
  }

  // Loads the path; checks that a failure leaves the pointer null and no texture alive.
  HRESULT Load(const std::string& path, FakeTexture** loaded = nullptr) {
    IDirect3DTexture9* texture = nullptr;
    const HRESULT hr = D3DXCreateTextureFromFileA(&device_, path.c_str(), &texture);
    if (FAILED(hr)) {
      EXPECT_EQ(texture, nullptr);
      EXPECT_EQ(device_.live_textures, 0);
    }
    if (loaded != nullptr) {
      *loaded = static_cast<FakeTexture*>(texture);
    } else if (texture != nullptr) {
      texture->Release();
    }
    return hr;
  }
};

TEST_F(TextureFile, LoadsAFileAndRecognisesTheTypeFromTheContent) {
  FakeTexture* bmp = nullptr;
  ASSERT_EQ(Load(Write("tile.bmp", SmallBmp()), &bmp), D3D_OK);
  EXPECT_EQ(bmp->Texel(0, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(bmp->Texel(0, 1, 0), 0xFFFF0000u);
  bmp->Release();

  // A PNG with alpha under a BMP name still loads as a PNG.
  PngFile f;
  f.width = f.height = 1;
  f.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  f.samples = {10, 20, 30, 40};
  FakeTexture* png = nullptr;
  ASSERT_EQ(Load(Write("actually_png.bmp", EncodePng(f)), &png), D3D_OK);
  EXPECT_EQ(png->format(), D3DFMT_A8R8G8B8);
  EXPECT_EQ(png->Texel(0, 0, 0), 0x280A141Eu);
  png->Release();
  EXPECT_EQ(device_.live_textures, 0);
}

TEST_F(TextureFile, PathsThatAreNotReadableImagesFail) {
  const std::string missing = (dir_ / "missing.bmp").string();
  fs::create_directory(dir_ / "folder.bmp");
  fs::create_symlink(dir_ / "loop_b", dir_ / "loop_a");
  fs::create_symlink(dir_ / "loop_a", dir_ / "loop_b");
  ASSERT_EQ(mkfifo((dir_ / "pipe.bmp").c_str(), 0600), 0);  // must not block
  const std::string empty = Write("empty.bmp", {});
  const std::string text = Write("text.bmp", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'});

  EXPECT_EQ(Load(missing), E_FAIL);
  EXPECT_EQ(Load((dir_ / "folder.bmp").string()), E_FAIL);
  EXPECT_EQ(Load((dir_ / "loop_a").string()), E_FAIL);
  EXPECT_EQ(Load((dir_ / "pipe.bmp").string()), E_FAIL);
  EXPECT_EQ(Load(""), E_FAIL);
  // Opens as a regular file but every read fails (address 0 is not mapped).
  EXPECT_EQ(Load("/proc/self/mem"), E_FAIL);
  EXPECT_EQ(Load(empty), D3DXERR_INVALIDDATA);
  EXPECT_EQ(Load(text), D3DXERR_INVALIDDATA);
  EXPECT_TRUE(device_.create_calls.empty());
}

TEST_F(TextureFile, UnreadableFileFails) {
  const std::string path = Write("locked.bmp", SmallBmp());
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  if (access(path.c_str(), R_OK) == 0) {
    GTEST_SKIP() << "running with privileges that read any file";
  }
  EXPECT_EQ(Load(path), E_FAIL);
}

TEST_F(TextureFile, FileAboveTheByteLimitFailsWithoutBeingRead) {
  // A sparse file: valid BMP header, then a hole up to one byte past the limit.
  const std::string path = Write("huge.bmp", SmallBmp());
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(d3dx::kMaxImageFileBytes + 1)), 0);
  EXPECT_EQ(Load(path), D3DERR_NOTAVAILABLE);

  // At exactly the limit the file is read (and this one is then valid data:
  // the BMP decoder ignores bytes after the pixels).
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(d3dx::kMaxImageFileBytes)), 0);
  EXPECT_EQ(Load(path), D3D_OK);
}

}  // namespace
}  // namespace pelto::test
