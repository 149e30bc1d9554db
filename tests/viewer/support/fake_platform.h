// A scripted stand-in for the Win32 calls, Direct3DCreate9 and texture
// loading that the viewer makes, so tests can drive the message loop, the
// keys and device setup and see what the viewer did.
#ifndef PELTO_TESTS_VIEWER_SUPPORT_FAKE_PLATFORM_H_
#define PELTO_TESTS_VIEWER_SUPPORT_FAKE_PLATFORM_H_

#include <d3d9.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/viewer/support/recording_device.h"

namespace pelto::test {

struct FakePlatform {
  // Message queue of the thread; PostQuitMessage sets quit_posted, which is
  // delivered as WM_QUIT once the queue is empty, as on Windows.
  std::deque<MSG> queue;
  bool quit_posted = false;
  std::vector<std::string> log;      // platform calls in order, e.g. "PeekMessageA"
  std::vector<MSG> default_handled;  // messages that reached DefWindowProcA
  WNDPROC window_proc = nullptr;
  HWND window = reinterpret_cast<HWND>(0x1234);

  // GetAsyncKeyState answers from here; each query clears the key's low byte.
  std::map<int, SHORT> key_state;
  std::vector<int> key_queries;  // virtual keys in the order they were asked

  // Direct3DCreate9 returns null when false; CreateDevice fails when false.
  bool create_d3d_succeeds = true;
  bool create_device_succeeds = true;
  RecordingDevice device;
  std::vector<std::string> d3d_log;  // "Direct3DCreate9", "CreateDevice", "Release d3d"
  struct CreateDeviceArgs {
    UINT adapter = 99;
    D3DDEVTYPE type{};
    HWND focus = nullptr;
    DWORD flags = 0;
    D3DPRESENT_PARAMETERS params{};
  } created;  // the arguments of the last CreateDevice

  // Texture loads: the paths asked for; a path listed in loadable gets a
  // texture made on the device.
  std::vector<std::string> texture_loads;
  std::vector<std::string> loadable;

  // Runs between frames: tests use it to post messages or end the loop.
  std::function<void(int frame)> on_frame;

  void Reset();
};

FakePlatform& Fake();

}  // namespace pelto::test

#endif  // PELTO_TESTS_VIEWER_SUPPORT_FAKE_PLATFORM_H_
