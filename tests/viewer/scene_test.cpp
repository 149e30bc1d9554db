// The scene and its components against a recording device.
#include "scene/scene.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/float_bits.h"
#include "tests/viewer/support/recording_device.h"

namespace {

using pelto::test::DeviceCall;
using pelto::test::FloatFromBits;
using pelto::test::RecordingDevice;

// The expected values are listed row by row, so element i sits at row i / 4 and column i % 4. The
// message counts both from 1, as the _11 to _44 member names do.
void ExpectMatrixNear(const D3DMATRIX& actual, const float (&expected)[16], float tolerance) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(actual.m[i / 4][i % 4], expected[i], tolerance)
        << "element _" << (i / 4 + 1) << (i % 4 + 1);
  }
}

// The view from (-7.5, 3, 0) towards the origin, worked out by hand: the
// viewing axis z = (7.5, -3, 0) / sqrt(65.25), the side axis (0, 0, -1),
// the up axis (3, 7.5, 0) / sqrt(65.25), and the eye 8.0777 units along z.
TEST(SceneTest, ConstructionSendsViewProjectionLightAndFogInOrderAndNothingElse) {
  RecordingDevice device;
  Scene scene(&device);

  // A fatal check, because everything below indexes into these twelve calls: view, projection,
  // four for the light and six for fog.
  ASSERT_EQ(device.Names(),
            (std::vector<std::string>{"SetTransform", "SetTransform", "LightEnable",
                                      "SetRenderState", "SetRenderState", "SetLight",
                                      "SetRenderState", "SetRenderState", "SetRenderState",
                                      "SetRenderState", "SetRenderState", "SetRenderState"}));
  const auto& calls = device.calls;

  // The distance from the eye to the origin: 7.5 squared plus 3 squared is 56.25 + 9 = 65.25.
  const float len = std::sqrt(65.25f);
  EXPECT_EQ(calls[0].args[0], static_cast<std::uint64_t>(D3DTS_VIEW));
  ExpectMatrixNear(calls[0].matrix,
                   {0, 3 / len, 7.5f / len, 0,   //
                    0, 7.5f / len, -3 / len, 0,  //
                    -1, 0, 0, 0,                 //
                    0, 0, len, 1},
                   1e-6f);

  EXPECT_EQ(calls[1].args[0], static_cast<std::uint64_t>(D3DTS_PROJECTION));
  // The second diagonal element is 1 / tan(22.5 degrees) = 2.4142, half of the 45 degree field of
  // view, and the first is that divided by the 4 / 3 aspect. With planes at 1 and 100 the depth
  // scale is 100 / 99 = 1.0101.
  ExpectMatrixNear(
      calls[1].matrix,
      {1.8106600f, 0, 0, 0, 0, 2.4142134f, 0, 0, 0, 0, 1.0101010f, 1, 0, 0, -1.0101010f, 0}, 1e-6f);

  EXPECT_EQ(calls[2].args, (std::vector<std::uint64_t>{0, TRUE}));
  EXPECT_EQ(calls[3].args, (std::vector<std::uint64_t>{D3DRS_LIGHTING, TRUE}));
  EXPECT_EQ(calls[4].args, (std::vector<std::uint64_t>{D3DRS_AMBIENT, 0x00606060}));

  const D3DLIGHT9& light = calls[5].light;
  EXPECT_EQ(calls[5].args[0], 0u);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(light.Diffuse.r, 0.6f);
  EXPECT_FLOAT_EQ(light.Diffuse.g, 0.6f);
  EXPECT_FLOAT_EQ(light.Diffuse.b, 0.6f);
  EXPECT_EQ(light.Diffuse.a, 0.0f);
  // The direction (-1, -1, 1) scaled to unit length; each part is 1 / sqrt(3).
  EXPECT_NEAR(light.Direction.x, -0.5773503f, 1e-7f);
  EXPECT_NEAR(light.Direction.y, -0.5773503f, 1e-7f);
  EXPECT_NEAR(light.Direction.z, 0.5773503f, 1e-7f);
  const D3DVECTOR& d = light.Direction;
  EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.0f, 1e-6f);
  EXPECT_EQ(light.Range, 1000.0f);
  // The fields the light does not use must be zero, so the structure has to be cleared before it
  // is filled.
  const float zeros[] = {light.Specular.r,   light.Specular.g,   light.Specular.b,
                         light.Specular.a,   light.Ambient.r,    light.Ambient.g,
                         light.Ambient.b,    light.Ambient.a,    light.Position.x,
                         light.Position.y,   light.Position.z,   light.Falloff,
                         light.Attenuation0, light.Attenuation1, light.Attenuation2,
                         light.Theta,        light.Phi};
  for (float v : zeros) EXPECT_EQ(v, 0.0f);

  // Fog from 8 to 15 units: 0x41000000 and 0x41700000 are the bits of
  // 8.0f and 15.0f.
  const std::vector<std::vector<std::uint64_t>> fog = {{D3DRS_FOGCOLOR, 0},
                                                       {D3DRS_FOGENABLE, TRUE},
                                                       {D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR},
                                                       {D3DRS_FOGSTART, 0x41000000},
                                                       {D3DRS_FOGEND, 0x41700000},
                                                       {D3DRS_RANGEFOGENABLE, TRUE}};
  for (std::size_t i = 0; i < fog.size(); ++i) EXPECT_EQ(calls[6 + i].args, fog[i]) << i;
  // The distances go as the bits of a float, not as a number converted.
  EXPECT_EQ(FloatFromBits(calls[9].args[1]), 8.0f);
  // SetRenderState takes a DWORD, so a plain conversion would send the integer 15, which read as a
  // float is almost zero.
  EXPECT_EQ(FloatFromBits(calls[10].args[1]), 15.0f);
}

