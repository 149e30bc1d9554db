// The device's fixed-function programs over long runs of changing state:
// a steady cycle of states builds each program once and then none per
// frame; a walk through more state combinations than the device holds
// programs for keeps no more than that many, and a program let go of and
// needed again is rebuilt and draws as before.
#include <gtest/gtest.h>

#include <vector>

#include "d3d9/device_factory.h"
#include "tests/support/device_fixture.h"
#include "tests/support/float_bits.h"

namespace pelto::test {
namespace {

// One combination of the states that choose a program.
struct Combination {
  DWORD fog_mode;  // D3DFOG_*; vertex fog unless table_fog
  bool table_fog;
  int lights;       // enabled lights, 0 with lighting off
  int light_types;  // light i's type is D3DLIGHTTYPE(1 + digit i of this in base 3)
  bool textured;
  bool alpha_test;
  D3DMATERIALCOLORSOURCE diffuse_source;
};

class ProgramCacheTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    UsePixelSpace();
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.8f, 0.6f, 0.4f, 0.5f};
    material.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    device_->SetMaterial(&material);
    device_->SetRenderState(D3DRS_AMBIENT, 0xFF202020u);
    device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
    device_->SetRenderState(D3DRS_FOGSTART, FloatBits(0.0f));
    device_->SetRenderState(D3DRS_FOGEND, FloatBits(40.0f));
    device_->SetRenderState(D3DRS_FOGDENSITY, FloatBits(0.05f));
    device_->SetRenderState(D3DRS_ALPHAREF, 0x40);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    texture_ = MakeTexture(2, 2, D3DFMT_A8R8G8B8,
                           [](UINT x, UINT y) { return (x + y) % 2 ? 0xFF40C080u : 0x80FFFFFFu; });
  }

  void TearDown() override {
    device_->SetTexture(0, nullptr);
    if (texture_ != nullptr) texture_->Release();
    DeviceTest::TearDown();
  }

  void Set(const Combination& c) {
    device_->SetRenderState(D3DRS_FOGENABLE, c.fog_mode != D3DFOG_NONE);
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, c.table_fog ? DWORD{D3DFOG_NONE} : c.fog_mode);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, c.table_fog ? c.fog_mode : DWORD{D3DFOG_NONE});
    device_->SetRenderState(D3DRS_LIGHTING, c.lights > 0);
    int types = c.light_types;
    for (int i = 0; i < 8; ++i) {
      D3DLIGHT9 light{};
      light.Type = static_cast<D3DLIGHTTYPE>(1 + types % 3);
      types /= 3;
      light.Diffuse = {0.3f, 0.3f, 0.3f, 1.0f};
      light.Position = {8.0f, 8.0f, -5.0f};
      light.Direction = {0.0f, 0.0f, 1.0f};
      light.Range = 100.0f;
      light.Attenuation0 = 1.0f;
      light.Theta = 0.5f;
      light.Phi = 1.0f;
      light.Falloff = 1.0f;
      device_->SetLight(i, &light);
      device_->LightEnable(i, i < c.lights);
    }
    device_->SetTexture(0, c.textured ? texture_ : nullptr);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, c.alpha_test);
    device_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, c.diffuse_source);
  }

  // Draws each combination as a quad of its own, from left to right, and
  // presents: one frame.
  void DrawFrame(const std::vector<Combination>& combinations) {
    ClearTo(0xFF000000u);
    const float width = static_cast<float>(kSize) / static_cast<float>(combinations.size());
    for (size_t i = 0; i < combinations.size(); ++i) {
      Set(combinations[i]);
      const float x = width * static_cast<float>(i);
      ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, Quad(x, 0, x + width, kSize, 10)), D3D_OK);
    }
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }

  platform::DevicePrograms Programs() { return platform::DeviceProgramCounts(device_); }

  IDirect3DTexture9* texture_ = nullptr;
};

// Fog modes x lights x texture x alpha test x diffuse source: 144 states
// (some of them drawn alike, with one program).
std::vector<Combination> EverydayCombinations() {
  std::vector<Combination> all;
  const struct {
    DWORD mode;
    bool table;
  } fogs[] = {
      {D3DFOG_NONE, false}, {D3DFOG_EXP, false}, {D3DFOG_LINEAR, false}, {D3DFOG_EXP2, true}};
  const struct {
    int count;
    int types;
  } lights[] = {{0, 0}, {1, 0}, {2, 1 + 3 * 0}, {3, 2 + 3 * 1 + 9 * 0}};
  for (const auto& fog : fogs) {
    for (const auto& light : lights) {
      for (bool textured : {false, true}) {
        for (bool alpha_test : {false, true}) {
          for (D3DMATERIALCOLORSOURCE source : {D3DMCS_MATERIAL, D3DMCS_COLOR1, D3DMCS_COLOR2}) {
            if (source == D3DMCS_COLOR2 && light.count != 1) continue;
            all.push_back(
                {fog.mode, fog.table, light.count, light.types, textured, alpha_test, source});
          }
        }
      }
    }
  }
  return all;
}

