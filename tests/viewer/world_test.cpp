// The world's first-frame build and every-frame drawing, and the sprites,
// against a recording device.
#include "world/world.h"

#include <d3dx9.h>
#include <gtest/gtest.h>
#include <pelto_crt.h>

#include <cmath>
#include <cstring>

#include "render/device.h"
#include "scene/scene.h"
#include "tests/viewer/support/fake_platform.h"
#include "world/sprites.h"

namespace {

using pelto::test::DeviceCall;
using pelto::test::Fake;

// The generator the world relies on, written out independently.
struct Lcg {
  std::uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fake().Reset();
    g_device = &Fake().device;
    g_scene = new Scene(g_device);
    g_worldPending = true;
    g_mapVertexCount = 0;
    Fake().device.calls.clear();
  }
  void TearDown() override {
    ReleaseWorldTextures();
    delete g_scene;
    g_scene = nullptr;
    g_device = nullptr;
  }
};

TEST_F(WorldTest, FirstCallLoadsSeedsFillsAndBuildsThenDraws) {
  Fake().loadable = {"./tile.bmp", "./chara.png"};
  DrawWorld();

  EXPECT_EQ(Fake().texture_loads, (std::vector<std::string>{"./tile.bmp", "./chara.png"}));
  ASSERT_NE(g_tileTexture, nullptr);
  ASSERT_NE(g_charaTexture, nullptr);
  EXPECT_FALSE(g_worldPending);

  // Seeded with the clock (PELTO_TIME is not set here, so the real one): the
  // cells are the successive rand() % 10 of some seed near now.
  const std::int64_t now = pelto::crt::Time(nullptr);
  bool matched = false;
  for (std::int64_t seed = now - 5; seed <= now && !matched; ++seed) {
    Lcg lcg{static_cast<std::uint32_t>(seed)};
    matched = true;
    for (MapCell cell : g_mapCells) {
      const int r = lcg.Next() % 10;
      const MapCell expected = r < 8 ? 8u : (r == 8 ? 0x10004u : 6u);
      if (cell != expected) {
        matched = false;
        break;
      }
    }
  }
  EXPECT_TRUE(matched);

  int blocks = 0;
  for (MapCell cell : g_mapCells) blocks += cell == 0x10004u;
  EXPECT_EQ(g_mapVertexCount, 1536 + 24 * blocks);

  const auto draws = Fake().device.CallsNamed("DrawPrimitiveUP");
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].args,
            (std::vector<std::uint64_t>{D3DPT_TRIANGLELIST,
                                        static_cast<std::uint64_t>(g_mapVertexCount / 3), 32}));
  EXPECT_EQ(draws[0].pointer, g_mapVertices);
  EXPECT_EQ(draws[1].args, (std::vector<std::uint64_t>{D3DPT_TRIANGLESTRIP, 2, 32}));
  EXPECT_EQ(draws[2].args, (std::vector<std::uint64_t>{D3DPT_TRIANGLESTRIP, 2, 32}));

  // The ground is drawn with the tile atlas and the sprites with the character.
  const auto textures = Fake().device.CallsNamed("SetTexture");
  ASSERT_EQ(textures.size(), 3u);
  EXPECT_EQ(textures[0].pointer, g_tileTexture);
  EXPECT_EQ(textures[1].pointer, g_charaTexture);
  EXPECT_EQ(textures[2].pointer, g_charaTexture);
}

TEST_F(WorldTest, LaterCallsLoadAndBuildNothing) {
  DrawWorld();
  MapCell first[kMapCellCount];
  std::memcpy(first, g_mapCells, sizeof first);
  const std::size_t loads = Fake().texture_loads.size();
  const std::size_t creates = Fake().device.CallsNamed("CreateTexture").size();
  Fake().device.calls.clear();

  DrawWorld();
  EXPECT_EQ(Fake().texture_loads.size(), loads);
  EXPECT_EQ(Fake().device.CallsNamed("CreateTexture").size(), creates);
  EXPECT_EQ(std::memcmp(first, g_mapCells, sizeof first), 0);
  EXPECT_EQ(Fake().device.Names(),
            (std::vector<std::string>{"SetTexture", "SetFVF", "DrawPrimitiveUP", "SetRenderState",
                                      "SetTexture", "SetFVF", "DrawPrimitiveUP", "SetTexture",
                                      "SetFVF", "DrawPrimitiveUP", "SetRenderState"}));
  for (const DeviceCall& call : Fake().device.CallsNamed("SetFVF")) EXPECT_EQ(call.args[0], 0x112u);
}

