// A vertex buffer of the device (CreateVertexBuffer): any length from one
// vertex of its format up, pools DEFAULT, MANAGED and SYSTEMMEM, usage
// WRITEONLY and DYNAMIC. The format given is only described back (GetDesc);
// draws read the vertices as the device's SetFVF says.
#ifndef PELTO_PLATFORM_D3D9_VERTEX_BUFFER_H_
#define PELTO_PLATFORM_D3D9_VERTEX_BUFFER_H_

#include "d3d9/device_buffer.h"

namespace pelto::d3d9 {

class VertexBuffer final : public DeviceBuffer<VertexBuffer, IDirect3DVertexBuffer9> {
 public:
  // Checks the arguments as CreateVertexBuffer does and makes the buffer.
  static HRESULT Create(IDirect3DDevice9* device, std::shared_ptr<gl::GlContext> context,
                        UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                        IDirect3DVertexBuffer9** out);

  HRESULT QueryInterface(REFIID riid, void** object) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

 private:
  VertexBuffer(IDirect3DDevice9* device, std::shared_ptr<gl::GlContext> context,
               std::vector<std::uint8_t> bytes, DWORD usage, D3DPOOL pool, DWORD fvf)
      : DeviceBuffer(device, std::move(context), std::move(bytes), usage, pool), fvf_(fvf) {}
  ~VertexBuffer() = default;
  friend DeviceBuffer;
  friend ComObject;

  DWORD fvf_;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_VERTEX_BUFFER_H_