TEST(SceneTest, UpdateWithNothingChangedAndDestructionSendNothing) {
  RecordingDevice device;
  {
    // The inner scope destroys the scene while the device still exists, so a call made by the
    // destructor would be recorded.
    Scene scene(&device);
    const std::size_t after_construction = device.calls.size();
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(scene.Update(0, 0), 0);
    EXPECT_EQ(device.calls.size(), after_construction);
  }
  // Only the construction's twelve calls: destruction sent nothing.
  EXPECT_EQ(device.calls.size(), 12u);
}

TEST(SceneTest, UpdatesNeverResendLightOrFogWhileCameraAndMorphMove) {
  RecordingDevice device;
  Scene scene(&device);
  const std::size_t start = device.calls.size();
  scene.m_projection->RequestState(1);
  // The angle is set in every frame, so every frame sends a view. The morph sends one entry in
  // each of the first 99 frames and rests for the remaining 21.
  for (int frame = 0; frame < 120; ++frame) {
    scene.m_camera->SetAngle(scene.m_camera->m_angle + 0.01f);
    scene.Update(0, 0);
  }
  for (const std::string& name : device.Names(start)) EXPECT_EQ(name, "SetTransform");
  // 120 views plus the 99 entries of one morph.
  EXPECT_EQ(device.calls.size() - start, 120u + 99u);
}

// --- The camera --------------------------------------------------------------

struct EyeCase {
  float angle, height, distance;
  float x, y, z;
};

