// D3DXCreateTextureFromFileA and D3DXCreateTextureFromFileInMemory: decode a
// BMP or PNG, scale it to power-of-two sides, and fill a managed texture with
// a full mip chain through the device's own CreateTexture and LockRect.
#include <d3dx9.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "d3dx9/file_reader.h"
#include "d3dx9/load_warning.h"
#include "d3dx9/image.h"
#include "d3dx9/texture_levels.h"
#include "text/decimal_text.h"

namespace pelto::d3dx {

namespace {

// Releases the texture unless ownership has been handed on.
class TextureHolder {
 public:
  ~TextureHolder() {
    if (texture_ != nullptr) {
      texture_->Release();
    }
  }
  IDirect3DTexture9** out() { return &texture_; }
  IDirect3DTexture9* get() const { return texture_; }
  IDirect3DTexture9* release() { return std::exchange(texture_, nullptr); }

 private:
  IDirect3DTexture9* texture_ = nullptr;
};

HRESULT ToResult(image::DecodeStatus status) {
  switch (status) {
    case image::DecodeStatus::kOk:
      return D3D_OK;
    case image::DecodeStatus::kOutOfMemory:
      return E_OUTOFMEMORY;
    case image::DecodeStatus::kTooLarge:
      return D3DERR_NOTAVAILABLE;
    case image::DecodeStatus::kUnknownFormat:
    case image::DecodeStatus::kInvalidData:
      break;
  }
  return D3DXERR_INVALIDDATA;
}

HRESULT WriteLevel(IDirect3DTexture9* texture, UINT index, D3DFORMAT format,
                   const PixelLevel& level) {
  D3DSURFACE_DESC desc{};
  HRESULT hr = texture->GetLevelDesc(index, &desc);
  if (FAILED(hr)) {
    return hr;
  }
  if (desc.Width != level.width || desc.Height != level.height || desc.Format != format) {
    return D3DERR_NOTAVAILABLE;
  }
  D3DLOCKED_RECT locked{};
  hr = texture->LockRect(index, &locked, nullptr, 0);
  if (FAILED(hr)) {
    return hr;
  }
  const std::size_t row_bytes = std::size_t{level.width} * 4;
  if (locked.pBits == nullptr || locked.Pitch < 0 ||
      static_cast<std::size_t>(locked.Pitch) < row_bytes) {
    texture->UnlockRect(index);
    return D3DERR_INVALIDCALL;
  }
  auto* dst = static_cast<std::uint8_t*>(locked.pBits);
  for (std::uint32_t y = 0; y < level.height; ++y) {
    std::memcpy(dst + std::size_t{y} * static_cast<std::size_t>(locked.Pitch),
                level.texels.data() + std::size_t{y} * level.width, row_bytes);
  }
  return texture->UnlockRect(index);
}

HRESULT CreateFromImage(IDirect3DDevice9* device, image::Image image, IDirect3DTexture9** result) {
  const std::uint32_t width = RoundUpToPowerOfTwo(image.width);
  const std::uint32_t height = RoundUpToPowerOfTwo(image.height);
  // Decoders give opaque alpha to images without it, so both formats take
  // the same texels.
  const D3DFORMAT format = image.has_alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  const std::uint32_t level_count = FullMipLevelCount(width, height);

  PixelLevel level = ScaleToSize(image, width, height);
  image = image::Image{};  // the decoded pixels are no longer needed

  TextureHolder texture;
  HRESULT hr =
      device->CreateTexture(width, height, 0, 0, format, D3DPOOL_MANAGED, texture.out(), nullptr);
  if (FAILED(hr)) {
    return hr;
  }
  if (texture.get() == nullptr) {
    return E_FAIL;
  }
  if (texture.get()->GetLevelCount() != level_count) {
    return D3DERR_NOTAVAILABLE;
  }
  for (std::uint32_t index = 0; index < level_count; ++index) {
    if (index > 0) {
      level = HalveLevel(level);
    }
    hr = WriteLevel(texture.get(), index, format, level);
    if (FAILED(hr)) {
      return hr;
    }
  }
  *result = texture.release();
  return D3D_OK;
}

// The texture for a decoded image, or the decoder's failure.
HRESULT CreateFromDecoded(IDirect3DDevice9* device, image::DecodeStatus status, image::Image image,
                          IDirect3DTexture9** result) {
  if (status != image::DecodeStatus::kOk) {
    return ToResult(status);
  }
  return CreateFromImage(device, std::move(image), result);
}

// Why a decode failed, for the loader's warning.
std::string DecodeFailure(image::DecodeStatus status) {
  switch (status) {
    case image::DecodeStatus::kOk:
      break;
    case image::DecodeStatus::kUnknownFormat:
      return "refused: neither a BMP nor a PNG file";
    case image::DecodeStatus::kInvalidData:
      return "refused: corrupt, truncated or unsupported image data";
    case image::DecodeStatus::kTooLarge:
      return "refused: the image is larger than " + pelto::platform::DecimalText(image::kMaxSide) +
             " pixels a side or " + pelto::platform::DecimalText(image::kMaxPixels) +
             " pixels in all";
    case image::DecodeStatus::kOutOfMemory:
      return "out of memory while decoding";
  }
  return "cannot decode";
}

std::string DeviceFailure(HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned int>(hr));
  return std::string("the device could not make the texture (HRESULT ") + code + ")";
}

HRESULT CreateFromFile(IDirect3DDevice9* device, const char* path, IDirect3DTexture9** result) {
  std::vector<std::uint8_t> contents;
  std::string why;
  const ReadFileStatus read = ReadWholeFile(path, kMaxImageFileBytes, &contents, &why);
  if (read != ReadFileStatus::kOk) {
    WarnImageNotLoaded(path,
                       read == ReadFileStatus::kUnreadable ? why + WhereLookedFor(path) : why);
  }
  switch (read) {
    case ReadFileStatus::kOk:
      break;
    case ReadFileStatus::kUnreadable:
      return E_FAIL;
    case ReadFileStatus::kEmpty:
      return D3DXERR_INVALIDDATA;
    case ReadFileStatus::kTooLarge:
      return D3DERR_NOTAVAILABLE;
  }
  image::Image image;
  const image::DecodeStatus status = image::DecodeImage(contents, &image);
  contents = {};  // free the file's bytes before the texture's are made
  if (status != image::DecodeStatus::kOk) {
    WarnImageNotLoaded(path, DecodeFailure(status));
    return ToResult(status);
  }
  const HRESULT hr = CreateFromImage(device, std::move(image), result);
  if (FAILED(hr)) {
    WarnImageNotLoaded(path, DeviceFailure(hr));
  }
  return hr;
}

}  // namespace

}  // namespace pelto::d3dx

HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData,
                                                 UINT SrcDataSize, LPDIRECT3DTEXTURE9* ppTexture) {
  if (pDevice == nullptr || pSrcData == nullptr || ppTexture == nullptr) {
    return D3DERR_INVALIDCALL;
  }
  try {
    const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(pSrcData),
                                             SrcDataSize);
    pelto::image::Image image;
    const pelto::image::DecodeStatus status = pelto::image::DecodeImage(data, &image);
    return pelto::d3dx::CreateFromDecoded(pDevice, status, std::move(image), ppTexture);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile,
                                          LPDIRECT3DTEXTURE9* ppTexture) {
  if (pDevice == nullptr || pSrcFile == nullptr || ppTexture == nullptr) {
    return D3DERR_INVALIDCALL;
  }
  try {
    return pelto::d3dx::CreateFromFile(pDevice, pSrcFile, ppTexture);
  } catch (const std::bad_alloc&) {
    pelto::d3dx::WarnImageNotLoaded(pSrcFile, "out of memory");
    return E_OUTOFMEMORY;
  }
}
