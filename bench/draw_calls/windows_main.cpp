// draw_call_bench.exe: the Windows build of draw_call_bench's pelto
// program, the same scene and draws through the system's Direct3D 9 in a
// window of its own (under Wine: Wine's Direct3D on GL). Prints the line
// draw_call_bench prints, with program=windows and no coverage.
#include <windows.h>
#include <d3d9.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/draw_calls/device_draws.h"

namespace pelto::draw_calls {

// Kernel and user time are added, so work done in the system on this thread's behalf counts too. A
// failed query gives 0.
std::int64_t ThreadCpuNs() {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  // The halves join into one 64-bit count: high 1 and low 5 give 4294967296 + 5. The low half is
  // unsigned, so widening it brings no sign bits into the high half.
  auto ticks = [](const FILETIME& t) {
    return (static_cast<std::int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return (ticks(kernel) + ticks(user)) * 100;  // 100 ns ticks
}

// Only the difference between two calls means anything. The product is taken in double because in
// 64-bit integers it would overflow past about 9.2e9 counts, some 15 minutes at 10 MHz. At that
// rate 25,000,000 counts become 2.5e9 ns.
std::int64_t WallNs() {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<std::int64_t>(static_cast<double>(now.QuadPart) * 1e9 /
                                   static_cast<double>(frequency.QuadPart));
}

}  // namespace pelto::draw_calls

namespace {

// The whole text must be a decimal number: "60x" stops at the x and gives -1. A number too big for
// long comes back from strtol as its limit, which the range check refuses. The caller prints the
// message.
long CountFrom(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 1000000) return -1;
  return value;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

// Returns the exit code, so main can report and leave in one statement.
int Fail(const char* why) {
  std::fprintf(stderr, "draw_call_bench: %s\n", why);
  return 1;
}

}  // namespace

int main() {
  using namespace pelto::draw_calls;
  const long frames = CountFrom("DRAW_CALLS_FRAMES", 60);
  const long per_frame = CountFrom("DRAW_CALLS_PER_FRAME", 2000);
  if (frames < 0 || per_frame < 0) return Fail("DRAW_CALLS_* must be counts from 1 to 1000000");

  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = "draw_call_bench";
  if (RegisterClassExA(&window_class) == 0) return Fail("cannot register the window class");
  // The rectangle starts as the client area and grows by the frame, which can make left and top
  // negative. The outer size is therefore taken from differences, leaving a client area that
  // matches the back buffer.
  RECT rect{0, 0, kWidth, kHeight};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  const HWND window = CreateWindowExA(0, "draw_call_bench", "draw_call_bench", WS_OVERLAPPEDWINDOW,
                                      0, 0, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                      nullptr, instance, nullptr);
  if (window == nullptr) return Fail("cannot create the window");
  ShowWindow(window, SW_SHOW);
  // Handles what creating and showing the window queued; PeekMessageA does not wait, so the loop
  // ends once the queue is empty.
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);

  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (d3d == nullptr) return Fail("no Direct3D 9");
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = kWidth;
  params.BackBufferHeight = kHeight;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  // Presents must not wait for the display's refresh, as they count in frames_ns: at 60 Hz a wait
  // of 16.7 ms over 2000 draws would add about 8300 ns to each.
  params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = nullptr;
  if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                               D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device))) {
    d3d->Release();
    return Fail("cannot create the device");
  }
  const Scene scene = MakeScene(static_cast<int>(per_frame));
  DrawTimes times;
  std::string error;
  const bool drawn = DrawWithDevice(device, scene, static_cast<int>(frames), &times, &error);
  // Cleanup comes before the check of drawn, so a failed run releases everything too. The error
  // text is a local string and outlives the device.
  device->Release();
  d3d->Release();
  DestroyWindow(window);
  if (!drawn) return Fail(error.c_str());
  // Converted before multiplying: the largest counts give 10^12 draws, too many for Windows'
  // 32-bit long.
  const double draws = static_cast<double>(frames) * static_cast<double>(per_frame);
  std::printf(
      "draw_call_bench: program=windows frames=%ld per_frame=%ld cpu_ns_per_draw=%.1f "
      "wall_ns_per_draw=%.1f frames_ns_per_draw=%.1f\n",
      frames, per_frame, static_cast<double>(times.cpu_ns) / draws,
      static_cast<double>(times.wall_ns) / draws, static_cast<double>(times.frames_ns) / draws);
  return 0;
}
