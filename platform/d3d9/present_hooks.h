// What happens around each Present of the device: pacing, frame counting
// (PELTO_FRAMES), screenshots (PELTO_SCREENSHOT) and frame timing
// (PELTO_STATS). The device calls these; the runtime implements them.
#ifndef PELTO_PLATFORM_COMMON_PRESENT_HOOKS_H_
#define PELTO_PLATFORM_COMMON_PRESENT_HOOKS_H_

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

// Called by the device after each presented frame. Reads the frame only when
// a screenshot needs it.
void OnFramePresented(FrameSource& frame);

// Whether the device should pace its presents to the display refresh.
bool PresentWantsVsync(bool headless);

// Named moments of start-up for the detailed stats (PELTO_STATS=2): the
// device marks them as it reaches them ("context", "shaders", ...). A phase
// marked again moves to the later time; marks after the first present are
// ignored, so each phase ends where its last piece before the first frame did.
void MarkStartupPhase(const char* name);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_COMMON_PRESENT_HOOKS_H_