TEST_F(ProgramCacheTest, ACycleOfStatesBuildsItsProgramsInTheFirstPassAndNoneAfter) {
  const std::vector<Combination> all = EverydayCombinations();
  constexpr size_t kPerFrame = 12;
  // Each frame draws the next 12 states, so 12 frames pass through them all.
  auto frame = [&](int f) {
    std::vector<Combination> some;
    for (size_t i = 0; i < kPerFrame; ++i) some.push_back(all[(f * kPerFrame + i) % all.size()]);
    DrawFrame(some);
  };
  ASSERT_EQ(all.size() % kPerFrame, 0u);
  const int first_pass = static_cast<int>(all.size() / kPerFrame);
  for (int f = 0; f < first_pass; ++f) frame(f);
  const platform::DevicePrograms after_first = Programs();
  // The states do choose programs of their own: many are built, and all of
  // them are still held.
  EXPECT_GE(after_first.built, 32u);
  EXPECT_LE(after_first.built, all.size());
  EXPECT_EQ(after_first.held, after_first.built);
  const std::vector<std::uint8_t> first_frame_seen = ReadAll();

  // 30 more passes, 360 frames.
  for (int f = first_pass; f < first_pass * 31; ++f) {
    frame(f);
    ASSERT_EQ(Programs().built, after_first.built) << "frame " << f << " built a program";
  }
  // The last frame showed the same states as the first pass's last frame,
  // and looks the same.
  EXPECT_EQ(ReadAll(), first_frame_seen);
}

// Lights 1 to 4, each a directional, point or spot light: 120 states, more
// than the device holds programs for.
std::vector<Combination> ManyLightCombinations() {
  std::vector<Combination> all;
  int types_of_count = 3;
  for (int count = 1; count <= 4; ++count, types_of_count *= 3) {
    for (int types = 0; types < types_of_count; ++types) {
      all.push_back({D3DFOG_NONE, false, count, types, false, false, D3DMCS_MATERIAL});
    }
  }
  return all;
}

TEST_F(ProgramCacheTest, AWalkThroughMoreStatesThanHeldStaysBoundedAndRebuildsWhatItNeedsAgain) {
  const std::vector<Combination> all = ManyLightCombinations();
  const size_t limit = Programs().limit;
  ASSERT_GT(limit, 0u);
  ASSERT_GT(all.size(), limit + limit / 2);

  DrawFrame({all[0]});
  const std::vector<std::uint8_t> first_seen = ReadAll();
  const std::uint64_t built_before = Programs().built;
  for (size_t i = 1; i < all.size(); ++i) {
    DrawFrame({all[i]});
    ASSERT_LE(Programs().held, limit) << "state " << i;
  }
  // Each state was new: one program each, and only the last `limit` kept.
  EXPECT_EQ(Programs().built, built_before + all.size() - 1);
  EXPECT_EQ(Programs().held, limit);

  // The first state's program was let go of long ago: it is built again
  // and draws as it did.
  DrawFrame({all[0]});
  EXPECT_EQ(ReadAll(), first_seen);
  EXPECT_EQ(Programs().built, built_before + all.size());

  // A steady cycle of early states, fewer than the limit, four to a frame:
  // its first pass builds them, and then 300 frames build nothing.
  std::vector<Combination> cycle(all.begin() + 1, all.begin() + 1 + (limit - 8));
  size_t next = 0;
  auto frame = [&]() {
    std::vector<Combination> some;
    for (int k = 0; k < 4; ++k) some.push_back(cycle[next++ % cycle.size()]);
    DrawFrame(some);
  };
  const std::uint64_t before_cycle = Programs().built;
  for (size_t f = 0; f < cycle.size() / 4; ++f) frame();
  EXPECT_EQ(Programs().built, before_cycle + cycle.size());
  for (int f = 0; f < 300; ++f) frame();
  EXPECT_EQ(Programs().built, before_cycle + cycle.size());
  EXPECT_LE(Programs().held, limit);
}

}  // namespace
}  // namespace pelto::test
