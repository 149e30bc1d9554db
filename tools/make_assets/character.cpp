#include "tools/make_assets/character.h"

#include <vector>

#include "tools/make_assets/shape_painter.h"

namespace pelto::assets {
namespace {

constexpr Rgb kSkin{246, 200, 164};
constexpr Rgb kHair{120, 62, 30};
constexpr Rgb kTunic{212, 48, 46};
constexpr Rgb kScarf{250, 204, 56};
constexpr Rgb kTrousers{48, 84, 186};
constexpr Rgb kBoots{104, 60, 34};
constexpr Rgb kBelt{70, 42, 26};
constexpr Rgb kBuckle{246, 210, 80};
constexpr Rgb kEye{36, 28, 44};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kCheek{240, 150, 140};
constexpr Rgb kMouth{150, 60, 60};

constexpr int kRim = kSub;  // a one-pixel outline

// Shapes from corners given in whole pixels.
Shape Ellipse(int x0, int y0, int x1, int y1, Rgb fill, int outline = kRim, bool shaded = true) {
  return {
      Shape::Kind::kEllipse, x0 * kSub, y0 * kSub, x1 * kSub, y1 * kSub, 0, fill, outline, shaded};
}

Shape Box(int x0, int y0, int x1, int y1, int radius, Rgb fill, int outline = kRim,
          bool shaded = true) {
  return {Shape::Kind::kRoundRect, x0 * kSub, y0 * kSub, x1 * kSub, y1 * kSub,
          radius * kSub,           fill,      outline,   shaded};
}

std::vector<Shape> Figure() {
  return {
      // Legs and boots, with a see-through gap between them; the boots run
      // past the bottom edge so the soles are cut flat on it.
      Box(24, 46, 30, 58, 2, kTrousers),
      Box(34, 46, 40, 58, 2, kTrousers),
      Box(21, 55, 30, 68, 3, kBoots),
      Box(34, 55, 43, 68, 3, kBoots),
      // Arms behind the body, hands at their ends.
      Box(15, 30, 23, 46, 4, kTunic),
      Box(41, 30, 49, 46, 4, kTunic),
      Ellipse(14, 42, 22, 50, kSkin),
      Ellipse(42, 42, 50, 50, kSkin),
      // Body, belt and buckle.
      Box(21, 28, 43, 50, 6, kTunic),
      Box(21, 41, 43, 45, 1, kBelt, kRim, false),
      Box(29, 40, 35, 46, 1, kBuckle, kRim / 2),
      // Scarf under the chin.
      Ellipse(22, 25, 42, 33, kScarf),
      // Head: hair behind, face, fringe over the forehead.
      Ellipse(17, 3, 47, 28, kHair),
      Ellipse(20, 9, 44, 31, kSkin),
      Box(21, 7, 43, 14, 4, kHair, 0),
      Ellipse(19, 9, 24, 19, kHair, 0),
      Ellipse(40, 9, 45, 19, kHair, 0),
      // Face details.
      Box(25, 16, 29, 22, 2, kEye, 0, false),
      Box(35, 16, 39, 22, 2, kEye, 0, false),
      Box(26, 17, 27, 18, 0, kWhite, 0, false),
      Box(36, 17, 37, 18, 0, kWhite, 0, false),
      Ellipse(22, 22, 26, 25, kCheek, 0, false),
      Ellipse(38, 22, 42, 25, kCheek, 0, false),
      Box(30, 25, 34, 27, 1, kMouth, 0, false),
  };
}

}  // namespace

RgbaPicture DrawCharacter() { return PaintShapes(kCharacterSize, kCharacterSize, Figure()); }

}  // namespace pelto::assets
