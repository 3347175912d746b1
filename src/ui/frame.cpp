// The four screen frames.
#include "ui/frame.h"

#include "ui/palette.h"

#include <string>

namespace sl::ui {
namespace {

// Draws every frame style with the same two steps, from a shape that holds its edges, line
// characters and color. The top and sides come first and the bottom last. Each step looks the
// shape up afresh and sets its color again, so a caller may print in other colors between them.
struct FrameShape {
  int top, bottom, left, right;
  char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
  int color;
};

FrameShape shapeOf(FrameStyle style) {
  switch (style) {
    case FrameStyle::kDoubleWhole:
      return {1, 25, 1, 80, '\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC', kFrameColor};
    case FrameStyle::kFullBlock:
      return {1, 23, 1, 80, '\xDB', '\xDB', '\xDB', '\xDB', '\xDB', '\xDB', kFrameColor};
    case FrameStyle::kSingle:
      return {1, 23, 1, 80, '\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9', kFrameColor};
    case FrameStyle::kSmallBox:
      // The small box is returned after the switch, so the function has a value on every path.
      break;
  }
  return {8, 14, 32, 49, '\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC', kTitleColor};
}

}  // namespace

void drawFrameTopAndSides(platform::CellScreen& s, FrameStyle style) {
  FrameShape f = shapeOf(style);
  // The cells between the corners: 80 - 1 - 1 = 78 for the wide frames, 49 - 32 - 1 = 16 for the
  // small box.
  const int inner = f.right - f.left - 1;
  s.color(f.color, kBlack);
  s.locate(f.top, f.left);
  s.print(std::string(1, f.topLeft) + std::string(static_cast<size_t>(inner), f.horizontal) + f.topRight);
  for (int row = f.top + 1; row < f.bottom; ++row) {
    s.locate(row, f.left);
    s.print(std::string(1, f.vertical));
    if (style == FrameStyle::kSmallBox) {
      s.tab(f.right);  // the box's inside is blanked by tabbing, in the box's color
    } else {
      // The other styles jump across, so cells already drawn inside the frame are kept.
      s.locate(row, f.right);
    }
    s.print(std::string(1, f.vertical));
  }
}

void drawFrameBottom(platform::CellScreen& s, FrameStyle style) {
  FrameShape f = shapeOf(style);
  const int inner = f.right - f.left - 1;
  s.color(f.color, kBlack);
  s.locate(f.bottom, f.left);
  s.print(std::string(1, f.bottomLeft) + std::string(static_cast<size_t>(inner), f.horizontal) + f.bottomRight);
}

void drawScreenFrame(platform::CellScreen& s, FrameStyle style) {
  drawFrameTopAndSides(s, style);
  drawFrameBottom(s, style);
}

}  // namespace sl::ui
