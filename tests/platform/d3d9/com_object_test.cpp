// The shared COM reference counting, on a stand-in object that logs its
// hooks: what the device, Direct3D and textures build on.
#include <d3d9.h>
#include <gtest/gtest.h>
#include <pelto_com.h>

#include <string>

#include "tests/support/unasked_direct3d9.h"

namespace pelto {
namespace {

// Each hook appends a word to a log string, so a single comparison shows which hooks ran and in
// what order. The string belongs to the test and not to the object, because it has to be read
// after the object has deleted itself. The tests then drive the count through AddRef, Release and
// QueryInterface and compare the returned counts with the log.
struct Log {
  std::string events;
};

// Deleted at the last Release, or (kLivesOn) left alive at 0, as a texture
// the device still binds is.
template <bool kLivesOn>
class Counted final : public ComObject<Counted<kLivesOn>, test::UnaskedDirect3D9> {
  using Base = ComObject<Counted<kLivesOn>, test::UnaskedDirect3D9>;

 public:
  explicit Counted(Log* log) : log_(log) {}
  ~Counted() { log_->events += "deleted "; }
  HRESULT QueryInterface(REFIID riid, void** object) override {
    return this->QueryAmong(riid, object, {&IID_IDirect3D9});
  }
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                       IDirect3DDevice9**) override {
    return D3DERR_INVALIDCALL;
  }
  using Base::ref_count;

 private:
  friend Base;
  void Revived() { log_->events += "revived "; }
  // Logs before calling the base, whose LastReleased deletes the object and log_ with it. With
  // kLivesOn nothing follows, which is what lets a test keep the object on the stack.
  void LastReleased() {
    log_->events += "last ";
    if constexpr (!kLivesOn) Base::LastReleased();
  }

  Log* log_;
};

TEST(ComObjectTest, CountsFromOneAndDeletesAtTheLastRelease) {
  Log log;
  auto* object = new Counted<false>(&log);
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(log.events, "");
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(log.events, "last deleted ");
}

TEST(ComObjectTest, AnObjectLivingOnAtZeroIsRevivedAndNotReleasedBelowZero) {
  Log log;
  Counted<true> object(&log);
  EXPECT_EQ(object.Release(), 0u);
  EXPECT_EQ(object.Release(), 0u);  // once too often: nothing happens
  EXPECT_EQ(log.events, "last ");
  EXPECT_EQ(object.AddRef(), 1u);
  EXPECT_EQ(object.AddRef(), 2u);
  EXPECT_EQ(log.events, "last revived ");
  EXPECT_EQ(object.ref_count(), 2u);
  // The two references go back, from 2 to 0, before the object leaves scope.
  object.Release();
  object.Release();
}

TEST(ComObjectTest, QueryInterfaceAddsAReferenceForKnownInterfacesOnly) {
  Log log;
  Counted<true> object(&log);
  // Starts non-null so that the nullptr check shows the failed query cleared it.
  void* out = &log;
  EXPECT_EQ(object.QueryInterface(IID_IDirect3DDevice9, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(object.QueryInterface(IID_IDirect3D9, nullptr), E_POINTER);
  EXPECT_EQ(object.ref_count(), 1u);
  for (const IID* iid : {&IID_IUnknown, &IID_IDirect3D9}) {
    ASSERT_EQ(object.QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<IDirect3D9*>(&object));
    // A result of 1 means the query added exactly one reference: 1 to 2, and back.
    EXPECT_EQ(object.Release(), 1u);
  }
  object.Release();
}

}  // namespace
}  // namespace pelto
