// The stencil test of a D24S8 depth buffer, by pixels: each case sets the
// stencil states, draws, and then reads the stored value back by drawing
// white where the stencil EQUALs the value worked out by hand from the
// documented rules: the test passes when (ref & mask) CMP (stored & mask);
// a failing test takes STENCILFAIL, a passing one whose depth test fails
// STENCILZFAIL, else STENCILPASS; INCRSAT/DECRSAT clamp to 0..255,
// INCR/DECR wrap, INVERT flips every bit; only the bits of
// STENCILWRITEMASK change.
#include <string>
#include <vector>

#include "tests/support/device_fixture.h"

namespace pelto::test {
namespace {

class StencilTest : public DeviceTest {
 protected:
  StencilTest() { depth_format_ = D3DFMT_D24S8; }

  void SetUp() override {
    DeviceTest::SetUp();
    UsePixelSpace();
    UseUnlit();
  }

  void ClearStencil(DWORD value, float z = 1.0f) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                             0xFF000000u, z, value),
              D3D_OK);
  }

  void Stencil(DWORD func, DWORD ref, DWORD fail, DWORD zfail, DWORD pass, DWORD mask = 0xFF,
               DWORD write_mask = 0xFF) {
    device_->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device_->SetRenderState(D3DRS_STENCILFUNC, func);
    device_->SetRenderState(D3DRS_STENCILREF, ref);
    device_->SetRenderState(D3DRS_STENCILFAIL, fail);
    device_->SetRenderState(D3DRS_STENCILZFAIL, zfail);
    device_->SetRenderState(D3DRS_STENCILPASS, pass);
    device_->SetRenderState(D3DRS_STENCILMASK, mask);
    device_->SetRenderState(D3DRS_STENCILWRITEMASK, write_mask);
  }

  // Whether the stencil at (x, y) holds `value`: a white quad drawn where
  // it does, over black, with the depth test off and the stencil kept.
  bool StencilHolds(int x, int y, DWORD value) {
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    device_->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    Stencil(D3DCMP_EQUAL, value, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP);
    EXPECT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    return Near(At(x, y), 255, 255, 255);
  }

  // The quad from Quad() wound the other way: counter-clockwise on screen.
  static std::vector<Vertex> CounterClockwise(std::vector<Vertex> quad) {
    std::swap(quad[1], quad[2]);
    std::swap(quad[4], quad[5]);
    return quad;
  }
};

TEST_F(StencilTest, EachOperationStoresItsDocumentedValueIncludingAtTheEnds) {
  struct Case {
    const char* name;
    DWORD op;
    DWORD stored;
    DWORD expected;
  };
  constexpr DWORD kRef = 9;
  const Case cases[] = {
      {"KEEP", D3DSTENCILOP_KEEP, 5, 5},
      {"ZERO", D3DSTENCILOP_ZERO, 5, 0},
      {"REPLACE", D3DSTENCILOP_REPLACE, 5, kRef},
      {"INCRSAT", D3DSTENCILOP_INCRSAT, 5, 6},
      {"INCRSAT at 255", D3DSTENCILOP_INCRSAT, 255, 255},
      {"DECRSAT", D3DSTENCILOP_DECRSAT, 5, 4},
      {"DECRSAT at 0", D3DSTENCILOP_DECRSAT, 0, 0},
      {"INVERT", D3DSTENCILOP_INVERT, 5, 250},
      {"INCR", D3DSTENCILOP_INCR, 5, 6},
      {"INCR wraps at 255", D3DSTENCILOP_INCR, 255, 0},
      {"DECR", D3DSTENCILOP_DECR, 5, 4},
      {"DECR wraps at 0", D3DSTENCILOP_DECR, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearStencil(c.stored);
    Stencil(D3DCMP_ALWAYS, kRef, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, c.op);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 8, 16, 10)), D3D_OK);
    EXPECT_TRUE(StencilHolds(4, 8, c.expected));
    EXPECT_TRUE(StencilHolds(12, 8, c.stored)) << "outside the quad the stencil is untouched";
  }
}

