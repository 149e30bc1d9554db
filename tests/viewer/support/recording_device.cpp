#include "tests/viewer/support/recording_device.h"

#include <cstring>

namespace pelto::test {

// A texture whose levels are plain memory.
class MemoryTexture final : public ComObject<MemoryTexture, IDirect3DTexture9> {
 public:
  MemoryTexture(UINT width, UINT height, UINT levels, D3DFORMAT format) : format_(format) {
    for (UINT i = 0; i < levels; ++i) {
      sizes_.push_back({width, height});
      pixels_.emplace_back(std::size_t{width} * height);
      width = width > 1 ? width / 2 : 1;
      height = height > 1 ? height / 2 : 1;
    }
  }

  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override {
    *ppDevice = nullptr;
    return D3DERR_INVALIDCALL;
  }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(sizes_.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override {
    if (level >= sizes_.size() || desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{};
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Pool = D3DPOOL_MANAGED;
    desc->Width = sizes_[level].first;
    desc->Height = sizes_[level].second;
    return D3D_OK;
  }
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* rect, CONST RECT*, DWORD) override {
    if (level >= sizes_.size() || rect == nullptr) return D3DERR_INVALIDCALL;
    rect->Pitch = static_cast<INT>(sizes_[level].first * 4);
    rect->pBits = pixels_[level].data();
    return D3D_OK;
  }
  HRESULT UnlockRect(UINT level) override {
    return level < sizes_.size() ? D3D_OK : D3DERR_INVALIDCALL;
  }

 private:
  ~MemoryTexture() = default;
  friend ComObject;

  D3DFORMAT format_;
  std::vector<std::pair<UINT, UINT>> sizes_;
  std::vector<std::vector<std::uint32_t>> pixels_;
};

RecordingDevice::RecordingDevice() {
  // The defaults a fresh device reports for the states the viewer reads back.
  render_states_[D3DRS_ZENABLE] = D3DZB_TRUE;
  render_states_[D3DRS_LIGHTING] = TRUE;
  render_states_[D3DRS_CULLMODE] = D3DCULL_CCW;
  render_states_[D3DRS_ALPHABLENDENABLE] = FALSE;
}

RecordingDevice::~RecordingDevice() {
  if (texture_ != nullptr) texture_->Release();
}

std::vector<std::string> RecordingDevice::Names(std::size_t from) const {
  std::vector<std::string> names;
  for (std::size_t i = from; i < calls.size(); ++i) names.push_back(calls[i].name);
  return names;
}

std::vector<DeviceCall> RecordingDevice::CallsNamed(const std::string& name) const {
  std::vector<DeviceCall> found;
  for (const DeviceCall& call : calls)
    if (call.name == name) found.push_back(call);
  return found;
}

DeviceCall& RecordingDevice::Record(const char* name, std::vector<std::uint64_t> args) {
  calls.push_back(DeviceCall{});
  calls.back().name = name;
  calls.back().args = std::move(args);
  return calls.back();
}

HRESULT RecordingDevice::QueryInterface(REFIID, void** ppv) {
  *ppv = nullptr;
  return E_NOINTERFACE;
}
ULONG RecordingDevice::Release() {
  Record("Release");
  return ComObject::Release();
}

HRESULT RecordingDevice::GetDirect3D(IDirect3D9** ppD3D9) {
  *ppD3D9 = nullptr;
  return D3DERR_INVALIDCALL;
}

HRESULT RecordingDevice::GetDeviceCaps(D3DCAPS9* pCaps) {
  Record("GetDeviceCaps", {pCaps == nullptr});
  return D3DERR_INVALIDCALL;
}

HRESULT RecordingDevice::Present(CONST RECT* src, CONST RECT* dst, HWND window,
                                 CONST void* region) {
  Record("Present", {src == nullptr, dst == nullptr, window == nullptr, region == nullptr});
  return D3D_OK;
}

HRESULT RecordingDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                       D3DFORMAT Format, D3DPOOL Pool,
                                       IDirect3DTexture9** ppTexture, HANDLE*) {
  Record("CreateTexture", {Width, Height, Levels, Usage, static_cast<std::uint64_t>(Format),
                           static_cast<std::uint64_t>(Pool)});
  if (ppTexture == nullptr || Width == 0 || Height == 0) return D3DERR_INVALIDCALL;
  UINT levels = Levels;
  if (levels == 0) {
    for (UINT w = Width, h = Height;; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
      ++levels;
      if (w == 1 && h == 1) break;
    }
  }
  *ppTexture = new MemoryTexture(Width, Height, levels, Format);
  return D3D_OK;
}

HRESULT RecordingDevice::BeginScene() {
  Record("BeginScene");
  return begin_scene_result;
}

HRESULT RecordingDevice::EndScene() {
  Record("EndScene");
  return D3D_OK;
}

HRESULT RecordingDevice::Clear(DWORD Count, CONST D3DRECT* rects, DWORD Flags, D3DCOLOR Color,
                               float Z, DWORD Stencil) {
  std::uint32_t z_bits;
  std::memcpy(&z_bits, &Z, sizeof z_bits);
  Record("Clear", {Count, rects == nullptr, Flags, Color, z_bits, Stencil});
  return D3D_OK;
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix) {
  Record("SetTransform", {static_cast<std::uint64_t>(State)}).matrix = *pMatrix;
  transforms_[State] = *pMatrix;
  return D3D_OK;
}

HRESULT RecordingDevice::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
  const auto it = transforms_.find(State);
  if (it == transforms_.end()) return D3DERR_INVALIDCALL;
  *pMatrix = it->second;
  return D3D_OK;
}

