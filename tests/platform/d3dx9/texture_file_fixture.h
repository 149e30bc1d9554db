// Texture files on disk for the loader: a directory of its own per test
// (the loader reports each path once per process), files written into it,
// and the fake device the textures are created on.
#ifndef PELTO_TESTS_PLATFORM_D3DX9_TEXTURE_FILE_FIXTURE_H_
#define PELTO_TESTS_PLATFORM_D3DX9_TEXTURE_FILE_FIXTURE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/platform/d3dx9/bmp_writer.h"
#include "tests/platform/d3dx9/fake_texture_device.h"

namespace pelto::test {

class TextureFileFixture : public ::testing::Test {
 protected:
  explicit TextureFileFixture(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // A small valid file: 2 x 1 pixels, 24 bits.
  static std::vector<std::uint8_t> SmallBmp() {
    BmpFile f;
    f.width = 2;
    f.height = 1;
    f.pixel_data = PackBmpRows({{0x0000FF, 0xFF0000}}, 24);
    return EncodeBmp(f);
  }

  std::string prefix_;
  std::filesystem::path dir_;
  FakeTextureDevice device_;
};

}  // namespace pelto::test

#endif  // PELTO_TESTS_PLATFORM_D3DX9_TEXTURE_FILE_FIXTURE_H_
