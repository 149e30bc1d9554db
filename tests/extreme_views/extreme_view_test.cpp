// Degenerate and extreme views on the real headless device, in-process: the
// camera is not clamped, so each case draws a frame with its values, then a
// frame with the start-up values again, which must equal, byte for byte, the
// frame drawn before the extreme one.
#include <d3dx9.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame.h"
#include "d3d9/device_factory.h"
#include "render/device.h"
#include "scene/scene.h"
#include "tests/support/test_window.h"

namespace {

namespace fs = std::filesystem;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Frame {
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
};

Frame DrawAndRead() {
  RenderFrame();
  Frame frame;
  EXPECT_TRUE(
      pelto::platform::ReadBackBufferRgb(g_device, &frame.rgb, &frame.width, &frame.height));
  return frame;
}

D3DMATRIX Filled(float value) {
  D3DMATRIX m;
  for (auto& row : m.m)
    for (float& entry : row) entry = value;
  return m;
}

void SetView(const D3DMATRIX& m) { g_device->SetTransform(D3DTS_VIEW, &m); }
void SetProjection(const D3DMATRIX& m) { g_device->SetTransform(D3DTS_PROJECTION, &m); }

OrbitCamera& Camera() { return *g_scene->m_camera; }

struct ExtremeView {
  std::string name;
  std::function<void()> apply;
};
// For GoogleTest's messages: the name, not the object's bytes.
void PrintTo(const ExtremeView& view, std::ostream* os) { *os << view.name; }

std::vector<ExtremeView> Cases() {
  const auto camera = [](float angle, float height, float distance) {
    return [=] {
      Camera().SetAngle(angle);
      Camera().SetHeight(height);
      Camera().SetDistance(distance);
    };
  };
  return {
      {"DistanceZero", camera(0, 3, 0)},
      {"EyeOnTarget", camera(0, 0, 0)},
      {"Angle1e6", camera(1e6f, 3, -7.5f)},
      {"Angle1e30", camera(1e30f, 3, -7.5f)},
      {"AngleMinus1e30", camera(-1e30f, 3, -7.5f)},
      {"DistancePlus1e30", camera(0, 3, 1e30f)},
      {"DistanceMinus1e30", camera(0, 3, -1e30f)},
      {"HeightPlus1e30", camera(0, 1e30f, -7.5f)},
      {"HeightMinus1e30", camera(0, -1e30f, -7.5f)},
      {"AllThreeHuge", camera(1e30f, 1e30f, 1e30f)},
      {"AngleNaN", camera(kNaN, 3, -7.5f)},
      {"DistanceInfinite", camera(0, 3, -kInf)},
      {"ViewNaN", [] { SetView(Filled(kNaN)); }},
      {"ViewInfinite", [] { SetView(Filled(kInf)); }},
      {"ViewZero", [] { SetView(Filled(0)); }},
      {"ProjectionNaN", [] { SetProjection(Filled(kNaN)); }},
      {"ProjectionInfinite", [] { SetProjection(Filled(-kInf)); }},
      {"ProjectionOneNaNEntry",
       [] {
         D3DMATRIX p = g_scene->m_projection->m_matrices[0];
         p._34 = kNaN;
         SetProjection(p);
       }},
      {"ProjectionZero", [] { SetProjection(Filled(0)); }},
      {"ViewAndProjectionNaN",
       [] {
         SetView(Filled(kNaN));
         SetProjection(Filled(kNaN));
       }},
  };
}

// One device for the whole process: the viewer builds its world and loads its
// textures on the first frame of the process only.
class HeadlessViewer : public ::testing::Environment {
 public:
  void SetUp() override {
    old_dir_ = fs::current_path();
    run_dir_ = fs::temp_directory_path() / ("pelto-extreme-" + std::to_string(getpid()));
    fs::create_directories(run_dir_);
    for (const char* asset : {"tile.bmp", "chara.png"})
      fs::copy_file(fs::path(PELTO_ASSETS_DIR) / asset, run_dir_ / asset,
                    fs::copy_options::overwrite_existing);
    fs::current_path(run_dir_);

    window_ = pelto::test::OpenTestWindow("PeltoExtremeViewTest");
    ready = window_ != nullptr && SetupDevice(window_);
    if (ready) {
      DrawAndRead();  // builds the world
      reference = DrawAndRead();
    }
  }
  void TearDown() override {
    TeardownDevice();
    if (window_ != nullptr) DestroyWindow(window_);
    fs::current_path(old_dir_);
    fs::remove_all(run_dir_);
  }

  static inline bool ready = false;
  static inline Frame reference;

 private:
  fs::path old_dir_;
  fs::path run_dir_;
  HWND window_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kViewer =
    ::testing::AddGlobalTestEnvironment(new HeadlessViewer);

const Frame& Reference() { return HeadlessViewer::reference; }

// The start-up view: the camera's initial values and projection entry 0.
void RestoreSaneView() {
  Camera().SetAngle(0);
  Camera().SetHeight(3);
  Camera().SetDistance(-7.5f);
  SetProjection(g_scene->m_projection->m_matrices[0]);
}

class ExtremeViewTest : public ::testing::TestWithParam<ExtremeView> {};

TEST_P(ExtremeViewTest, DrawsAndThenDrawsTheSaneFrameAgain) {
  ASSERT_TRUE(HeadlessViewer::ready) << "no headless device";
  ASSERT_EQ(Reference().width, 624);
  ASSERT_EQ(Reference().height, 441);

  GetParam().apply();
  const Frame extreme = DrawAndRead();
  EXPECT_EQ(extreme.width, 624);
  EXPECT_EQ(extreme.height, 441);

  RestoreSaneView();
  const Frame after = DrawAndRead();
  ASSERT_EQ(after.rgb.size(), Reference().rgb.size());
  EXPECT_TRUE(after.rgb == Reference().rgb) << "the sane frame differs after " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Views, ExtremeViewTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ExtremeView>& param_info) {
                           return param_info.param.name;
                         });

// The reference is a real picture of the world, so equal frames mean
// something: the ground and the sprites cover much of it, and an extreme view
// changes it.
TEST(ExtremeViewReferenceTest, ShowsTheWorldAndExtremeViewsChangeIt) {
  ASSERT_TRUE(HeadlessViewer::ready);
  std::size_t lit = 0;
  for (std::size_t i = 0; i < Reference().rgb.size(); i += 3)
    lit += Reference().rgb[i] + Reference().rgb[i + 1] + Reference().rgb[i + 2] > 0;
  EXPECT_GT(lit, Reference().rgb.size() / 3 / 3);

  Camera().SetDistance(0);
  Camera().SetHeight(0);
  const Frame on_target = DrawAndRead();
  EXPECT_FALSE(on_target.rgb == Reference().rgb);
  Camera().SetHeight(1e30f);
  const Frame far_above = DrawAndRead();
  EXPECT_FALSE(far_above.rgb == Reference().rgb);
  RestoreSaneView();
  EXPECT_TRUE(DrawAndRead().rgb == Reference().rgb);
}

}  // namespace
