/*
 * Encodes a picture into memory by giving libpng callbacks that append to a local buffer. Errors
 * inside libpng jump back to the setjmp point, where the structures are freed and the recorded
 * message is passed on. The finished buffer is moved out only after the write has ended.
 */
#include "tools/make_assets/png_writer.h"

#include <png.h>

#include <csetjmp>

namespace pelto::assets {
namespace {

// One object serves both callbacks: it is libpng's I/O pointer and its error pointer.
struct WriteState {
  std::vector<std::uint8_t> bytes;
  std::string message;
};

// May run many times per picture, so it appends each piece.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  state->bytes.insert(state->bytes.end(), data, data + length);
}

// Memory output has nothing to flush.
void FlushNothing(png_structp) {}

// libpng requires that an error handler does not return, so the text is copied first and the jump
// comes last.
void RecordError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  state->message = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePngRgba(const RgbaPicture& picture,
                                                       std::string* error) {
  // The row pointers below depend on this exact pixel count. A null error pointer is accepted, and
  // then the empty result alone signals failure.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    if (error != nullptr) *error = "picture has no pixels or a wrong pixel count";
    return std::nullopt;
  }
  WriteState state;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, RecordError, IgnoreWarning);
  if (png == nullptr) {
    if (error != nullptr) *error = "libpng could not create a write structure";
    return std::nullopt;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    if (error != nullptr) *error = "libpng could not create an info structure";
    return std::nullopt;
  }
  // Row pointers are set up before setjmp so nothing set afterwards is needed
  // on the error path.
  std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
  // libpng takes non-const rows. The cast relies on Rgba being four adjacent bytes in r, g, b, a
  // order, which matches the 8-bit RGBA format set below.
  auto* base = reinterpret_cast<png_bytep>(const_cast<Rgba*>(picture.pixels.data()));
  for (int y = 0; y < picture.height; ++y) {
    rows[static_cast<std::size_t>(y)] = base + static_cast<std::size_t>(y) * picture.width * 4;
  }
  // setjmp returns 0 when first called and nonzero after RecordError jumps here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error != nullptr) *error = "libpng failed: " + state.message;
    return std::nullopt;
  }
  png_set_write_fn(png, &state, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::move(state.bytes);
}

}  // namespace pelto::assets
