// Direct3DCreate9 and the Direct3D object: one adapter (the GL driver), one
// device type (HAL), windowed devices only.
#include <pelto_com.h>

#include <cstdio>
#include <new>
#include <string>

#include "d3d9/adapter_queries.h"
#include "d3d9/depth_stencil_format.h"
#include "d3d9/device.h"
#include "d3d9/device_factory.h"
#include "gl/gl_api.h"
#include "win32/window_backend.h"
#include "win32/gl_surface_for_window.h"
#include "text/decimal_text.h"

namespace pelto::d3d9 {
namespace {

// Picks out the three vertex processing bits, so that other creation flags do not disturb the
// comparison in CreateChecked.
constexpr DWORD kVertexProcessingFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                         D3DCREATE_MIXED_VERTEXPROCESSING;
// The limit for each side. CreateChecked's message and CreateDeviceOnSurface write the same number
// out, so they have to change together with it.
constexpr UINT kMaxBackBufferSize = 16384;

// The checks CreateDevice makes of the presentation parameters that do not
// depend on the window. Returns a failed HRESULT and sets *why on failure.
HRESULT CheckPresentParameters(const D3DPRESENT_PARAMETERS& p, std::string* why) {
  // The first check that fails decides both the result and the reason. The size fields are not
  // looked at, because each caller settles the size in its own way.
  if (!p.Windowed) {
    *why = "only windowed devices are supported (Windowed must be TRUE)";
    return D3DERR_INVALIDCALL;
  }
  // An unknown format means the caller leaves the choice open; CreateChecked reports it back as
  // X8R8G8B8.
  if (p.BackBufferFormat != D3DFMT_UNKNOWN && p.BackBufferFormat != D3DFMT_X8R8G8B8 &&
      p.BackBufferFormat != D3DFMT_A8R8G8B8) {
    *why = "back buffer format " + platform::DecimalText(p.BackBufferFormat) + " is not supported";
    return D3DERR_INVALIDCALL;
  }
  // A count of 0 passes and is written back as 1 by CreateChecked.
  if (p.BackBufferCount > 3) {
    *why = "at most 3 back buffers can be asked for";
    return D3DERR_INVALIDCALL;
  }
  // A valid request that cannot be met here, hence "not available" and not "invalid call".
  if (p.MultiSampleType != D3DMULTISAMPLE_NONE) {
    *why = "multisampled back buffers are not supported";
    return D3DERR_NOTAVAILABLE;
  }
  // The known swap effects are numbered 1 to 3 without gaps, so a range test is enough; a zeroed
  // structure fails it with 0.
  if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY) {
    *why = "unknown swap effect " + platform::DecimalText(p.SwapEffect);
    return D3DERR_INVALIDCALL;
  }
  // Only the answer matters here, so the storage found is dropped. The depth format is not
  // examined unless an automatic depth buffer is asked for, so it may then hold anything.
  DepthStencilStorage depth;
  if (p.EnableAutoDepthStencil && !DepthStencilStorageFor(p.AutoDepthStencilFormat, &depth, why)) {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

// Holds no data of its own. The adapter queries go straight to free functions of the same names,
// while the display mode and device creation are handled here.
class Direct3D9 final : public ComObject<Direct3D9, IDirect3D9> {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    return QueryAmong(riid, object, {&IID_IDirect3D9});
  }

  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* id) override {
    // The namespace has to be spelled out in these forwarding methods: the bare name would find
    // the method itself, which would then call itself without end.
    return d3d9::GetAdapterIdentifier(adapter, flags, id);
  }
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    return d3d9::GetAdapterModeCount(adapter, format);
  }
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                           D3DDISPLAYMODE* out) override {
    return d3d9::EnumAdapterModes(adapter, format, mode, out);
  }
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                          D3DFORMAT back_buffer_format, BOOL windowed) override {
    return d3d9::CheckDeviceType(adapter, type, adapter_format, back_buffer_format, windowed);
  }
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                            D3DRESOURCETYPE resource, D3DFORMAT format) override {
    return d3d9::CheckDeviceFormat(adapter, type, adapter_format, usage, resource, format);
  }
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                                     D3DMULTISAMPLE_TYPE samples, DWORD* quality_levels) override {
    return d3d9::CheckDeviceMultiSampleType(adapter, type, format, windowed, samples,
                                            quality_levels);
  }
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                                 D3DFORMAT render_target_format,
                                 D3DFORMAT depth_stencil_format) override {
    return d3d9::CheckDepthStencilMatch(adapter, type, adapter_format, render_target_format,
                                        depth_stencil_format);
  }
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    return d3d9::GetDeviceCaps(adapter, type, caps);
  }

  // The desktop's mode: 32-bit colour, and the display's size and rate
  // where a window system tells them; without a display (headless), a
  // 1024 x 768 one at 60 Hz.
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (adapter != D3DADAPTER_DEFAULT || mode == nullptr) return D3DERR_INVALIDCALL;
    // There may be no started backend, so it is tested before each use. Size and rate fall back
    // separately: a backend that reports 1920 x 1080 but a rate of 0 gives 1920 x 1080 at 60 Hz.
    platform::WindowBackend* backend = platform::TheRun().started_window_backend();
    int width = 0;
    int height = 0;
    if (backend == nullptr || !backend->DisplaySize(&width, &height)) {
      // Both are set, so that nothing a failed DisplaySize wrote is kept.
      width = 1024;
      height = 768;
    }
    const int hz = backend != nullptr ? backend->RefreshRateHz() : 0;
    mode->Width = static_cast<UINT>(width);
    mode->Height = static_cast<UINT>(height);
    mode->RefreshRate = hz > 0 ? static_cast<UINT>(hz) : 60;
    mode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
  }

  // Clears *out before anything can fail, leaves the work to CreateChecked and prints its reason
  // on failure.
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behavior,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** out) override {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = nullptr;
    std::string why;
    const HRESULT hr = CreateChecked(adapter, type, focus, behavior, params, out, &why);
    // Without any window, the window system has already said why it could
    // not make one; the caller then reports the device in its own words.
    const bool no_window =
        focus == nullptr && (params == nullptr || params->hDeviceWindow == nullptr);
    // With no window named, any failure is silent, whatever its reason; the caller still gets the
    // HRESULT.
    if (FAILED(hr) && !no_window)
      std::fprintf(stderr, "pelto: cannot create the Direct3D device: %s\n", why.c_str());
    return hr;
  }

 private:
  // Private, so that outside code cannot delete the object or put it on the stack and bypass the
  // reference count.
  ~Direct3D9() = default;
  friend ComObject;  // deletes it at the last Release

  // Checks the arguments first, then the window and the size, and makes the GL surface last, so a
  // rejected call never creates a context. The caller's params are changed only on success.
  HRESULT CreateChecked(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behavior,
                        D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** out, std::string* why) {
    if (params == nullptr) {
      *why = "no presentation parameters";
      return D3DERR_INVALIDCALL;
    }
    if (adapter != D3DADAPTER_DEFAULT) {
      *why = "adapter " + platform::DecimalText(adapter) + " does not exist (there is one adapter)";
      return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL) {
      *why = "only the HAL device type is available";
      // Device types Direct3D knows but this adapter lacks are "not available"; numbers that are
      // no device type at all are an invalid call.
      return type == D3DDEVTYPE_REF || type == D3DDEVTYPE_SW || type == D3DDEVTYPE_NULLREF
                 ? D3DERR_NOTAVAILABLE
                 : D3DERR_INVALIDCALL;
    }
    // Hardware processing (0x40) with the pure device flag (0x10) leaves 0x40 and passes. Software
    // with hardware leaves 0x60 and fails, as does 0 when no kind is named.
    const DWORD processing = behavior & kVertexProcessingFlags;
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
      *why = "the behaviour flags must name exactly one kind of vertex processing";
      return D3DERR_INVALIDCALL;
    }
    // The device window wins over the focus window, which is only a fallback.
    const HWND window = params->hDeviceWindow != nullptr ? params->hDeviceWindow : focus;
    if (window == nullptr) {
      *why = "neither a focus window nor a device window was given";
      return D3DERR_INVALIDCALL;
    }
    const HRESULT checked = CheckPresentParameters(*params, why);
    if (FAILED(checked)) return checked;

    UINT width = params->BackBufferWidth;
    UINT height = params->BackBufferHeight;
    // Each missing side is filled in by itself: 800 x 0 on a 640 x 480 client area gives 800 x
    // 480. The window is not measured when both sides are given.
    if (width == 0 || height == 0) {
      RECT client{};
      if (!GetClientRect(window, &client)) {
        *why = "the window's client area cannot be read (is it a window of this program?)";
        return D3DERR_INVALIDCALL;
      }
      // A minimised window has no client area; Direct3D then uses 1 pixel.
      if (width == 0) width = static_cast<UINT>(std::max<LONG>(1, client.right - client.left));
      if (height == 0) height = static_cast<UINT>(std::max<LONG>(1, client.bottom - client.top));
    }
    // Tested after the window has filled in missing sides, so sizes taken from the window are held
    // to the limit too.
    if (width > kMaxBackBufferSize || height > kMaxBackBufferSize) {
      *why = "the back buffer would be larger than 16384 pixels";
      return D3DERR_INVALIDCALL;
    }

    std::string surface_error;
    std::unique_ptr<platform::GlSurface> surface =
        platform::CreateGlSurfaceForWindow(window, &surface_error);
    if (surface == nullptr) {
      *why = "no OpenGL 3.3 context: " + surface_error;
      return D3DERR_NOTAVAILABLE;
    }
    // A copy, so that the device is told the window really chosen while the caller's hDeviceWindow
    // stays as it was. Its size fields may still be 0; the settled size is passed separately.
    D3DPRESENT_PARAMETERS used = *params;
    used.hDeviceWindow = window;
    // Must come before the surface is moved into Device::Create, which leaves the pointer here
    // null.
    const platform::PresentOptions options = platform::TheRun().PresentOptionsFor(*surface);
    const HRESULT hr =
        Device::Create(this, std::move(surface), used, width, height, options, out, why);
    if (SUCCEEDED(hr)) {
      // Direct3D writes back what it chose.
      params->BackBufferWidth = width;
      params->BackBufferHeight = height;
      // The caller sees a concrete format and count in place of the "you choose" values it passed.
      if (params->BackBufferFormat == D3DFMT_UNKNOWN) params->BackBufferFormat = D3DFMT_X8R8G8B8;
      if (params->BackBufferCount == 0) params->BackBufferCount = 1;
    }
    return hr;
  }
};

}  // namespace