HRESULT RecordingDevice::SetViewport(CONST D3DVIEWPORT9*) {
  Record("SetViewport");
  return D3D_OK;
}
HRESULT RecordingDevice::GetViewport(D3DVIEWPORT9*) { return D3DERR_INVALIDCALL; }

HRESULT RecordingDevice::SetMaterial(CONST D3DMATERIAL9* pMaterial) {
  Record("SetMaterial").material = *pMaterial;
  material_ = *pMaterial;
  return D3D_OK;
}

HRESULT RecordingDevice::GetMaterial(D3DMATERIAL9* pMaterial) {
  *pMaterial = material_;
  return D3D_OK;
}

HRESULT RecordingDevice::SetLight(DWORD Index, CONST D3DLIGHT9* pLight) {
  Record("SetLight", {Index}).light = *pLight;
  lights_[Index] = *pLight;
  return D3D_OK;
}

HRESULT RecordingDevice::GetLight(DWORD Index, D3DLIGHT9* pLight) {
  const auto it = lights_.find(Index);
  if (it == lights_.end()) return D3DERR_INVALIDCALL;
  *pLight = it->second;
  return D3D_OK;
}

HRESULT RecordingDevice::LightEnable(DWORD Index, BOOL Enable) {
  Record("LightEnable", {Index, static_cast<std::uint64_t>(Enable)});
  light_enabled_[Index] = Enable;
  return D3D_OK;
}

HRESULT RecordingDevice::GetLightEnable(DWORD Index, BOOL* pEnable) {
  const auto it = light_enabled_.find(Index);
  if (it == light_enabled_.end()) return D3DERR_INVALIDCALL;
  *pEnable = it->second;
  return D3D_OK;
}

HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  Record("SetRenderState", {static_cast<std::uint64_t>(State), Value});
  render_states_[State] = Value;
  return D3D_OK;
}

HRESULT RecordingDevice::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
  *pValue = render_states_[State];
  return D3D_OK;
}

HRESULT RecordingDevice::GetTexture(DWORD, IDirect3DBaseTexture9** ppTexture) {
  *ppTexture = texture_;
  if (texture_ != nullptr) texture_->AddRef();
  return D3D_OK;
}

HRESULT RecordingDevice::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) {
  Record("SetTexture", {Stage}).pointer = pTexture;
  if (pTexture != nullptr) pTexture->AddRef();
  if (texture_ != nullptr) texture_->Release();
  texture_ = pTexture;
  return D3D_OK;
}

HRESULT RecordingDevice::GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) {
  return D3DERR_INVALIDCALL;
}
HRESULT RecordingDevice::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                              DWORD Value) {
  Record("SetTextureStageState", {Stage, static_cast<std::uint64_t>(Type), Value});
  return D3D_OK;
}

HRESULT RecordingDevice::GetSamplerState(DWORD, D3DSAMPLERSTATETYPE Type, DWORD* pValue) {
  *pValue = sampler_states_[Type];
  return D3D_OK;
}

HRESULT RecordingDevice::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) {
  Record("SetSamplerState", {Sampler, static_cast<std::uint64_t>(Type), Value});
  sampler_states_[Type] = Value;
  return D3D_OK;
}

HRESULT RecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                         CONST void* data, UINT stride) {
  DeviceCall& call = Record("DrawPrimitiveUP",
                            {static_cast<std::uint64_t>(PrimitiveType), PrimitiveCount, stride});
  call.pointer = data;
  const std::size_t vertices =
      PrimitiveType == D3DPT_TRIANGLESTRIP ? PrimitiveCount + 2 : std::size_t{PrimitiveCount} * 3;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  call.bytes.assign(bytes, bytes + vertices * stride);
  return D3D_OK;
}

HRESULT RecordingDevice::SetFVF(DWORD FVF) {
  Record("SetFVF", {FVF});
  fvf_ = FVF;
  return D3D_OK;
}

HRESULT RecordingDevice::GetFVF(DWORD* pFVF) {
  *pFVF = fvf_;
  return D3D_OK;
}

}  // namespace pelto::test
