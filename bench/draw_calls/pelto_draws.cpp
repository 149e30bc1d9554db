// The scene through pelto's device, as a Direct3D 9 program draws it.
#include <cstring>

#include "bench/draw_calls/draw_runs.h"
#include "d3d9/device_factory.h"
#include "gl/gl_surface.h"

namespace pelto::draw_calls {
namespace {

// Releases what the run made, whatever way it ends.
struct Held {
  IDirect3DDevice9* device = nullptr;
  IDirect3DVertexBuffer9* vertices = nullptr;
  IDirect3DIndexBuffer9* indices = nullptr;
  IDirect3DTexture9* textures[2] = {};
  ~Held() {
    if (device != nullptr) {
      device->SetStreamSource(0, nullptr, 0, 0);
      device->SetIndices(nullptr);
      device->SetTexture(0, nullptr);
    }
    for (IDirect3DTexture9* texture : textures) {
      if (texture != nullptr) texture->Release();
    }
    if (indices != nullptr) indices->Release();
    if (vertices != nullptr) vertices->Release();
    if (device != nullptr) device->Release();
  }
};

bool Fill(IDirect3DVertexBuffer9* buffer, const void* data, UINT bytes) {
  void* locked = nullptr;
  if (FAILED(buffer->Lock(0, 0, &locked, 0))) return false;
  std::memcpy(locked, data, bytes);
  return SUCCEEDED(buffer->Unlock());
}

bool Fill(IDirect3DIndexBuffer9* buffer, const void* data, UINT bytes) {
  void* locked = nullptr;
  if (FAILED(buffer->Lock(0, 0, &locked, 0))) return false;
  std::memcpy(locked, data, bytes);
  return SUCCEEDED(buffer->Unlock());
}

bool Fill(IDirect3DTexture9* texture, const std::vector<DWORD>& texels) {
  D3DLOCKED_RECT rect{};
  if (FAILED(texture->LockRect(0, &rect, nullptr, 0))) return false;
  for (int y = 0; y < kTextureSize; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(rect.pBits) + static_cast<std::size_t>(y) * rect.Pitch,
                texels.data() + static_cast<std::size_t>(y) * kTextureSize,
                kTextureSize * sizeof(DWORD));
  }
  return SUCCEEDED(texture->UnlockRect(0));
}

}  // namespace

bool RunPelto(const Scene& scene, int frames, RunResult* result, std::string* error) {
  std::unique_ptr<platform::GlSurface> surface =
      platform::CreateSurfacelessGlSurface(kWidth, kHeight, error);
  if (surface == nullptr) return false;
  D3DPRESENT_PARAMETERS params{};
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  Held held;
  if (FAILED(platform::CreateDeviceOnSurface(std::move(surface), params, kWidth, kHeight,
                                             &held.device))) {
    *error = "no device";
    return false;
  }
  IDirect3DDevice9* device = held.device;
  const auto vertex_bytes = static_cast<UINT>(scene.vertices.size() * sizeof(BoxVertex));
  const auto index_bytes = static_cast<UINT>(scene.indices.size() * sizeof(std::uint16_t));
  bool made = SUCCEEDED(device->CreateVertexBuffer(vertex_bytes, D3DUSAGE_WRITEONLY, kBoxFvf,
                                                   D3DPOOL_MANAGED, &held.vertices, nullptr)) &&
              Fill(held.vertices, scene.vertices.data(), vertex_bytes) &&
              SUCCEEDED(device->CreateIndexBuffer(index_bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                  D3DPOOL_MANAGED, &held.indices, nullptr)) &&
              Fill(held.indices, scene.indices.data(), index_bytes);
  for (int t = 0; t < 2 && made; ++t) {
    made = SUCCEEDED(device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_MANAGED, &held.textures[t], nullptr)) &&
           Fill(held.textures[t], scene.textures[t]);
  }
  if (!made) {
    *error = "cannot make the buffers and textures";
    return false;
  }
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetTransform(D3DTS_VIEW, &scene.view);
  device->SetTransform(D3DTS_PROJECTION, &scene.projection);
  device->SetFVF(kBoxFvf);
  device->SetStreamSource(0, held.vertices, 0, sizeof(BoxVertex));
  device->SetIndices(held.indices);
  const auto draws = static_cast<int>(scene.worlds.size());
  const auto vertex_count = static_cast<UINT>(scene.vertices.size());
  const auto triangles = static_cast<UINT>(scene.indices.size() / 3);
  HRESULT failed = D3D_OK;
  for (int frame = 0; frame < frames; ++frame) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    const std::int64_t cpu0 = ThreadCpuNs();
    const std::int64_t wall0 = WallNs();
    for (int i = 0; i < draws; ++i) {
      device->SetTexture(0, held.textures[TextureOf(i)]);
      device->SetRenderState(D3DRS_CULLMODE, CulledAt(i) ? D3DCULL_CCW : D3DCULL_NONE);
      device->SetTransform(D3DTS_WORLD, &scene.worlds[static_cast<std::size_t>(i)]);
      const HRESULT hr =
          device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertex_count, 0, triangles);
      if (FAILED(hr)) failed = hr;
    }
    result->cpu_ns += ThreadCpuNs() - cpu0;
    result->wall_ns += WallNs() - wall0;
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  if (FAILED(failed)) {
    *error = "a draw failed";
    return false;
  }
  int width = 0;
  int height = 0;
  if (!platform::ReadBackBufferRgb(device, &result->last_frame, &width, &height)) {
    *error = "cannot read the frame back";
    return false;
  }
  return true;
}

}  // namespace pelto::draw_calls
