// Textures: creation checks, the mip chain, locking, reference counts.
#include <vector>

#include "tests/support/device_fixture.h"

namespace pelto::test {
namespace {

using TextureTest = DeviceTest;

// The COM calls return the count after they act, so taking a reference and giving it straight back
// reads the count and leaves it as it was. The pointer must still be alive when passed in.
ULONG RefCount(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST_F(TextureTest, CreationRefusesWhatTheDeviceCannotHold) {
  struct Case {
    UINT width, height, levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
  };
  // Each row departs from a plain 4x4, one-level, managed A8R8G8B8 texture. The render target row
  // changes the pool as well, but a default-pool texture without that usage is created in the
  // locking test, so the pool alone is not what gets refused.
  const Case bad[] = {
      {0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {4, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {16385, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
      {4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},  // a 4x4 chain has 3 levels
      {4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED},
      {4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH},
      {4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
      {4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " levels " << c.levels
                                    << " format " << c.format << " pool " << c.pool);
    // A made-up non-null address, never dereferenced: starting from null, the check below could
    // not tell whether a failed creation cleared the pointer.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(device_->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool,
                                     &texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
  }
  // The other arguments are valid here, so only the missing place for the result can cause the
  // refusal.
  EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr),
            D3DERR_INVALIDCALL);
}

TEST_F(TextureTest, LevelsZeroMakesTheFullChainDescribedLevelByLevel) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      device_->CreateTexture(16, 4, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
      D3D_OK);
  ASSERT_EQ(texture->GetLevelCount(), 5u);
  // Each side halves per level and stops at 1. The height gets there at level 2, but the chain
  // runs on until the width does too: 16, 8, 4, 2, 1 makes five levels.
  const UINT sizes[5][2] = {{16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
  for (UINT level = 0; level < 5; ++level) {
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, sizes[level][0]);
    EXPECT_EQ(desc.Height, sizes[level][1]);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
  }
  D3DSURFACE_DESC desc{};
  // Levels count from 0 to 4, so 5 is the first one past the end.
  EXPECT_EQ(texture->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->GetType(), D3DRTYPE_TEXTURE);
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, LockGivesEachLevelItsPitchAndRectangleAndPairsWithUnlock) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT whole{};
  ASSERT_EQ(texture->LockRect(1, &whole, nullptr, 0), D3D_OK);
  EXPECT_EQ(whole.Pitch, 16);                                               // level 1 is 4 wide
  EXPECT_EQ(texture->LockRect(1, &whole, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
  EXPECT_EQ(texture->UnlockRect(1), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(1), D3DERR_INVALIDCALL);  // not locked

  // Locks the whole of level 0 just to learn where its texels start. After the unlock that address
  // is only compared, never read, and the comparison relies on the next lock giving the same
  // storage.
  ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  // Right and bottom are exclusive, so this covers 3x3 texels, from column 2 and row 3.
  const RECT rect{2, 3, 5, 6};
  D3DLOCKED_RECT part{};
  ASSERT_EQ(texture->LockRect(0, &part, &rect, 0), D3D_OK);
  // The pitch stays that of the full level, 8 texels of 4 bytes, not the 12 bytes that three
  // texels take; a caller steps between rows of the part with it.
  EXPECT_EQ(part.Pitch, 32);
  // Three rows down and two texels in: 96 + 8 = 104 bytes past the level's start.
  EXPECT_EQ(static_cast<char*>(part.pBits) - static_cast<char*>(whole.pBits), 3 * 32 + 2 * 4);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

  // Only the right edge, 9, passes the 8-texel width; the row lies inside.
  const RECT outside{4, 4, 9, 5};
  EXPECT_EQ(texture->LockRect(0, &part, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->LockRect(2, &part, nullptr, 0), D3DERR_INVALIDCALL);  // no such level
  EXPECT_EQ(texture->LockRect(0, nullptr, nullptr, 0), D3DERR_INVALIDCALL);
  texture->Release();

  // Video memory is not for the CPU unless the texture is dynamic.
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
            D3D_OK);
  EXPECT_EQ(texture->LockRect(0, &part, nullptr, 0), D3DERR_INVALIDCALL);
  texture->Release();
}

TEST_F(TextureTest, BindingsDoNotShowInTheCountsAndGetTextureAddsOne) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  EXPECT_EQ(RefCount(texture), 1u);
  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);  // again on the same stage
  ASSERT_EQ(device_->SetTexture(1, texture), D3D_OK);
  EXPECT_EQ(RefCount(texture), 1u);  // the device's bindings are its own business

  IDirect3DBaseTexture9* got = nullptr;
  ASSERT_EQ(device_->GetTexture(0, &got), D3D_OK);
  EXPECT_EQ(got, texture);
  EXPECT_EQ(got->Release(), 1u);  // GetTexture added one

  // Unbinding must not take away the caller's own reference, which the count of 1 below confirms.
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
  ASSERT_EQ(device_->SetTexture(1, nullptr), D3D_OK);
  EXPECT_EQ(RefCount(texture), 1u);
  // An empty stage is a success that writes null. The variable still holds the old address before
  // the call, so a skipped write would show.
  ASSERT_EQ(device_->GetTexture(0, &got), D3D_OK);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, ATextureHoldsItsDeviceUntilItsLastRelease) {
  EXPECT_EQ(RefCount(device_), 1u);
  IDirect3DTexture9* first = nullptr;
  IDirect3DTexture9* second = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &first, nullptr),
            D3D_OK);
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &second, nullptr),
            D3D_OK);
  // One reference is the fixture's and two are the textures'.
  EXPECT_EQ(RefCount(device_), 3u);
  first->AddRef();
  EXPECT_EQ(RefCount(device_), 3u);  // one per texture, not per texture reference
  first->Release();

