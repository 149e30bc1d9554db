// Paints a list of simple filled shapes into an RGBA picture with 4 x 4
// supersampling, all in integer arithmetic: coverage becomes alpha, so edges
// get a one-pixel anti-aliased ramp, and every pixel left fully transparent
// takes the colour of the figure next to it, so filtering shows no dark fringe.
#pragma once

#include <vector>

#include "tools/make_assets/image.h"

namespace pelto::assets {

// Shape coordinates are in 1/8 pixel: pixel (x, y) covers x*8 .. x*8+8.
inline constexpr int kSub = 8;

struct Shape {
  enum class Kind { kEllipse, kRoundRect };
  Kind kind = Kind::kEllipse;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box, x0 < x1, y0 < y1
  int radius = 0;                      // corner radius of a rounded rectangle
  Rgb fill;
  int outline = 0;     // width of a dark rim around the shape, 0 for none
  bool shaded = true;  // toon-shaded as if lit from the top left
};

// The rim colour used for every outlined shape.
inline constexpr Rgb kOutline{34, 24, 30};

// Shapes are painted in order, each over the ones before it (its rim first).
RgbaPicture PaintShapes(int width, int height, const std::vector<Shape>& shapes);

}  // namespace pelto::assets