TEST_F(WorldTest, MissingFilesLeaveNullTexturesAndEveryDrawIsStillMade) {
  DrawWorld();
  EXPECT_EQ(g_tileTexture, nullptr);
  EXPECT_EQ(g_charaTexture, nullptr);
  EXPECT_GE(g_mapVertexCount, 1536);
  EXPECT_EQ(Fake().device.CallsNamed("DrawPrimitiveUP").size(), 3u);
  for (const DeviceCall& call : Fake().device.CallsNamed("SetTexture"))
    EXPECT_EQ(call.pointer, nullptr);
}

TEST_F(WorldTest, SpritesAreBlendedAndDrawnInOrderFacingTheCamera) {
  DrawWorld();
  const auto& calls = Fake().device.calls;
  // Blending goes on right after the ground and off after the second sprite.
  std::vector<std::size_t> blend;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].name == "SetRenderState" && calls[i].args[0] == D3DRS_ALPHABLENDENABLE)
      blend.push_back(i);
  ASSERT_EQ(blend.size(), 2u);
  EXPECT_EQ(calls[blend[0]].args[1], static_cast<std::uint64_t>(TRUE));
  EXPECT_EQ(calls[blend[1]].args[1], static_cast<std::uint64_t>(FALSE));
  EXPECT_EQ(calls[blend[0] - 1].name, "DrawPrimitiveUP");
  EXPECT_EQ(blend[1], calls.size() - 1);

  const auto draws = Fake().device.CallsNamed("DrawPrimitiveUP");
  MapVertex first[4], second[4];
  std::memcpy(first, draws[1].bytes.data(), sizeof first);
  std::memcpy(second, draws[2].bytes.data(), sizeof second);
  // θ = 0: the first sprite stands in the plane x = 0.
  const float expected[4][3] = {{0, 1, 0.5f}, {0, 1, -0.5f}, {0, 0, 0.5f}, {0, 0, -0.5f}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(first[k].position.x, expected[k][0]);
    EXPECT_EQ(first[k].position.y, expected[k][1]);
    EXPECT_EQ(first[k].position.z, expected[k][2]);
    EXPECT_EQ(first[k].normal.z, -1.0f);
    EXPECT_EQ(first[k].tu, uv[k][0]);
    EXPECT_EQ(first[k].tv, uv[k][1]);
    EXPECT_EQ(second[k].position.x, expected[k][0] + 1.0f);
    EXPECT_EQ(second[k].position.z, expected[k][2] + 1.0f);
  }
}

TEST(SpriteTest, QuarterTurnPutsTheSpriteInThePlaneZ0) {
  MapVertex v[4];
  BuildSprite(3.14159265358979 / 2, 0.0f, 0.0f, v);
  EXPECT_FLOAT_EQ(v[0].position.x, -0.5f);
  EXPECT_FLOAT_EQ(v[1].position.x, 0.5f);
  for (const MapVertex& r : v) EXPECT_NEAR(r.position.z, 0.0f, 1e-7f);
  // The top edge runs along (sin θ, 0, -cos θ) with length one.
  BuildSprite(0.7, 1.0f, 1.0f, v);
  const float dx = v[1].position.x - v[0].position.x;
  const float dz = v[1].position.z - v[0].position.z;
  EXPECT_NEAR(dx, std::sin(0.7), 1e-6);
  EXPECT_NEAR(dz, -std::cos(0.7), 1e-6);
}

}  // namespace
