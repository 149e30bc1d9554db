/*
 * Keeps one bounding box and one erase flag per window in a map, growing the box as areas are
 * invalidated and shrinking it as they are validated. An entry may exist for the erase flag alone,
 * with an empty box, so the pending queries test the box and not just whether an entry is there.
 */
#include "win32/update_regions.h"

#include <algorithm>

namespace pelto::platform {
namespace {

RECT Union(const RECT& a, const RECT& b) {
  // A new region starts as an all-zero box; without this test, min would stretch the union to the
  // origin.
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// `box` without `cut`, where what is left is one rectangle (or nothing);
// otherwise `box` unchanged.
RECT Subtract(const RECT& box, const RECT& cut) {
  const RECT overlap = IntersectRects(box, cut);
  if (IsEmptyRect(overlap)) return box;
  const bool full_width = overlap.left == box.left && overlap.right == box.right;
  const bool full_height = overlap.top == box.top && overlap.bottom == box.bottom;
  RECT left = box;
  if (full_width && full_height) return RECT{};
  // For a box 0,0,100,100, a full-width cut from y 0 to 30 moves top to 30. A cut from 30 to 60
  // touches neither edge, so the box stays whole.
  if (full_width && overlap.top == box.top) left.top = overlap.bottom;
  if (full_width && overlap.bottom == box.bottom) left.bottom = overlap.top;
  if (full_height && overlap.left == box.left) left.left = overlap.right;
  if (full_height && overlap.right == box.right) left.right = overlap.left;
  return left;
}

}  // namespace

bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return IsEmptyRect(r) ? RECT{} : r;
}

void UpdateRegions::Invalidate(HWND hwnd, const RECT& area, bool erase) {
  if (IsEmptyRect(area) && !erase) return;
  Region& region = regions_[hwnd];
  region.bounds = Union(region.bounds, area);
  // Once asked for, the erase survives later calls that do not ask for it.
  region.erase = region.erase || erase;
}

void UpdateRegions::Validate(HWND hwnd, const RECT* area) {
  const auto it = regions_.find(hwnd);
  if (it == regions_.end()) return;
  if (area == nullptr) {
    regions_.erase(it);
    return;
  }
  it->second.bounds = Subtract(it->second.bounds, *area);
  // Dropping the entry drops its erase flag too, which is why BeginPaint reads ErasePending before
  // it validates.
  if (IsEmptyRect(it->second.bounds)) regions_.erase(it);
}

void UpdateRegions::Forget(HWND hwnd) { regions_.erase(hwnd); }

bool UpdateRegions::Pending(HWND hwnd) const {
  const auto it = regions_.find(hwnd);
  return it != regions_.end() && !IsEmptyRect(it->second.bounds);
}

RECT UpdateRegions::Bounds(HWND hwnd) const {
  const auto it = regions_.find(hwnd);
  return it != regions_.end() ? it->second.bounds : RECT{};
}

bool UpdateRegions::ErasePending(HWND hwnd) const {
  const auto it = regions_.find(hwnd);
  return it != regions_.end() && it->second.erase;
}

void UpdateRegions::ClearErase(HWND hwnd) {
  const auto it = regions_.find(hwnd);
  if (it == regions_.end()) return;
  it->second.erase = false;
  if (IsEmptyRect(it->second.bounds)) regions_.erase(it);
}

std::vector<HWND> UpdateRegions::PendingWindows() const {
  std::vector<HWND> pending;
  for (const auto& [hwnd, region] : regions_) {
    if (!IsEmptyRect(region.bounds)) pending.push_back(hwnd);
  }
  return pending;
}

}  // namespace pelto::platform
