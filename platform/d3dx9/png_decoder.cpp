// PNG decoding through libpng, read from memory. Every colour type and bit
// depth becomes 8-bit B, G, R, A bytes in memory, that is A8R8G8B8 words on
// this little-endian platform.
#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "d3dx9/image.h"

static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as A8R8G8B8 words");

namespace pelto::image {

namespace {

// Ancillary chunks libpng keeps (text, sPLT, unknown), and the most it
// inflates a compressed iCCP, zTXt or iTXt to: together about 32 MiB of chunk
// data. libpng also checks every chunk's length against the second, but when
// reading it only warns (see the budget below).
constexpr png_uint_32 kMaxCachedChunks = 32;
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;
// Everything libpng allocates for one decode, live at once: the 32 MiB of
// chunks above, the buffer a chunk is read into, row buffers (about 256 KiB
// at the widest), gamma tables and zlib's window. Having warned about a chunk
// longer than the limit, libpng allocates and zeroes the length the chunk
// declares before reading any of its data, so without the budget a file of a
// few dozen bytes declaring a 2 GiB tEXt or zTXt chunk takes 2 GiB. An
// allocation beyond the budget fails as if memory had run out, and libpng
// gives up on that chunk or on the file.
constexpr std::size_t kLibpngMemoryBudget = std::size_t{48} << 20;
constexpr double kDisplayGamma = 2.2;

// libpng's allocator for one decode, drawing on kLibpngMemoryBudget. Each
// block starts with its size, so that freeing it gives the budget back.
struct MemoryBudget {
  std::size_t left = kLibpngMemoryBudget;
};
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
  auto* budget = static_cast<MemoryBudget*>(png_get_mem_ptr(png));
  if (size > budget->left) {
    return nullptr;
  }
  auto* block = static_cast<std::byte*>(std::malloc(kBlockHeader + size));
  if (block == nullptr) {
    return nullptr;
  }
  std::memcpy(block, &size, sizeof size);
  budget->left -= size;
  return block + kBlockHeader;
}

void Free(png_structp png, png_voidp ptr) {
  if (ptr == nullptr) {
    return;
  }
  std::byte* block = static_cast<std::byte*>(ptr) - kBlockHeader;
  png_alloc_size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  static_cast<MemoryBudget*>(png_get_mem_ptr(png))->left += size;
  std::free(block);
}

struct MemoryReader {
  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->data.size() - reader->pos < length) {
    png_error(png, "truncated");
  }
  std::copy_n(reader->data.data() + reader->pos, length, out);
  reader->pos += length;
}

// libpng's default handlers print to stderr; loading reports nothing.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Owns libpng's structures for one decode; frees them on every path.
class PngSession {
 public:
  PngSession() {
    png_ = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, &budget_,
                                    Allocate, Free);
    if (png_ != nullptr) {
      info_ = png_create_info_struct(png_);
    }
  }
  ~PngSession() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
  PngSession(const PngSession&) = delete;
  PngSession& operator=(const PngSession&) = delete;

  bool ok() const { return png_ != nullptr && info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  MemoryBudget budget_;  // what libpng may still allocate in this session
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// What the setjmp frame below shares with its caller; kept outside that
// frame so that nothing it changes is lost when libpng jumps back.
struct DecodeState {
  ImageLimits limits;
  MemoryReader reader;
  std::vector<png_bytep> rows;
  Image image;
  DecodeStatus failure = DecodeStatus::kInvalidData;
};

void SetTransforms(png_structp png, png_infop info, int color_type, int bit_depth) {
  const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(png);
  }
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (has_trns) {
    png_set_tRNS_to_alpha(png);
  }
  if (bit_depth == 16) {
    png_set_scale_16(png);
  }
  if ((color_type & PNG_COLOR_MASK_COLOR) == 0) {
    png_set_gray_to_rgb(png);
  }
  // Correct for a 2.2 display only when the file says how it is encoded.
  if (png_get_valid(png, info, PNG_INFO_sRGB) != 0) {
    png_set_gamma(png, kDisplayGamma, PNG_DEFAULT_sRGB);
  } else if (double file_gamma = 0; png_get_gAMA(png, info, &file_gamma) != 0) {
    png_set_gamma(png, kDisplayGamma, file_gamma);
  }
  png_set_bgr(png);
  if ((color_type & PNG_COLOR_MASK_ALPHA) == 0 && !has_trns) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
}

// Returns false on any libpng error (it jumps back here) or bad header.
bool ReadPng(png_structp png, png_infop info, DecodeState* state) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_read_fn(png, &state->reader, ReadFromMemory);
  png_set_user_limits(png, state->limits.max_side, state->limits.max_side);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // A fuzzer cannot keep CRCs and Adler-32 sums right as it mutates, so the
  // fuzz build skips both checks to let mutated headers and data reach the
  // transformations. Never defined in a normal build.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif

  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int color_type = 0;
  png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, nullptr, nullptr, nullptr);
  if (!WithinImageLimits(width, height, state->limits)) {
    state->failure = DecodeStatus::kTooLarge;
    return false;
  }
  state->image.has_alpha =
      (color_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  SetTransforms(png, info, color_type, bit_depth);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4 || png_get_bit_depth(png, info) != 8) {
    return false;
  }

  state->image.width = width;
  state->image.height = height;
  state->image.pixels.resize(std::size_t{width} * height);
  state->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    state->rows[y] =
        reinterpret_cast<png_bytep>(state->image.pixels.data() + std::size_t{y} * width);
  }
  png_read_image(png, state->rows.data());
  // The rest of the file up to IEND must be intact too.
  png_read_end(png, nullptr);
  return true;
}

std::uint32_t ReadBigEndian(std::span<const std::uint8_t> d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
         (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// The size in the IHDR chunk, which must come first, checked before libpng
// starts; libpng's own limits stay as a second guard.
bool HeaderSizeTooLarge(std::span<const std::uint8_t> data, const ImageLimits& limits) {
  constexpr std::uint8_t kIhdr[4] = {'I', 'H', 'D', 'R'};
  if (data.size() < 24 || !std::equal(kIhdr, kIhdr + 4, data.begin() + 12)) {
    return false;  // libpng reports the malformed file
  }
  const std::uint32_t width = ReadBigEndian(data, 16);
  const std::uint32_t height = ReadBigEndian(data, 20);
  return width != 0 && height != 0 && !WithinImageLimits(width, height, limits);
}

}  // namespace

DecodeStatus DecodePng(std::span<const std::uint8_t> data, Image* out, const ImageLimits& limits) {
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) {
    return DecodeStatus::kInvalidData;
  }
  if (HeaderSizeTooLarge(data, limits)) {
    return DecodeStatus::kTooLarge;
  }
  try {
    PngSession session;
    if (!session.ok()) {
      return DecodeStatus::kOutOfMemory;
    }
    DecodeState state;
    state.limits = limits;
    state.reader.data = data;
    if (!ReadPng(session.png(), session.info(), &state)) {
      return state.failure;
    }
    *out = std::move(state.image);
    return DecodeStatus::kOk;
  } catch (const std::bad_alloc&) {
    return DecodeStatus::kOutOfMemory;
  }
}

}  // namespace pelto::image