TEST(OrbitCameraTest, EyeFollowsAngleHeightAndSignedDistance) {
  const float pi = 3.14159265f;
  // The eye is at (distance * cos(angle), height, distance * sin(angle)). With angle pi / 4 and
  // distance 2, x and z are both 2 * 0.7071 = sqrt(2). A negative distance puts the eye on the
  // opposite side.
  const EyeCase cases[] = {
      {0.0f, 3.0f, -7.5f, -7.5f, 3.0f, 0.0f},    // the start
      {pi / 2, 3.0f, -7.5f, 0.0f, 3.0f, -7.5f},  // angle moves the eye to -z
      {pi, -2.0f, -7.5f, 7.5f, -2.0f, 0.0f},     // below the target
      {0.0f, 3.0f, 0.5f, 0.5f, 3.0f, 0.0f},      // distance through zero
      {pi / 4, 1.0f, 2.0f, std::sqrt(2.0f), 1.0f, std::sqrt(2.0f)},
      {2 * pi + pi / 2, 3.0f, -7.5f, 0.0f, 3.0f, -7.5f},  // not wrapped: repeats every 2π
  };
  for (const EyeCase& c : cases) {
    RecordingDevice device;
    OrbitCamera camera(&device);
    camera.SetAngle(c.angle);
    camera.SetHeight(c.height);
    camera.SetDistance(c.distance);
    camera.Update(0, 0);
    // The tolerance covers the rounding of pi: the float cosine of pi / 2 is not exactly zero, and
    // the distance multiplies that error.
    EXPECT_NEAR(camera.m_eye.x, c.x, 2e-5f) << c.angle << " " << c.distance;
    EXPECT_NEAR(camera.m_eye.y, c.y, 2e-5f);
    EXPECT_NEAR(camera.m_eye.z, c.z, 2e-5f);
    EXPECT_EQ(camera.m_angle, c.angle);  // stored as given
  }
}

TEST(OrbitCameraTest, SettersRebuildOnceFromTheLastValuesEvenWhenUnchanged) {
  RecordingDevice device;
  OrbitCamera camera(&device);
  // The constructor has already built and sent the view, so the camera starts with nothing pending
  // and one recorded call.
  EXPECT_FALSE(camera.m_dirty);
  ASSERT_EQ(device.calls.size(), 1u);

  camera.SetAngle(1.0f);
  // Overwrites the 1.0f before any update. The eye is computed from the last values only, and at
  // angle 0 the cosine is exactly 1, so x can be compared exactly with -7.5.
  camera.SetAngle(0.0f);
  camera.SetHeight(4.0f);
  camera.SetDistance(-7.5f);           // the value it already holds
  EXPECT_EQ(device.calls.size(), 1u);  // setters send nothing
  camera.Update(0, 0);
  ASSERT_EQ(device.calls.size(), 2u);
  EXPECT_EQ(camera.m_eye.x, -7.5f);
  EXPECT_EQ(camera.m_eye.y, 4.0f);
  EXPECT_FALSE(camera.m_dirty);

  camera.Update(0, 0);
  EXPECT_EQ(device.calls.size(), 2u);

  // Setters do not compare with the old value; they mark the view as changed regardless.
  camera.SetHeight(4.0f);  // same value: still a rebuild
  camera.Update(0, 0);
  EXPECT_EQ(device.calls.size(), 3u);
}

TEST(OrbitCameraTest, DegenerateViewsComputeWithoutFailure) {
  // Eye on the vertical axis (distance 0) and eye on the target.
  for (float height : {3.0f, 0.0f}) {
    RecordingDevice device;
    OrbitCamera camera(&device);
    // With distance 0 the eye is straight above the target, so the line of sight is parallel to
    // the up vector and their cross product is zero. At height 0 the eye equals the target, and
    // even the viewing axis has no length.
    camera.SetDistance(0.0f);
    camera.SetHeight(height);
    camera.Update(0, 0);
    const D3DMATRIX& view = device.calls.back().matrix;
    for (const auto& row : view.m)
      for (float v : row) EXPECT_FALSE(std::isnan(v)) << "height " << height;
    // The side axis cannot be normalised: its column comes out zero.
    EXPECT_EQ(view._11, 0.0f);
    EXPECT_EQ(view._21, 0.0f);
    EXPECT_EQ(view._31, 0.0f);
  }
}

// --- The projection morph ---------------------------------------------------

float Weight(int i) { return std::log(1.0 / (i + 0.1f)) / std::log(0.01); }

