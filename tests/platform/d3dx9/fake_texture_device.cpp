#include "tests/platform/d3dx9/fake_texture_device.h"

#include <algorithm>
#include <cstring>

namespace pelto::test {

FakeTexture::FakeTexture(FakeTextureDevice* device, UINT width, UINT height, UINT levels,
                         D3DFORMAT format)
    : device_(device), format_(format) {
  for (UINT i = 0; i < levels; ++i) {
    // Four bytes per texel whatever the format says. The device's extra padding makes the pitch
    // differ from width * 4, which exposes code that assumes tightly packed rows.
    const INT pitch = static_cast<INT>(width * 4) + device->pitch_padding;
    levels_.push_back(LevelData{
        width, height, pitch,
        std::vector<std::uint8_t>(static_cast<std::size_t>(pitch) * height, kPaddingByte)});
    // Each side halves on its own and stops at 1, so 8 x 2 is followed by 4 x 1 and 2 x 1.
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
  }
  ++device_->live_textures;
}

// Reads the stored bytes whether or not the level is locked. A bad level throws through at(), but
// x and y are not checked and must lie inside the level.
std::uint32_t FakeTexture::Texel(UINT level, UINT x, UINT y) const {
  const LevelData& l = levels_.at(level);
  std::uint32_t value = 0;
  std::memcpy(&value, l.bytes.data() + static_cast<std::size_t>(y) * l.pitch + x * 4, sizeof value);
  return value;
}

bool FakeTexture::PaddingIntact() const {
  for (const LevelData& l : levels_) {
    for (UINT y = 0; y < l.height; ++y) {
      const std::uint8_t* row = l.bytes.data() + static_cast<std::size_t>(y) * l.pitch;
      // Looks only at the bytes between the last texel and the next row; a changed one means a
      // writer ran past the row's width.
      if (!std::all_of(row + l.width * 4, row + l.pitch,
                       [](std::uint8_t b) { return b == kPaddingByte; })) {
        return false;
      }
    }
  }
  return true;
}

HRESULT FakeTexture::QueryInterface(REFIID, void** ppv) {
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG FakeTexture::AddRef() { return ++references_; }

ULONG FakeTexture::Release() {
  // The count is kept in a local because the object is gone after delete and its member could not
  // be read for the return value.
  const ULONG left = --references_;
  if (left == 0) {
    --device_->live_textures;
    delete this;
  }
  return left;
}

HRESULT FakeTexture::GetDevice(IDirect3DDevice9** ppDevice) {
  *ppDevice = device_;
  return D3D_OK;
}

HRESULT FakeTexture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
  if (Level >= levels_.size() || pDesc == nullptr) {
    return D3DERR_INVALIDCALL;
  }
  *pDesc = D3DSURFACE_DESC{format_,
                           D3DRTYPE_SURFACE,
                           0,
                           D3DPOOL_MANAGED,
                           D3DMULTISAMPLE_NONE,
                           0,
                           levels_[Level].width,
                           levels_[Level].height};
  return D3D_OK;
}

HRESULT FakeTexture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD) {
  // Only whole-level locks are accepted, and one level cannot be locked twice at once. A
  // fail_lock_at_level below zero matches no level, so no failure is forced.
  if (Level >= levels_.size() || pLockedRect == nullptr || pRect != nullptr ||
      levels_[Level].locked || static_cast<int>(Level) == device_->fail_lock_at_level) {
    return D3DERR_INVALIDCALL;
  }
  LevelData& l = levels_[Level];
  l.locked = true;
  // Counts successful locks only, as refused ones have returned already.
  ++l.lock_count;
  pLockedRect->Pitch = l.pitch;
  pLockedRect->pBits = l.bytes.data();
  return D3D_OK;
}

HRESULT FakeTexture::UnlockRect(UINT Level) {
  // An unlock must match an earlier lock of the same level, so an unpaired call is reported as an
  // error.
  if (Level >= levels_.size() || !levels_[Level].locked) {
    return D3DERR_INVALIDCALL;
  }
  levels_[Level].locked = false;
  return D3D_OK;
}

HRESULT FakeTextureDevice::QueryInterface(REFIID, void** ppv) {
  *ppv = nullptr;
  return E_NOINTERFACE;
}

HRESULT FakeTextureDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                         D3DFORMAT Format, D3DPOOL Pool,
                                         IDirect3DTexture9** ppTexture, HANDLE*) {
  // Recorded before any check, so tests also see the calls that fail.
  create_calls.push_back(CreateCall{Width, Height, Levels, Usage, Format, Pool});
  // A failure code preset by the test wins over argument checks, and ppTexture is left unwritten.
  if (FAILED(create_result)) {
    return create_result;
  }
  if (Width == 0 || Height == 0 || ppTexture == nullptr) {
    return D3DERR_INVALIDCALL;
  }
  UINT full_chain = 1;
  // Counts halvings of the longer side down to 1: 8 x 2 gives 8, 4, 2, 1, so four levels.
  for (UINT side = std::max(Width, Height); side > 1; side /= 2) {
    ++full_chain;
  }
  // Zero asks for the full chain, and a larger request is cut to it: 10 levels for 8 x 2 become 4.
  const UINT levels = Levels == 0 ? full_chain : std::min(Levels, full_chain);
  *ppTexture = new FakeTexture(this, Width, Height, levels, Format);
  return D3D_OK;
}

}  // namespace pelto::test
