/*
 * Turns away buffer requests with a zero length, unsupported usage bits, an unfit pool or too many
 * bytes.
 */
#include "d3d9/device_buffer.h"

namespace pelto::d3d9 {

HRESULT CheckBufferRequest(UINT length, DWORD usage, D3DPOOL pool) {
  constexpr DWORD kSupportedUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
  if (length == 0 || (usage & ~kSupportedUsage) != 0) return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) {
    return D3DERR_INVALIDCALL;  // scratch buffers cannot be drawn from
  }
  if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  // Tested last, so bad arguments fail as invalid calls whatever the length.
  if (length > kMaxBufferBytes) return D3DERR_OUTOFVIDEOMEMORY;
  return D3D_OK;
}

}  // namespace pelto::d3d9
