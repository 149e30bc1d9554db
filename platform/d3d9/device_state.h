// Everything a Direct3D 9 device remembers, as plain data that starts at
// Direct3D's documented defaults. The device stores what the caller sets and
// answers Get* from here; drawing derives its GL state from it.
#ifndef PELTO_PLATFORM_D3D9_DEVICE_STATE_H_
#define PELTO_PLATFORM_D3D9_DEVICE_STATE_H_

#include <d3d9.h>

#include <array>
#include <map>
#include <vector>

namespace pelto::d3d9 {

constexpr DWORD kRenderStateCount = 256;
constexpr DWORD kTextureStageCount = 8;
constexpr DWORD kTextureStageStateCount = 33;
constexpr DWORD kSamplerStateCount = 14;
// Pixel samplers 0..15, then the displacement-map sampler (256) and the four
// vertex samplers (257..260).
constexpr DWORD kSamplerSlotCount = 21;
constexpr DWORD kWorldMatrixCount = 256;
// Lights drawn at once; further enabled lights are kept but not drawn.
constexpr DWORD kMaxActiveLights = 8;

// Index into the sampler tables for a sampler number, or -1 when invalid.
int SamplerSlot(DWORD sampler);

struct LightSlot {
  D3DLIGHT9 light{};
  bool enabled = false;
};

struct DeviceState {
  std::array<DWORD, kRenderStateCount> render{};
  std::array<std::array<DWORD, kTextureStageStateCount>, kTextureStageCount> stage{};
  std::array<std::array<DWORD, kSamplerStateCount>, kSamplerSlotCount> sampler{};
  D3DMATRIX view{};
  D3DMATRIX projection{};
  std::vector<D3DMATRIX> world;  // kWorldMatrixCount matrices
  std::array<D3DMATRIX, kTextureStageCount> texture_transform{};
  D3DMATERIAL9 material{};
  std::map<DWORD, LightSlot> lights;  // only indices that were set or enabled
  D3DVIEWPORT9 viewport{};
  DWORD fvf = 0;
};

D3DMATRIX IdentityMatrix();

// The state of a new device whose back buffer is width x height; the depth
// test starts on only when the device has a depth buffer.
DeviceState DefaultDeviceState(UINT width, UINT height, bool has_depth_buffer);

// The light LightEnable creates for an index that was never set.
D3DLIGHT9 DefaultLight();

// A float render state (fog start, end, density...) is its bit pattern.
float StateFloat(DWORD bits);
DWORD FloatBits(float value);

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_DEVICE_STATE_H_