// Returns null when memory runs out instead of throwing, since callers expect a plain COM result.
// The caller owns the reference it gets and must release it.
IDirect3D9* NewDirect3D9() { return new (std::nothrow) Direct3D9(); }

}  // namespace pelto::d3d9

// Null means either an unknown version or no memory; the caller cannot tell which.
IDirect3D9* WINAPI Direct3DCreate9(UINT SDKVersion) {
  // 31 is this header's version, 32 the current SDK's; the interfaces here
  // are the same under both.
  if (SDKVersion != 31 && SDKVersion != 32) return nullptr;
  return pelto::d3d9::NewDirect3D9();
}

namespace pelto::platform {

HRESULT CreateDeviceOnSurface(std::unique_ptr<GlSurface> surface,
                              const D3DPRESENT_PARAMETERS& params, int width, int height,
                              IDirect3DDevice9** device) {
  // Without a surface there is nothing to ask the run about, so default options are passed on with
  // the null surface.
  if (surface == nullptr) {
    return CreateDeviceOnSurface(nullptr, params, width, height, PresentOptions{}, device);
  }
  // Kept as its own statement: inside the call below, the surface could be moved from before it
  // was read, as argument order is not fixed.
  const PresentOptions options = TheRun().PresentOptionsFor(*surface);
  return CreateDeviceOnSurface(std::move(surface), params, width, height, options, device);
}

// Unlike CreateDevice, this needs no window and takes the size from its own arguments, which must
// both be positive; 0 does not mean "use the window's size".
HRESULT CreateDeviceOnSurface(std::unique_ptr<GlSurface> surface,
                              const D3DPRESENT_PARAMETERS& params, int width, int height,
                              const PresentOptions& options, IDirect3DDevice9** device) {
  if (device == nullptr) return D3DERR_INVALIDCALL;
  *device = nullptr;
  std::string why;
  HRESULT hr = D3D_OK;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    why = "the back buffer size must be 1 to 16384 pixels each way";
    hr = D3DERR_INVALIDCALL;
  } else {
    // The same checks CreateDevice makes, so both ways in accept the same formats, counts and swap
    // effects.
    hr = d3d9::CheckPresentParameters(params, &why);
  }
  if (SUCCEEDED(hr)) {
    IDirect3D9* d3d = d3d9::NewDirect3D9();
    // Returns without a message; the surface is freed along with the parameter that owns it.
    if (d3d == nullptr) return E_OUTOFMEMORY;
    hr = d3d9::Device::Create(d3d, std::move(surface), params, static_cast<UINT>(width),
                              static_cast<UINT>(height), options, device, &why);
    // Runs whether or not creation succeeded, so this function's reference is given up on both
    // paths.
    d3d->Release();  // the device holds its own reference
  }
  if (FAILED(hr))
    std::fprintf(stderr, "pelto: cannot create the Direct3D device: %s\n", why.c_str());
  return hr;
}

bool ReadBackBufferRgb(IDirect3DDevice9* device, std::vector<std::uint8_t>* rgb, int* width,
                       int* height) {
  // The cast gives null for a null pointer as well as for another implementation's device; the
  // outputs are then left untouched.
  auto* ours = dynamic_cast<d3d9::Device*>(device);
  return ours != nullptr && ours->ReadRgb(rgb, width, height);
}

std::uint64_t DeviceVertexUploads(IDirect3DDevice9* device) {
  auto* ours = dynamic_cast<d3d9::Device*>(device);
  // A 0 can therefore also mean that the device is not one of ours.
  return ours != nullptr ? ours->vertex_uploads() : 0;
}

DevicePrograms DeviceProgramCounts(IDirect3DDevice9* device) {
  auto* ours = dynamic_cast<d3d9::Device*>(device);
  if (ours == nullptr) return {};
  // The values go in by position, so their order must match the fields of DevicePrograms: built,
  // held, limit.
  return {ours->programs_built(), ours->programs_held(), d3d9::Device::kHeldPrograms};
}

// Not tied to a device; to measure one stretch of work, subtract a reading taken before it from
// one taken after.
std::uint64_t GlCallCount() { return gl::CallCount(); }

}  // namespace pelto::platform