TEST(ProjectionMorphTest, EndEntriesAreTheExactProjectionsAndTheMiddleFollowsTheWeight) {
  RecordingDevice device;
  ProjectionMorph morph(&device);
  D3DXMATRIX p, o;
  // The arguments must match those used by the morph exactly, because the end entries are compared
  // byte by byte below.
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 4, 4.0f / 3.0f, 1.0f, 100.0f);
  D3DXMatrixOrthoOffCenterLH(&o, -6, 6, -4.5f, 4.5f, 1, 100);
  EXPECT_EQ(std::memcmp(&morph.m_matrices[0], &p, sizeof p), 0);
  EXPECT_EQ(std::memcmp(&morph.m_matrices[100], &o, sizeof o), 0);
  ExpectMatrixNear(
      morph.m_matrices[100],
      {0.16666667f, 0, 0, 0, 0, 0.22222222f, 0, 0, 0, 0, 0.010101010f, 0, 0, 0, -0.010101010f, 1},
      1e-8f);

  // The perspective matrix has 0 in _44 and the orthographic one has 1, so this element of a
  // blended matrix is the weight itself: ln(1.1) / ln(100) = 0.0207 for entry 1.
  EXPECT_NEAR(morph.m_matrices[1]._44, 0.0206963f, 1e-6f);
  EXPECT_NEAR(morph.m_matrices[10]._44, 0.5021607f, 1e-6f);
  EXPECT_NEAR(morph.m_matrices[99]._44, 0.9980368f, 1e-6f);
  const D3DMATRIX& e10 = morph.m_matrices[10];
  // Entry 10 has weight 0.50216, so _11 is 1.81066 * 0.49784 + 0.16667 * 0.50216 = 0.98511.
  EXPECT_NEAR(e10._11, 0.9851112f, 1e-6f);
  EXPECT_NEAR(e10._22, 1.313482f, 1e-6f);
  EXPECT_NEAR(e10._33, 0.5079403f, 1e-6f);
  EXPECT_NEAR(e10._34, 0.4978393f, 1e-6f);
  EXPECT_NEAR(e10._43, -0.5079403f, 1e-6f);
  // The ends are left out because the formula does not reach them: it gives -0.5 for entry 0 and
  // slightly more than 1 for entry 100.
  for (int i = 1; i < 100; ++i) {
    EXPECT_NEAR(morph.m_matrices[i]._44, Weight(i), 1e-6f) << i;
    EXPECT_NEAR(morph.m_matrices[i]._34, 1.0f - Weight(i), 1e-6f) << i;
    // Holds at both ends because the near plane is at 1, and mixing the two matrices with one
    // weight keeps it.
    EXPECT_EQ(morph.m_matrices[i]._43, -morph.m_matrices[i]._33) << i;
    EXPECT_EQ(morph.m_matrices[i]._12, 0.0f) << i;
    EXPECT_EQ(morph.m_matrices[i]._41, 0.0f) << i;
  }
}

// Which table entry each update sent, or -1 for an update that sent nothing.
class MorphRecorder {
 public:
  MorphRecorder() : morph_(&device_) {}

  // Compares the call count before and after, so an update that sends nothing is told apart from
  // one that sends the same entry again.
  int Update() {
    const std::size_t before = device_.calls.size();
    morph_.Update(0, 0);
    if (device_.calls.size() == before) return -1;
    return EntryOf(device_.calls.back().matrix);
  }

  // Finds the entry by its bytes and returns the first match. A result of -2 means the matrix is
  // not in the table.
  int EntryOf(const D3DMATRIX& sent) const {
    for (int i = 0; i <= 100; ++i)
      if (std::memcmp(&morph_.m_matrices[i], &sent, sizeof sent) == 0) return i;
    return -2;
  }

  // Can be called before any update, because the morph's constructor already sends entry 0.
  int LastSent() const { return EntryOf(device_.calls.back().matrix); }
  ProjectionMorph& morph() { return morph_; }