  IDirect3DDevice9* owner = nullptr;
  ASSERT_EQ(first->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, device_);
  // GetDevice raised the count to 4, and this gives that reference back.
  EXPECT_EQ(owner->Release(), 3u);

  // The caller lets go of the device first: it lives on for its textures.
  ASSERT_EQ(device_->SetTexture(0, first), D3D_OK);
  EXPECT_EQ(device_->Release(), 2u);
  IDirect3DDevice9* device = device_;
  // The fixture's reference was just given up, so its pointer must not be used for another
  // release. The local copy serves only to compare addresses.
  device_ = nullptr;
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(first->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(first->UnlockRect(0), D3D_OK);
  ASSERT_EQ(second->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, device);
  // The two textures alone hold the device now; GetDevice made it 3 for a moment.
  EXPECT_EQ(owner->Release(), 2u);
  EXPECT_EQ(second->Release(), 0u);
  // The bound texture's last release ends the device, which ends the binding.
  EXPECT_EQ(first->Release(), 0u);
}

TEST_F(TextureTest, AReleasedTextureStillBoundIsDrawnAndComesBackThroughGetTexture) {
  UsePixelSpace();
  UseUnlit();
  // The texel's bytes C8, 64 and 32 are the 200, 100 and 50 expected from the drawn pixel.
  IDirect3DTexture9* texture =
      MakeTexture(1, 1, D3DFMT_X8R8G8B8, [](UINT, UINT) { return 0x00C86432u; });
  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
  EXPECT_EQ(texture->Release(), 0u);  // the caller is done with it; the binding is not
  EXPECT_EQ(RefCount(device_), 1u);   // and it no longer holds the device

  ClearTo(0xFF000000);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  EXPECT_TRUE(Near(At(8, 8), 200, 100, 50));

  // The caller's pointer gave up its reference above, so from here the texture is reached through
  // the one GetTexture hands out.
  IDirect3DBaseTexture9* got = nullptr;
  ASSERT_EQ(device_->GetTexture(0, &got), D3D_OK);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(RefCount(device_), 2u);  // a reference again, so it holds the device again
  // The count falls back to zero, yet the texture stays bound, and its hold on the device goes
  // again.
  EXPECT_EQ(got->Release(), 0u);
  EXPECT_EQ(RefCount(device_), 1u);
  // The fixture's release of the device then ends the texture too.
}

TEST_F(TextureTest, QueryInterfaceAnswersTheTexturesInterfacesAndRefusesOthers) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  for (const IID* iid : {&IID_IUnknown, &IID_IDirect3DResource9, &IID_IDirect3DBaseTexture9,
                         &IID_IDirect3DTexture9}) {
    void* out = nullptr;
    ASSERT_EQ(texture->QueryInterface(*iid, &out), S_OK);
    // All four interfaces must answer with the same address, whichever was asked for.
    EXPECT_EQ(out, static_cast<void*>(texture));
    EXPECT_EQ(texture->Release(), 1u);  // the answer carried a reference
  }
  for (const IID* iid : {&IID_IDirect3DDevice9, &IID_IDirect3D9}) {
    // Starts non-null so that the check for null proves the refusal cleared it.
    void* out = texture;
    EXPECT_EQ(texture->QueryInterface(*iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(texture->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, SystemMemoryTexturesAreNotForDrawing) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture, nullptr),
      D3D_OK);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  // Locking works in this pool but binding does not, the reverse of the non-dynamic default-pool
  // texture, which draws but cannot be locked.
  EXPECT_EQ(device_->SetTexture(0, texture), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->Release(), 0u);
}

}  // namespace
}  // namespace pelto::test
