// The part of each window's client area that waits to be painted: what
// GetMessageA and PeekMessageA turn into WM_PAINT when nothing else is
// waiting, and what BeginPaint hands out and validates. One rectangle per
// window, the bounding box of what was invalidated (Windows keeps a region;
// the rectangle a paint is told of is its bounding box too).
#ifndef PELTO_PLATFORM_WIN32_UPDATE_REGIONS_H_
#define PELTO_PLATFORM_WIN32_UPDATE_REGIONS_H_

#include <windows.h>

#include <map>
#include <vector>

namespace pelto::platform {

class UpdateRegions {
 public:
  // Adds `area` (clipped by the caller to the client area; an empty one adds
  // nothing but may still ask for the erase) to the window's update region.
  void Invalidate(HWND hwnd, const RECT& area, bool erase);
  // Takes `area` out of the region; null takes all of it. A part that
  // leaves no rectangle behind keeps the region as it was: a paint too many
  // rather than one too few.
  void Validate(HWND hwnd, const RECT* area);
  void Forget(HWND hwnd);

  bool Pending(HWND hwnd) const;
  // The region's bounding box; empty when nothing waits.
  RECT Bounds(HWND hwnd) const;
  bool ErasePending(HWND hwnd) const;
  void ClearErase(HWND hwnd);
  // The windows with something to paint, in handle order.
  std::vector<HWND> PendingWindows() const;

 private:
  struct Region {
    RECT bounds{};
    bool erase = false;
  };
  std::map<HWND, Region> regions_;  // only windows with a non-empty region or an erase
};

bool IsEmptyRect(const RECT& rect);
// The overlap of two rectangles; empty (all zero) when they do not meet.
RECT IntersectRects(const RECT& a, const RECT& b);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_WIN32_UPDATE_REGIONS_H_
