// What happens around each Present of the device: pacing, frame counting
// (PELTO_FRAMES), screenshots (PELTO_SCREENSHOT) and frame timing
// (PELTO_STATS). The device calls the two functions below; the runtime, a
// layer above, does the work and registers its hooks at start-up
// (InstallRunHooks in runtime/run_state.h). With none registered a present
// only presents.
#ifndef PELTO_PLATFORM_D3D9_PRESENT_HOOKS_H_
#define PELTO_PLATFORM_D3D9_PRESENT_HOOKS_H_

#include <cstdint>
#include <vector>

namespace pelto::platform {

// Reads the frame just presented, as 8-bit RGB rows from the top down.
class FrameSource {
 public:
  virtual bool ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) = 0;

 protected:
  ~FrameSource() = default;
};

struct PresentHooks {
  void (*frame_presented)(FrameSource& frame, bool minimized) = nullptr;
  void (*startup_phase)(const char* name) = nullptr;
};

// Replaces the registered hooks.
void SetPresentHooks(const PresentHooks& hooks);

// Called by the device after each presented frame, with whether the window
// is minimised. Reads the frame only when a screenshot needs it.
void OnFramePresented(FrameSource& frame, bool minimized = false);

// Named moments of start-up for the detailed stats (PELTO_STATS=2): the
// device marks them as it reaches them ("context", "shaders", ...). A phase
// marked again moves to the later time; marks after the first present are
// ignored, so each phase ends where its last piece before the first frame did.
void MarkStartupPhase(const char* name);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_D3D9_PRESENT_HOOKS_H_
