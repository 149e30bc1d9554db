/*
 * Draws the benchmark scene through a Direct3D 9 device and times it. The buffers and textures are
 * made and filled first, and the state that stays the same for the whole run is set once, so the
 * inner loop holds only the per-box changes and draws. Two nested timings come out: one around
 * each frame's box loop, one around the whole run of frames. The resources belong to a local guard
 * whose destructor runs on each return path.
 */
#include "bench/draw_calls/device_draws.h"

#include <cstring>
#include <vector>

namespace pelto::draw_calls {
namespace {

// Releases what the run made, whatever way it ends.
struct Made {
  // Borrowed from the caller: used for unbinding, not released here.
  IDirect3DDevice9* device;
  IDirect3DVertexBuffer9* vertices = nullptr;
  IDirect3DIndexBuffer9* indices = nullptr;
  IDirect3DTexture9* textures[2] = {};
  ~Made() {
    // Unbinding comes first because the device holds its own references to bound resources; the
    // releases below could not free them while it did.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetTexture(0, nullptr);
    for (IDirect3DTexture9* texture : textures) {
      // Entries stay null when creation stopped early.
      if (texture != nullptr) texture->Release();
    }
    if (indices != nullptr) indices->Release();
    if (vertices != nullptr) vertices->Release();
  }
};

// Serves both vertex and index buffers; offset 0 with size 0 locks the whole buffer.
template <typename Buffer>
bool Fill(Buffer* buffer, const void* data, UINT bytes) {
  void* locked = nullptr;
  if (FAILED(buffer->Lock(0, 0, &locked, 0))) return false;
  std::memcpy(locked, data, bytes);
  return SUCCEEDED(buffer->Unlock());
}

bool Fill(IDirect3DTexture9* texture, const std::vector<DWORD>& texels) {
  D3DLOCKED_RECT rect{};
  if (FAILED(texture->LockRect(0, &rect, nullptr, 0))) return false;
  for (int y = 0; y < kTextureSize; ++y) {
    // Copied row by row because Pitch, the byte distance between rows, may exceed the 32 bytes (8
    // texels of 4) that a row holds.
    std::memcpy(static_cast<unsigned char*>(rect.pBits) + static_cast<std::size_t>(y) * rect.Pitch,
                texels.data() + static_cast<std::size_t>(y) * kTextureSize,
                kTextureSize * sizeof(DWORD));
  }
  return SUCCEEDED(texture->UnlockRect(0));
}

}  // namespace

bool DrawWithDevice(IDirect3DDevice9* device, const Scene& scene, int frames, DrawTimes* times,
                    std::string* error) {
  Made made{device};
  const auto vertex_bytes = static_cast<UINT>(scene.vertices.size() * sizeof(BoxVertex));
  const auto index_bytes = static_cast<UINT>(scene.indices.size() * sizeof(std::uint16_t));
  // The && chain stops at the first failure, so Fill is not reached with a buffer that was not
  // created.
  bool ok = SUCCEEDED(device->CreateVertexBuffer(vertex_bytes, D3DUSAGE_WRITEONLY, kBoxFvf,
                                                 D3DPOOL_MANAGED, &made.vertices, nullptr)) &&
            Fill(made.vertices, scene.vertices.data(), vertex_bytes) &&
            SUCCEEDED(device->CreateIndexBuffer(index_bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                D3DPOOL_MANAGED, &made.indices, nullptr)) &&
            Fill(made.indices, scene.indices.data(), index_bytes);
  for (int t = 0; t < 2 && ok; ++t) {
    ok = SUCCEEDED(device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, &made.textures[t], nullptr)) &&
         Fill(made.textures[t], scene.textures[t]);
  }
  if (!ok) {
    *error = "cannot make the buffers and textures";
    return false;
  }
  // The vertices carry no normals to light.
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetTransform(D3DTS_VIEW, &scene.view);
  device->SetTransform(D3DTS_PROJECTION, &scene.projection);
  device->SetFVF(kBoxFvf);
  device->SetStreamSource(0, made.vertices, 0, sizeof(BoxVertex));
  device->SetIndices(made.indices);
  const auto draws = static_cast<int>(scene.worlds.size());
  const auto vertex_count = static_cast<UINT>(scene.vertices.size());
  const auto triangles = static_cast<UINT>(scene.indices.size() / 3);
  HRESULT failed = D3D_OK;
  const std::int64_t start = WallNs();
  for (int frame = 0; frame < frames; ++frame) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    const std::int64_t cpu0 = ThreadCpuNs();
    const std::int64_t wall0 = WallNs();
    for (int i = 0; i < draws; ++i) {
      device->SetTexture(0, made.textures[TextureOf(i)]);
      // Boxes are wound clockwise from outside, so D3DCULL_CCW drops their far sides. Draws 0 and
      // 3 are unculled; 1, 2, 4 and 5 are culled.
      device->SetRenderState(D3DRS_CULLMODE, CulledAt(i) ? D3DCULL_CCW : D3DCULL_NONE);
      device->SetTransform(D3DTS_WORLD, &scene.worlds[static_cast<std::size_t>(i)]);
      const HRESULT hr =
          device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertex_count, 0, triangles);
      // A failure doesn't cut the run short; it is kept and reported after the last frame.
      if (FAILED(hr)) failed = hr;
    }
    // Summed over frames, whereas frames_ns is assigned once.
    times->cpu_ns += ThreadCpuNs() - cpu0;
    times->wall_ns += WallNs() - wall0;
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  times->frames_ns = WallNs() - start;
  if (FAILED(failed)) {
    *error = "a draw failed";
    return false;
  }
  return true;
}

}  // namespace pelto::draw_calls
