// Reads a whole image file into memory, within a size bound.
#ifndef PELTO_PLATFORM_D3DX9_FILE_READER_H_
#define PELTO_PLATFORM_D3DX9_FILE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelto::d3dx {

// Larger than the biggest uncompressed BMP the decoders accept (2^24 pixels
// of 32 bits is 64 MiB), small enough to keep a stray path from filling memory.
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{96} << 20;

enum class ReadFileStatus {
  kOk,
  kUnreadable,  // missing, no permission, a directory or other non-regular file, a symlink loop
  kEmpty,
  kTooLarge,
};

// Fills *contents with the file's bytes; leaves it untouched on failure,
// and then sets *why (when given) to what went wrong, for a user to read:
// "cannot open (No such file or directory)", "refused: the file is empty".
ReadFileStatus ReadWholeFile(const char* path, std::size_t max_bytes,
                             std::vector<std::uint8_t>* contents, std::string* why = nullptr);

}  // namespace pelto::d3dx

#endif  // PELTO_PLATFORM_D3DX9_FILE_READER_H_
