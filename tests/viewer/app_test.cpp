// The application shell: the message loop's contract, the window procedure,
// device setup and teardown, and the frame's order, with a scripted platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/app_base.h"
#include "app/frame.h"
#include "app/viewer_app.h"
#include "app/window_proc.h"
#include "render/device.h"
#include "scene/scene.h"
#include "tests/viewer/support/fake_platform.h"
#include "world/world.h"

namespace {

using pelto::test::Fake;

// Counts the virtual calls the loop makes and scripts what each frame does.
class CountingApp : public AppBase {
 public:
  // What Init reports to the loop; false must lead straight to Cleanup with no frame in between.
  bool init_result = true;
  int inits = 0, cleanups = 0, frames = 0;
  std::vector<std::string> order;  // "Init", "Frame", "Cleanup", "msg <id>"
  // Called with the number of the current frame, counted from 1, so a test can post messages at an
  // exact point of the loop.
  std::function<void(int)> on_frame;

  bool Init() override {
    ++inits;
    order.push_back("Init");
    return init_result;
  }
  void Cleanup() override {
    ++cleanups;
    order.push_back("Cleanup");
  }
  void Frame() override {
    ++frames;
    order.push_back("Frame");
    // The counter is raised before the call, so the first frame passes 1. An empty function is
    // skipped because calling it would throw.
    if (on_frame) on_frame(frames);
  }
};

LRESULT CALLBACK RecordingProc(HWND, UINT msg, WPARAM, LPARAM);
// A window procedure is a plain function with no object attached, so it reaches the application
// under test through this pointer, which must be set before a message is dispatched.
CountingApp* g_app = nullptr;
LRESULT CALLBACK RecordingProc(HWND, UINT msg, WPARAM, LPARAM) {
  // Messages go into the same list as the virtual calls, so one comparison checks how they
  // interleave. WM_USER is 1024, so WM_USER + 1 is recorded as "msg 1025".
  g_app->order.push_back("msg " + std::to_string(msg));
  return 0;
}

class LoopTest : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture, so g_app has to be pointed at the new app every time;
  // otherwise it would keep the address of a destroyed one.
  void SetUp() override {
    Fake().Reset();
    Fake().window_proc = RecordingProc;
    g_app = &app;
  }
  CountingApp app;
};

TEST_F(LoopTest, OneMessagePerPassAndFramesOnlyOnAnEmptyQueue) {
  // The queue starts empty, so the first pass draws. Frame 1 leaves two messages, which take the
  // next two passes, and only then is the queue empty again for frame 2.
  app.on_frame = [](int frame) {
    if (frame == 1) {
      PostMessageA(nullptr, WM_USER + 1, 0, 0);
      PostMessageA(nullptr, WM_USER + 2, 0, 0);
    } else if (frame == 2) {
      PostQuitMessage(0);  // from anywhere: ends the loop once the queue is empty
      // A quit request is reported only after the posted messages have been taken, so this one,
      // though posted later, still appears as "msg 1027" before Cleanup.
      PostMessageA(nullptr, WM_USER + 3, 0, 0);
    }
  };
  EXPECT_EQ(app.Run(0, 0), 0);
  EXPECT_EQ(app.order, (std::vector<std::string>{"Init", "Frame", "msg 1025", "msg 1026", "Frame",
                                                 "msg 1027", "Cleanup"}));
  // Every message was peeked without removal first, then taken with GetMessageA.
  const auto& log = Fake().log;
  // The run takes six passes: frame, message, message, frame, message, quit. Each peeks once, and
  // four of them go on to take a message.
  const auto peeks = std::count(log.begin(), log.end(), "PeekMessageA");
  const auto gets = std::count(log.begin(), log.end(), "GetMessageA");
  EXPECT_EQ(gets, 4);          // three messages and the quit
  EXPECT_EQ(peeks, gets + 2);  // plus the two passes that drew a frame
}

