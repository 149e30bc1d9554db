#include "tools/make_assets/shape_painter.h"

#include <cstdint>
#include <cstdlib>

#include "tools/make_assets/color.h"

namespace pelto::assets {
namespace {

constexpr int kSamples = 4;  // per pixel along each axis

// Point (px, py), in 1/16 pixel, inside the shape grown by `grow` (1/8 pixel)?
// Doubled coordinates keep the centre of an odd-sized box on the integer grid.
bool Inside(const Shape& s, int px, int py, int grow) {
  const std::int64_t dx = std::abs(px - (s.x0 + s.x1));
  const std::int64_t dy = std::abs(py - (s.y0 + s.y1));
  const std::int64_t hx = (s.x1 - s.x0) + 2 * grow;  // half extent, doubled
  const std::int64_t hy = (s.y1 - s.y0) + 2 * grow;
  if (s.kind == Shape::Kind::kEllipse) {
    return dx * dx * hy * hy + dy * dy * hx * hx <= hx * hx * hy * hy;
  }
  const std::int64_t r = 2 * (s.radius + grow);
  const std::int64_t qx = dx - (hx - r);
  const std::int64_t qy = dy - (hy - r);
  if (dx > hx || dy > hy) return false;
  if (qx <= 0 || qy <= 0) return true;
  return qx * qx + qy * qy <= r * r;
}

// Three tones: a highlight towards the top left, a shadow towards the bottom
// right, the plain colour between.
Rgb ShadedFill(const Shape& s, int px, int py) {
  if (!s.shaded) return s.fill;
  const int hx = (s.x1 - s.x0);
  const int hy = (s.y1 - s.y0);
  const int u = (px - (s.x0 + s.x1)) * 256 / hx;  // -256 .. 256 across the shape
  const int v = (py - (s.y0 + s.y1)) * 256 / hy;
  const int slope = u + v / 2;
  if (slope > 110) return ScalePercent(s.fill, 76);
  if (slope < -150) return Brighten(s.fill, 26);
  return s.fill;
}

struct Accumulator {
  int r = 0, g = 0, b = 0, covered = 0;
};

void FillTransparentFromNeighbours(RgbaPicture& picture) {
  // Grow the figure's colours outwards one ring per pass until every pixel
  // has one; alpha stays 0 outside the figure.
  std::vector<bool> known(picture.pixels.size());
  for (std::size_t i = 0; i < known.size(); ++i) known[i] = picture.pixels[i].a != 0;
  bool changed = true;
  while (changed) {
    changed = false;
    std::vector<bool> next = known;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * picture.width + x;
        if (known[i]) continue;
        Accumulator sum;
        for (const auto& [dx, dy] :
             {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
          const std::size_t j = static_cast<std::size_t>(ny) * picture.width + nx;
          if (!known[j]) continue;
          sum.r += picture.pixels[j].r;
          sum.g += picture.pixels[j].g;
          sum.b += picture.pixels[j].b;
          ++sum.covered;
        }
        if (sum.covered == 0) continue;
        picture.pixels[i] = {ClampByte(sum.r / sum.covered), ClampByte(sum.g / sum.covered),
                             ClampByte(sum.b / sum.covered), 0};
        next[i] = true;
        changed = true;
      }
    }
    known = std::move(next);
  }
}

}  // namespace

RgbaPicture PaintShapes(int width, int height, const std::vector<Shape>& shapes) {
  RgbaPicture out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Accumulator sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Sample centres at 1/8, 3/8, 5/8 and 7/8 of the pixel, in 1/16 pixel.
          const int px = x * 2 * kSub + 2 * sx * 2 + 2;
          const int py = y * 2 * kSub + 2 * sy * 2 + 2;
          bool hit = false;
          Rgb colour;
          for (const Shape& s : shapes) {
            if (s.outline > 0 && Inside(s, px, py, s.outline)) {
              hit = true;
              colour = kOutline;
            }
            if (Inside(s, px, py, 0)) {
              hit = true;
              colour = ShadedFill(s, px, py);
            }
          }
          if (!hit) continue;
          sum.r += colour.r;
          sum.g += colour.g;
          sum.b += colour.b;
          ++sum.covered;
        }
      }
      if (sum.covered == 0) continue;
      out.At(x, y) = {
          ClampByte(sum.r / sum.covered), ClampByte(sum.g / sum.covered),
          ClampByte(sum.b / sum.covered),
          ClampByte((sum.covered * 255 + kSamples * kSamples / 2) / (kSamples * kSamples))};
    }
  }
  FillTransparentFromNeighbours(out);
  return out;
}

}  // namespace pelto::assets
