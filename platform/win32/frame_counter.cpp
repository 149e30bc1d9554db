#include "win32/frame_counter.h"

namespace pelto::platform {
namespace {

PresentedFrameCounter g_counter = nullptr;

}  // namespace

void SetPresentedFrameCounter(PresentedFrameCounter counter) { g_counter = counter; }

long PresentedFramesSoFar() { return g_counter != nullptr ? g_counter() : 0; }

}  // namespace pelto::platform