TEST_F(LoopTest, FailedInitGoesStraightToCleanupWithoutAFrame) {
  app.init_result = false;
  // The waiting message shows that the loop is not entered: otherwise "msg 1024" would stand
  // between Init and Cleanup.
  PostMessageA(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(app.Run(0, 0), 1);
  EXPECT_EQ(app.order, (std::vector<std::string>{"Init", "Cleanup"}));
}

TEST(WindowProcTest, EscapePostsDestroyAndStillReachesTheDefaultProcedure) {
  Fake().Reset();
  HWND hwnd = Fake().window;
  EXPECT_EQ(WindowProc(hwnd, WM_KEYDOWN, VK_ESCAPE, 0), 0);
  // Nothing dispatches messages in this test, so the posted one stays in the queue where it can be
  // examined.
  ASSERT_EQ(Fake().queue.size(), 1u);
  EXPECT_EQ(Fake().queue.front().message, static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(Fake().queue.front().hwnd, hwnd);
  ASSERT_EQ(Fake().default_handled.size(), 1u);
  EXPECT_EQ(Fake().default_handled[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_FALSE(Fake().quit_posted);  // the window is not destroyed by the key itself

  // Other keys only reach the default procedure.
  WindowProc(hwnd, WM_KEYDOWN, 'A', 0);
  // Both counts are cumulative: the queue still holds only the message from Escape, while the
  // default procedure has now seen two keys.
  EXPECT_EQ(Fake().queue.size(), 1u);
  EXPECT_EQ(Fake().default_handled.size(), 2u);

  // WM_DESTROY posts the quit message and bypasses the default procedure.
  EXPECT_EQ(WindowProc(hwnd, WM_DESTROY, 0, 0), 0);
  EXPECT_TRUE(Fake().quit_posted);
  EXPECT_EQ(Fake().default_handled.size(), 2u);
}

// --- Device setup and teardown --------------------------------------------------

class DeviceLifecycleTest : public ::testing::Test {
 protected:
  // The flag is global and a frame drawn by an earlier test clears it, so it is raised again to
  // make the next drawing frame build the world.
  void SetUp() override {
    Fake().Reset();
    g_worldPending = true;
  }
  // This also runs after tests that have already torn the device down, so TeardownDevice has to
  // accept a second call.
  void TearDown() override { TeardownDevice(); }
};

TEST_F(DeviceLifecycleTest, SetupSendsTheFixedStateAndMaterialThenTheScene) {
  ASSERT_TRUE(SetupDevice(Fake().window));
  EXPECT_EQ(Fake().d3d_log, (std::vector<std::string>{"Direct3DCreate9 31", "CreateDevice"}));
  ASSERT_NE(g_scene, nullptr);
  const auto& created = Fake().created;
  EXPECT_EQ(created.adapter, static_cast<UINT>(D3DADAPTER_DEFAULT));
  EXPECT_EQ(created.type, D3DDEVTYPE_HAL);
  EXPECT_EQ(created.focus, Fake().window);
  EXPECT_EQ(created.flags, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
  // The zeroed fields carry meaning: in windowed mode a zero back buffer size takes the window's
  // client size, and a zero format takes the display's. Comparing the whole structure also catches
  // a field that setup fills without its being listed here.
  D3DPRESENT_PARAMETERS expected{};
  expected.SwapEffect = D3DSWAPEFFECT_DISCARD;
  expected.Windowed = TRUE;
  expected.EnableAutoDepthStencil = TRUE;
  expected.AutoDepthStencilFormat = D3DFMT_D16;
  EXPECT_EQ(std::memcmp(&created.params, &expected, sizeof expected), 0);
  const auto& calls = Fake().device.calls;
  // Eleven states and the material make 12 calls, so the indices 0 to 11 used below exist.
  ASSERT_GE(calls.size(), 12u);
  // The calls are compared by position, so reordering the states in SetupDevice needs the same
  // change here. Alpha reference 0 with GREATER drops the pixels whose alpha is exactly 0.
  const std::vector<std::pair<std::string, std::vector<std::uint64_t>>> fixed = {
      {"SetRenderState", {D3DRS_ZENABLE, D3DZB_TRUE}},
      {"SetSamplerState", {0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR}},
      {"SetSamplerState", {0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR}},
      {"SetSamplerState", {0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}},
      {"SetSamplerState", {0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP}},
      {"SetRenderState", {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}},
      {"SetRenderState", {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}},
      {"SetRenderState", {D3DRS_BLENDOP, D3DBLENDOP_ADD}},
      {"SetRenderState", {D3DRS_ALPHATESTENABLE, TRUE}},
      {"SetRenderState", {D3DRS_ALPHAREF, 0}},
      {"SetRenderState", {D3DRS_ALPHAFUNC, D3DCMP_GREATER}},
  };
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    EXPECT_EQ(calls[i].name, fixed[i].first) << i;
    EXPECT_EQ(calls[i].args, fixed[i].second) << i;
  }
  EXPECT_EQ(calls[11].name, "SetMaterial");
  const D3DMATERIAL9& m = calls[11].material;
  EXPECT_EQ(m.Diffuse.r + m.Diffuse.g + m.Diffuse.b + m.Diffuse.a, 4.0f);
  EXPECT_EQ(m.Ambient.r + m.Ambient.g + m.Ambient.b + m.Ambient.a, 4.0f);
  EXPECT_EQ(m.Specular.r + m.Specular.a + m.Emissive.r + m.Emissive.a + m.Power, 0.0f);
  // The scene comes last: its view transform follows the material.
  ASSERT_GT(calls.size(), 12u);
  EXPECT_EQ(calls[12].name, "SetTransform");
}

TEST_F(DeviceLifecycleTest, TeardownAfterAFailedDirect3DCreateDoesNothing) {
  // Without a Direct3D object there is nothing to create a device from, so the log must end after
  // the first call and teardown must add no release.
  Fake().create_d3d_succeeds = false;
  EXPECT_FALSE(SetupDevice(Fake().window));
  TeardownDevice();
  EXPECT_EQ(Fake().d3d_log, (std::vector<std::string>{"Direct3DCreate9 31"}));
  EXPECT_EQ(g_d3d, nullptr);
}

TEST_F(DeviceLifecycleTest, TeardownAfterAFailedCreateDeviceReleasesOnlyTheDirect3DObject) {
  Fake().create_device_succeeds = false;
  EXPECT_FALSE(SetupDevice(Fake().window));
  EXPECT_EQ(g_device, nullptr);
  EXPECT_EQ(g_scene, nullptr);
  TeardownDevice();
  EXPECT_EQ(Fake().d3d_log,
            (std::vector<std::string>{"Direct3DCreate9 31", "CreateDevice", "Release d3d"}));
  // The device keeps its own call list, apart from d3d_log; it must show no release because
  // creation never handed the device out.
  EXPECT_TRUE(Fake().device.CallsNamed("Release").empty());
}

TEST_F(DeviceLifecycleTest, TeardownReleasesTexturesThenDeletesSceneThenDeviceThenDirect3D) {
  Fake().loadable = {"./tile.bmp", "./chara.png"};
  ASSERT_TRUE(SetupDevice(Fake().window));
  // Setup leaves the world pending, so a frame has to be drawn before the texture pointer can be
  // checked.
  RenderFrame();
  ASSERT_NE(g_tileTexture, nullptr);
  // Marks where teardown's calls begin, so that Names(before) leaves out those of setup and the
  // frame.
  const std::size_t before = Fake().device.calls.size();
  TeardownDevice();
  EXPECT_EQ(g_tileTexture, nullptr);
  EXPECT_EQ(g_charaTexture, nullptr);
  EXPECT_EQ(g_scene, nullptr);
  EXPECT_EQ(g_device, nullptr);
  EXPECT_EQ(g_d3d, nullptr);
  // The scene's deletion sends nothing; the device is released once, before the Direct3D object.
  EXPECT_EQ(Fake().device.Names(before), (std::vector<std::string>{"Release"}));
  EXPECT_EQ(Fake().d3d_log.back(), "Release d3d");
}

TEST_F(DeviceLifecycleTest, TeardownWithoutAFrameStillReleasesEverything) {
  ASSERT_TRUE(SetupDevice(Fake().window));
  TeardownDevice();
  EXPECT_EQ(Fake().device.CallsNamed("Release").size(), 1u);
  EXPECT_EQ(Fake().d3d_log.back(), "Release d3d");
}

// --- The frame ---------------------------------------------------------------------

TEST_F(DeviceLifecycleTest, FrameClearsBeginsDrawsEndsAndPresentsWithIdentityWorld) {
  ASSERT_TRUE(SetupDevice(Fake().window));
  // Setup's own calls would shift the indices used below.
  Fake().device.calls.clear();
  RenderFrame();
  // No key is held, so the camera is unchanged and the update sends nothing ahead of Clear. The
  // last two calls are found from the end, which keeps the test independent of how many calls the
  // drawing makes.
  const auto names = Fake().device.Names();
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(names[0], "Clear");
  EXPECT_EQ(names[1], "BeginScene");
  EXPECT_EQ(names[2], "SetTransform");
  EXPECT_EQ(names[names.size() - 2], "EndScene");
  EXPECT_EQ(names.back(), "Present");
  const auto& calls = Fake().device.calls;
  std::uint32_t one;
  const float f = 1.0f;
  std::memcpy(&one, &f, 4);
  // The recorder notes a NULL pointer as 1 and the depth as the bits of a float, 0x3F800000 for
  // 1.0f. The flags 3 are D3DCLEAR_TARGET (1) plus D3DCLEAR_ZBUFFER (2), and the colour is opaque
  // black.
  EXPECT_EQ(calls[0].args, (std::vector<std::uint64_t>{0, 1, 3, 0xFF000000u, one, 0}));
  EXPECT_EQ(calls[2].args[0], static_cast<std::uint64_t>(D3DTS_WORLD));
  // Read row by row, a 4 by 4 matrix has its diagonal at 0, 5, 10 and 15, the indices divisible by
  // 5.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(calls[2].matrix.m[i / 4][i % 4], i % 5 == 0 ? 1.0f : 0.0f);
  EXPECT_EQ(calls.back().args, (std::vector<std::uint64_t>{1, 1, 1, 1}));  // all NULL
  EXPECT_EQ(Fake().device.CallsNamed("DrawPrimitiveUP").size(), 3u);
}

TEST_F(DeviceLifecycleTest, FailedBeginSceneStillRunsKeysAndUpdateAndPresents) {
  ASSERT_TRUE(SetupDevice(Fake().window));
  Fake().device.calls.clear();
  Fake().device.begin_scene_result = D3DERR_INVALIDCALL;
  // Turning the camera makes the update send a view transform, which is the visible sign that keys
  // and update ran although nothing was drawn.
  Fake().key_state[VK_RIGHT] = static_cast<SHORT>(0x8000);
  RenderFrame();
  // The leading SetTransform is the view, sent before Clear. EndScene is absent because it may
  // only follow a BeginScene that succeeded.
  EXPECT_EQ(Fake().device.Names(),
            (std::vector<std::string>{"SetTransform", "Clear", "BeginScene", "Present"}));
  EXPECT_TRUE(g_worldPending);  // the world is built on the first frame that draws
  Fake().device.begin_scene_result = D3D_OK;
  RenderFrame();
  EXPECT_FALSE(g_worldPending);
}

// --- Keyboard controls ------------------------------------------------------------------

constexpr SHORT kHeld = static_cast<SHORT>(0x8000);
// The high bit says the key is down, the low bit that it was newly pressed. The camera keys act on
// the first, the space bar on the second.
constexpr SHORT kPressed = static_cast<SHORT>(0x8001);

struct KeyCase {
  const char* name;
  std::vector<std::pair<int, SHORT>> keys;
  float angle, height, distance;  // after one frame, from (0, 3, -7.5)
  // True even when two opposite keys cancel out, since calling a setter is enough to have the view
  // rebuilt.
  bool view_rebuilt;
  // One press gives 2: the request sets step 1, and the update in the same frame sends that entry
  // and moves on.
  int step;  // the morph's step after the frame's update
};

TEST_F(DeviceLifecycleTest, KeyTableDrivesCameraAndMorph) {
  const KeyCase cases[] = {
      {"nothing", {}, 0, 3, -7.5f, false, 0},
      {"right", {{VK_RIGHT, kHeld}}, 0.01f, 3, -7.5f, true, 0},
      {"left", {{VK_LEFT, kHeld}}, -0.01f, 3, -7.5f, true, 0},
      {"up", {{VK_UP, kHeld}}, 0, 3.1f, -7.5f, true, 0},
      {"down", {{VK_DOWN, kHeld}}, 0, 2.9f, -7.5f, true, 0},
      {"a", {{'A', kHeld}}, 0, 3, -7.4f, true, 0},
      {"z", {{'Z', kHeld}}, 0, 3, -7.6f, true, 0},
      {"right and left",
       {{VK_RIGHT, kHeld}, {VK_LEFT, kHeld}},
       (0.0f + 0.01f) - 0.01f,
       3,
       -7.5f,
       true,
       0},
      {"up and down", {{VK_UP, kHeld}, {VK_DOWN, kHeld}}, 0, (3.0f + 0.1f) - 0.1f, -7.5f, true, 0},
      {"a and z", {{'A', kHeld}, {'Z', kHeld}}, 0, 3, (-7.5f + 0.1f) - 0.1f, true, 0},
      {"space pressed", {{VK_SPACE, kPressed}}, 0, 3, -7.5f, false, 2},
      {"space held, not newly pressed", {{VK_SPACE, kHeld}}, 0, 3, -7.5f, false, 0},
  };
  for (const KeyCase& c : cases) {
    // Teardown comes before the reset so that the previous case's objects are released first. In
    // the first case there is nothing to release yet.
    TeardownDevice();
    Fake().Reset();
    ASSERT_TRUE(SetupDevice(Fake().window));
    // Drops the view transform sent by the scene's construction, which would otherwise count as a
    // rebuild.
    Fake().device.calls.clear();
    for (const auto& [key, state] : c.keys) Fake().key_state[key] = state;
    RenderFrame();
    const OrbitCamera& camera = *g_scene->m_camera;
    // Exact comparison works because the expected values repeat the float operations in the order
    // the keys are applied: right is added before left is subtracted, and rounding depends on that
    // order.
    EXPECT_EQ(camera.m_angle, c.angle) << c.name;
    EXPECT_EQ(camera.m_height, c.height) << c.name;
    EXPECT_EQ(camera.m_distance, c.distance) << c.name;
    bool rebuilt = false;
    // The world and projection matrices go through the same call, so only those sent as D3DTS_VIEW
    // count.
    for (const auto& call : Fake().device.CallsNamed("SetTransform"))
      rebuilt |= call.args[0] == static_cast<std::uint64_t>(D3DTS_VIEW);
    EXPECT_EQ(rebuilt, c.view_rebuilt) << c.name;
    EXPECT_EQ(g_scene->m_projection->m_step, c.step) << c.name;
    // Seven keys, once each, in the table's order.
    EXPECT_EQ(Fake().key_queries,
              (std::vector<int>{VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, 'A', 'Z', VK_SPACE}))
        << c.name;
  }
}

TEST_F(DeviceLifecycleTest, SpaceDuringAMorphMovesItOnAndHeldSpaceRequestsOnce) {
  ASSERT_TRUE(SetupDevice(Fake().window));
  Fake().key_state[VK_SPACE] = kPressed;
  RenderFrame();  // request and the first step
  EXPECT_EQ(g_scene->m_projection->m_step, 2);
  // Reading the key uses up its newly-pressed bit, so each of these frames only advances the morph
  // by one: 2, 3, 4, 5.
  for (int frame = 0; frame < 3; ++frame) RenderFrame();  // held, no new press
  EXPECT_EQ(g_scene->m_projection->m_step, 5);
  Fake().key_state[VK_SPACE] = kPressed;  // pressed again during the morph
  RenderFrame();
  // The press adds one step and the update another, 5 to 6 to 7. The side flips only when the
  // morph finishes, so it is still 0 below.
  EXPECT_EQ(g_scene->m_projection->m_step, 7);
  EXPECT_EQ(g_scene->m_projection->m_orthographic, 0);
}

TEST_F(DeviceLifecycleTest, DistancePassesThroughZeroWithAHeld) {
  ASSERT_TRUE(SetupDevice(Fake().window));
  Fake().key_state['A'] = kHeld;
  // A hundred frames add 100 * 0.1 = 10, so the distance goes from -7.5 to about 2.5. Repeated
  // addition of 0.1f gathers rounding error, hence the range instead of an exact value.
  for (int frame = 0; frame < 100; ++frame) RenderFrame();
  EXPECT_GT(g_scene->m_camera->m_distance, 2.4f);
  EXPECT_LT(g_scene->m_camera->m_distance, 2.6f);
  EXPECT_GT(g_scene->m_camera->m_eye.x, 2.4f);  // the eye crossed to the other side
}

TEST(ViewerAppTest, InitCleanupAndFrameForwardToTheFreeFunctions) {
  Fake().Reset();
  g_worldPending = true;
  ViewerApp app(Fake().window);
  EXPECT_EQ(app.m_hwnd, Fake().window);
  // One frame, then a quit: Init set the device up, Frame drew, Cleanup released.
  Fake().device.calls.clear();
  PostMessageA(Fake().window, WM_USER, 0, 0);
  // Both messages wait before Run starts, so the first pass takes one and the second takes the
  // quit, leaving no pass that finds the queue empty.
  PostQuitMessage(0);
  EXPECT_EQ(app.Run(0, 0), 0);
  EXPECT_EQ(Fake().d3d_log,
            (std::vector<std::string>{"Direct3DCreate9 31", "CreateDevice", "Release d3d"}));
  EXPECT_TRUE(Fake().device.CallsNamed("Present").empty());  // the queue was never empty
  EXPECT_EQ(Fake().device.CallsNamed("Release").size(), 1u);
  EXPECT_EQ(g_device, nullptr);
}

}  // namespace
