// The scene through pelto's device, made on a headless surface.
#include "bench/draw_calls/device_draws.h"
#include "bench/draw_calls/draw_runs.h"
#include "d3d9/device_factory.h"
#include "gl/gl_surface.h"
#include "host/run.h"
#include "run/program_run.h"
#include "run/window_backends.h"

namespace pelto::draw_calls {

// Timings go straight into result->times, while result->last_frame is filled only after the
// drawing has succeeded.
bool RunPelto(const Scene& scene, int frames, RunResult* result, std::string* error) {
  // The device belongs to a run, as in a program (main() installs one).
  static platform::ProgramRun run(platform::WindowBackends());
  platform::InstallRun(run);
  std::unique_ptr<platform::GlSurface> surface =
      platform::CreateSurfacelessGlSurface(kWidth, kHeight, error);
  if (surface == nullptr) return false;
  // The back buffer's width and height stay 0 here; the size goes to CreateDeviceOnSurface as its
  // own arguments.
  D3DPRESENT_PARAMETERS params{};
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = nullptr;
  if (FAILED(
          platform::CreateDeviceOnSurface(std::move(surface), params, kWidth, kHeight, &device))) {
    *error = "no device";
    return false;
  }
  bool ok = DrawWithDevice(device, scene, frames, &result->times, error);
  int width = 0;
  int height = 0;
  // The frame must be read while the device still exists, so before Release. When the drawing
  // failed, && skips the read and *error keeps the message from DrawWithDevice.
  if (ok && !platform::ReadBackBufferRgb(device, &result->last_frame, &width, &height)) {
    *error = "cannot read the frame back";
    ok = false;
  }
  // Success and both later failures meet here, so the device is released once on each path.
  device->Release();
  return ok;
}

}  // namespace pelto::draw_calls