TEST_F(StencilTest, FailZFailAndPassEachTakeTheirOwnOperation) {
  struct Case {
    const char* name;
    DWORD func;
    float clear_z;  // the quad lies at depth 0.1
    DWORD expected;
  };
  // Stored 5; fail zeroes, zfail replaces with the reference 9, pass increments.
  const Case cases[] = {
      {"stencil fails", D3DCMP_NEVER, 1.0f, 0},
      {"stencil fails whatever the depth", D3DCMP_NEVER, 0.05f, 0},
      {"stencil passes, depth fails", D3DCMP_ALWAYS, 0.05f, 9},
      {"both pass", D3DCMP_ALWAYS, 1.0f, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearStencil(5, c.clear_z);
    Stencil(c.func, 9, D3DSTENCILOP_ZERO, D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCR);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
    EXPECT_TRUE(StencilHolds(8, 8, c.expected));
  }
}

TEST_F(StencilTest, EveryFunctionComparesTheReferenceWithTheStoredValue) {
  // Stored 5 against references 4, 5 and 6: whether "ref CMP stored" holds.
  struct Case {
    const char* name;
    DWORD func;
    bool below, equal, above;
  };
  const Case cases[] = {
      {"NEVER", D3DCMP_NEVER, false, false, false},
      {"LESS", D3DCMP_LESS, true, false, false},
      {"EQUAL", D3DCMP_EQUAL, false, true, false},
      {"LESSEQUAL", D3DCMP_LESSEQUAL, true, true, false},
      {"GREATER", D3DCMP_GREATER, false, false, true},
      {"NOTEQUAL", D3DCMP_NOTEQUAL, true, false, true},
      {"GREATEREQUAL", D3DCMP_GREATEREQUAL, false, true, true},
      {"ALWAYS", D3DCMP_ALWAYS, true, true, true},
  };
  for (const Case& c : cases) {
    const bool passes[] = {c.below, c.equal, c.above};
    for (DWORD i = 0; i < 3; ++i) {
      const DWORD ref = 4 + i;
      SCOPED_TRACE(std::string(c.name) + " with reference " + std::to_string(ref));
      ClearStencil(5);
      Stencil(c.func, ref, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO);
      ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
      EXPECT_TRUE(StencilHolds(8, 8, passes[i] ? 0 : 5));
    }
  }
}

TEST_F(StencilTest, TheMaskLimitsTheComparisonAndTheWriteMaskTheChange) {
  // 0x35 & 0x0F == 0x05 & 0x0F: equal under the mask, not without it.
  ClearStencil(0x35);
  Stencil(D3DCMP_EQUAL, 0x05, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO, 0x0F);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  EXPECT_TRUE(StencilHolds(8, 8, 0));
  ClearStencil(0x35);
  Stencil(D3DCMP_EQUAL, 0x05, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO, 0xFF);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  EXPECT_TRUE(StencilHolds(8, 8, 0x35));

  // Replacing 0x30 with 0xFF through write mask 0x0F changes the low four bits only.
  ClearStencil(0x30);
  Stencil(D3DCMP_ALWAYS, 0xFF, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, D3DSTENCILOP_REPLACE, 0xFF,
          0x0F);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  EXPECT_TRUE(StencilHolds(8, 8, 0x3F));
}

TEST_F(StencilTest, TwoSidedModeGivesCounterClockwiseTrianglesTheirOwnFunctionAndOperations) {
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  const std::vector<Vertex> left = Quad(0, 0, 8, 16, 10);                      // clockwise
  const std::vector<Vertex> right = CounterClockwise(Quad(8, 0, 16, 16, 10));  // counter-clockwise
  auto draw_both = [&](BOOL two_sided) {
    ClearStencil(5);
    Stencil(D3DCMP_ALWAYS, 9, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, D3DSTENCILOP_REPLACE);
    device_->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, two_sided);
    device_->SetRenderState(D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS);
    device_->SetRenderState(D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_ZERO);
    device_->SetRenderState(D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_ZERO);
    device_->SetRenderState(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_DECR);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, left), D3D_OK);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, right), D3D_OK);
  };
  draw_both(TRUE);
  EXPECT_TRUE(StencilHolds(4, 8, 9)) << "clockwise: STENCILPASS";
  EXPECT_TRUE(StencilHolds(12, 8, 4)) << "counter-clockwise: CCW_STENCILPASS";
  draw_both(FALSE);
  EXPECT_TRUE(StencilHolds(4, 8, 9));
  EXPECT_TRUE(StencilHolds(12, 8, 9)) << "one-sided, both windings take STENCILPASS";

  // The counter-clockwise function is its own too: NEVER fails there only.
  ClearStencil(5);
  Stencil(D3DCMP_ALWAYS, 9, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, D3DSTENCILOP_REPLACE);
  device_->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, TRUE);
  device_->SetRenderState(D3DRS_CCW_STENCILFUNC, D3DCMP_NEVER);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, left), D3D_OK);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, right), D3D_OK);
  EXPECT_TRUE(StencilHolds(4, 8, 9));
  EXPECT_TRUE(StencilHolds(12, 8, 0)) << "CCW_STENCILFAIL";
}

TEST_F(StencilTest, ClearSetsTheStencilInsideItsRectanglesWhateverTheWriteMask) {
  ClearStencil(0);
  device_->SetRenderState(D3DRS_STENCILWRITEMASK, 0x01);
  const D3DRECT rect{0, 0, 8, 16};
  ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_STENCIL, 0, 1.0f, 0x1C7), D3D_OK);
  EXPECT_TRUE(StencilHolds(4, 8, 0xC7)) << "the value's low eight bits, all written";
  EXPECT_TRUE(StencilHolds(12, 8, 0));
}

TEST_F(StencilTest, WithTheTestOffTheStencilIsNeitherTestedNorWritten) {
  ClearStencil(5);
  Stencil(D3DCMP_NEVER, 9, D3DSTENCILOP_ZERO, D3DSTENCILOP_ZERO, D3DSTENCILOP_ZERO);
  device_->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(0, 0, 16, 16, 10)), D3D_OK);
  EXPECT_TRUE(Near(At(8, 8), 255, 255, 255)) << "drawn despite NEVER";
  EXPECT_TRUE(StencilHolds(8, 8, 5));
}

TEST(StencilFormatTest, OnlyADepthBufferWithStencilBitsClearsItsStencil) {
  for (const D3DFORMAT format : {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8}) {
    SCOPED_TRACE(format);
    IDirect3DDevice9* device = nullptr;
    CreateHeadlessDevice(4, 4, &device, D3DFMT_UNKNOWN, nullptr, format);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 1),
              format == D3DFMT_D24S8 ? D3D_OK : D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Release(), 0u);
  }
}

}  // namespace
}  // namespace pelto::test
