// Ways into the device for the platform's own code and tests: a device on a
// GL surface of the caller's choosing (no window needed), reading its back
// buffer, and its counters.
#ifndef PELTO_PLATFORM_D3D9_DEVICE_FACTORY_H_
#define PELTO_PLATFORM_D3D9_DEVICE_FACTORY_H_

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gl/gl_surface.h"
#include "host/present_choice.h"

namespace pelto::platform {

// A device on `surface` with a width x height back buffer, checked as
// CreateDevice checks `params` (whose own size fields are ignored here). The
// device holds its own Direct3D object, so GetDirect3D works. On failure
// returns a failed HRESULT, leaves *device null and prints why on stderr.
// It presents as the run decides for the surface (Run::PresentOptionsFor),
// or as `options` say.
HRESULT CreateDeviceOnSurface(std::unique_ptr<GlSurface> surface,
                              const D3DPRESENT_PARAMETERS& params, int width, int height,
                              IDirect3DDevice9** device);
HRESULT CreateDeviceOnSurface(std::unique_ptr<GlSurface> surface,
                              const D3DPRESENT_PARAMETERS& params, int width, int height,
                              const PresentOptions& options, IDirect3DDevice9** device);

// The back buffer of a device made here or by CreateDevice, as 8-bit RGB
// rows from the top (after Present: the frame just presented). False for
// any other device.
bool ReadBackBufferRgb(IDirect3DDevice9* device, std::vector<std::uint8_t>* rgb, int* width,
                       int* height);

// Vertex uploads the device has made (draws whose bytes matched an earlier
// copy make none); 0 for any other device.
std::uint64_t DeviceVertexUploads(IDirect3DDevice9* device);

// The device's fixed-function programs: built so far (a program let go of
// and needed again is built again) and held now, at most `limit`; all 0 for
// any other device.
struct DevicePrograms {
  std::uint64_t built = 0;
  std::size_t held = 0;
  std::size_t limit = 0;
};
DevicePrograms DeviceProgramCounts(IDirect3DDevice9* device);

// GL calls made by the platform so far.
std::uint64_t GlCallCount();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_D3D9_DEVICE_FACTORY_H_
