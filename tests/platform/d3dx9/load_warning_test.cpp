// The loader's warning for a file it could not load: one line on stderr
// naming the path and the reason, once per path per process; a relative path
// it could not open is named with the working directory it was looked for in.
#include <d3dx9.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/d3dx9/file_reader.h"
#include "tests/platform/d3dx9/bmp_writer.h"
#include "tests/platform/d3dx9/fake_texture_device.h"
#include "tests/platform/d3dx9/png_writer.h"
#include "tests/platform/d3dx9/texture_file_fixture.h"

namespace pelto::test {
namespace {

namespace fs = std::filesystem;

class LoadWarning : public TextureFileFixture {
 protected:
  LoadWarning() : TextureFileFixture("pelto_load_warning_") {}

  // What loading `path` printed on stderr.
  std::string LoadAndCapture(const std::string& path) {
    ::testing::internal::CaptureStderr();
    IDirect3DTexture9* texture = nullptr;
    const HRESULT hr = D3DXCreateTextureFromFileA(&device_, path.c_str(), &texture);
    if (texture != nullptr) texture->Release();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(FAILED(hr), !err.empty()) << "hr " << hr << ", stderr: " << err;
    return err;
  }

  std::string Line(const std::string& path, const std::string& reason) {
    return "pelto: " + path + ": " + reason + "; drawing without it\n";
  }
};

TEST_F(LoadWarning, NamesThePathAndWhyItCouldNotBeOpenedOrWasRefused) {
  fs::create_directory(dir_ / "folder.bmp");
  std::vector<std::uint8_t> truncated_png = [] {
    PngFile f;
    f.width = f.height = 4;
    f.color_type = PNG_COLOR_TYPE_RGB;
    f.samples.assign(4 * 4 * 3, 0x80);
    std::vector<std::uint8_t> bytes = EncodePng(f);
    bytes.resize(bytes.size() / 2);
    return bytes;
  }();
  BmpFile wide;
  wide.width = 20000;  // beyond the 16384 a side the loader accepts
  wide.height = 1;
  wide.pixel_data = PackBmpRows({std::vector<std::uint32_t>(20000, 0)}, 24);
  const std::string huge = Write("huge.bmp", SmallBmp());
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(d3dx::kMaxImageFileBytes + 1)), 0);

  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {(dir_ / "missing.bmp").string(), "cannot open (No such file or directory)"},
      {(dir_ / "folder.bmp").string(), "cannot open (Is a directory)"},
      {Write("empty.png", {}), "refused: the file is empty"},
      {Write("text.bmp", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'}),
       "refused: neither a BMP nor a PNG file"},
      {Write("truncated.png", truncated_png),
       "refused: corrupt, truncated or unsupported image data"},
      {Write("wide.bmp", EncodeBmp(wide)),
       "refused: the image is larger than 16384 pixels a side or 16777216 pixels in all"},
      {huge, "refused: the file is larger than 96 MiB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadAndCapture(c.path), Line(c.path, c.reason));
  }
}

// Runs the test in `dir` and returns to where it was at the end.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& dir) : before_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~WorkingDirectory() { fs::current_path(before_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path before_;
};

TEST_F(LoadWarning, ARelativePathNotOpenedNamesTheWorkingDirectoryAsOneLine) {
  // A folder name with a newline and a tab must not break the line.
  const fs::path folder = dir_ / "in\nside\tdir";
  fs::create_directory(folder);
  fs::create_directory(folder / "sub");
  const std::string shown = fs::canonical(dir_).string() + "/in?side?dir";
  const WorkingDirectory here(folder);
  EXPECT_EQ(LoadAndCapture("./missing.bmp"),
            Line("./missing.bmp", "cannot open (No such file or directory) in " + shown));
  EXPECT_EQ(LoadAndCapture("sub/missing.png"),
            Line("sub/missing.png", "cannot open (No such file or directory) in " + shown));
  EXPECT_EQ(LoadAndCapture("sub"), Line("sub", "cannot open (Is a directory) in " + shown));
  // A file that was found and refused is not about the folder.
  std::ofstream(folder / "empty.png").flush();
  EXPECT_EQ(LoadAndCapture("empty.png"), Line("empty.png", "refused: the file is empty"));
}

TEST_F(LoadWarning, AWorkingDirectoryThatIsGoneIsLeftOut) {
  const fs::path folder = dir_ / "gone";
  fs::create_directory(folder);
  const WorkingDirectory here(folder);
  fs::remove(folder);
  EXPECT_EQ(LoadAndCapture("./tile.bmp"),
            Line("./tile.bmp", "cannot open (No such file or directory)"));
}

TEST_F(LoadWarning, DeviceFailureIsNamedToo) {
  device_.create_result = E_OUTOFMEMORY;
  const std::string path = Write("tile.bmp", SmallBmp());
  EXPECT_EQ(LoadAndCapture(path),
            Line(path, "the device could not make the texture (HRESULT 0x8007000E)"));
}

TEST_F(LoadWarning, EachPathOnceAndALoadedFileNotAtAll) {
  const std::string missing = (dir_ / "tile.bmp").string();
  EXPECT_EQ(LoadAndCapture(missing), Line(missing, "cannot open (No such file or directory)"));
  ::testing::internal::CaptureStderr();
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(D3DXCreateTextureFromFileA(&device_, missing.c_str(), &texture), E_FAIL);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a second report of the same path";

  const std::string other = (dir_ / "chara.png").string();
  EXPECT_EQ(LoadAndCapture(other), Line(other, "cannot open (No such file or directory)"));
  EXPECT_EQ(LoadAndCapture(Write("good.bmp", SmallBmp())), "");
}

}  // namespace
}  // namespace pelto::test
