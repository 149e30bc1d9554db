// Replays the fuzzers' seeds and every saved input that once crashed or
// leaked through the same checks the fuzz targets apply.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/load_checks.h"

namespace pelto::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = PELTO_FUZZ_DIR;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  // Binary mode and stream-buffer iterators keep each byte, whitespace included; a file that
  // cannot be opened reads as empty.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  return files;
}

TEST(FuzzReplay, SavedRegressionInputsPassEveryCheck) {
  // The directory iterator throws on a missing directory, so this is checked first; an empty one
  // passes.
  ASSERT_TRUE(fs::is_directory(kFuzzDir / "regressions"));
  for (const fs::path& path : FilesUnder(kFuzzDir / "regressions")) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    // Each input goes to both decoders whatever its format, since a clean rejection also passes
    // the checks.
    EXPECT_EQ(CheckBmpDecode(bytes), "");
    EXPECT_EQ(CheckPngDecode(bytes), "");
    EXPECT_EQ(CheckTextureLoad(bytes), "");
  }
}

TEST(FuzzReplay, SeedsAreValidImagesForEachTarget) {
  for (const char* target : {"bmp", "png", "texture"}) {
    const std::vector<fs::path> seeds = FilesUnder(kFuzzDir / "corpus" / target);
    // Without this an empty corpus would pass with nothing checked.
    EXPECT_FALSE(seeds.empty()) << target;
    for (const fs::path& path : seeds) {
      SCOPED_TRACE(path.string());
      const std::vector<std::uint8_t> bytes = ReadFile(path);
      bool loaded = false;
      // A cleanly rejected file also gives an empty violation, so loaded is what shows that the
      // seed was accepted.
      EXPECT_EQ(CheckTextureLoad(bytes, &loaded), "");
      EXPECT_TRUE(loaded);
    }
  }
}

}  // namespace
}  // namespace pelto::fuzz