 private:
  // Must stay declared before morph_: members are built in declaration order, and the morph sends
  // a matrix to the device while it is being constructed.
  RecordingDevice device_;
  ProjectionMorph morph_;
};

TEST(ProjectionMorphTest, OneRequestSendsEntriesOneToNinetyNineThenRests) {
  MorphRecorder r;
  EXPECT_EQ(r.LastSent(), 0);
  EXPECT_EQ(r.morph().m_orthographic, 0);
  EXPECT_EQ(r.morph().m_step, 0);
  EXPECT_EQ(r.Update(), -1);  // resting: nothing sent

  r.morph().RequestState(1);
  // The request sets step 1; each update sends the entry for its step and advances. After entry 99
  // the step returns to 0 and the side flips, so an undisturbed morph rests on entry 99 and not on
  // entry 100.
  for (int entry = 1; entry <= 99; ++entry) ASSERT_EQ(r.Update(), entry);
  EXPECT_EQ(r.Update(), -1);
  EXPECT_EQ(r.LastSent(), 99);
  EXPECT_EQ(r.morph().m_orthographic, 1);
  EXPECT_EQ(r.morph().m_step, 0);

  r.morph().RequestState(0);
  // On the way back the entry is 100 minus the step, so the same 99 steps run from 99 down to 1.
  for (int entry = 99; entry >= 1; --entry) ASSERT_EQ(r.Update(), entry);
  EXPECT_EQ(r.Update(), -1);
  EXPECT_EQ(r.LastSent(), 1);
  EXPECT_EQ(r.morph().m_orthographic, 0);
}

TEST(ProjectionMorphTest, RequestForTheCurrentSideChangesNothing) {
  MorphRecorder r;
  // At rest on the perspective side, a request for that side must not start a morph.
  r.morph().RequestState(0);
  EXPECT_EQ(r.morph().m_step, 0);
  EXPECT_EQ(r.Update(), -1);
}

TEST(ProjectionMorphTest, RequestInTheStepNinetyNineFrameSendsTheExactEnd) {
  for (int side : {0, 1}) {
    MorphRecorder r;
    if (side == 1) {
      r.morph().RequestState(1);
      while (r.morph().m_step != 0 || r.morph().m_orthographic != 1) r.Update();
    }
    r.morph().RequestState(1 - side);
    // The request gives step 1 and 98 updates raise it to 99, the last step before the morph would
    // end by itself.
    for (int k = 1; k <= 98; ++k) r.Update();
    ASSERT_EQ(r.morph().m_step, 99);
    // This request raises the step from 99 to 100 before the update, which then sends entry 100,
    // or 100 - 100 = 0 on the way back.
    r.morph().RequestState(1 - side);
    EXPECT_EQ(r.Update(), side == 0 ? 100 : 0);
    EXPECT_EQ(r.morph().m_step, 0);
    EXPECT_EQ(r.morph().m_orthographic, 1 - side);
  }
}

TEST(ProjectionMorphTest, RequestsOnConsecutiveFramesSkipEveryOtherEntry) {
  MorphRecorder r;
  std::vector<int> sent;
  int frames = 0;
  // The step is 0 before the first request as well, so the condition can only be tested after a
  // pass.
  do {
    // The side does not flip until the morph ends, so every pass asks for the same target. Each
    // request adds a step on top of the update's own, so pass k sends entry 2k - 1, and pass 50
    // sends 99.
    r.morph().RequestState(r.morph().m_orthographic == 0 ? 1 : 0);
    sent.push_back(r.Update());
    ++frames;
  } while (r.morph().m_step != 0);
  std::vector<int> odd;
  for (int e = 1; e <= 99; e += 2) odd.push_back(e);
  EXPECT_EQ(sent, odd);
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(r.morph().m_orthographic, 1);
  // A request in the next frame starts the morph back.
  r.morph().RequestState(0);
  // The morph back begins at 100 - 1 = 99, the entry sent last, so the picture does not jump.
  EXPECT_EQ(r.Update(), 99);
}

}  // namespace
