// Cells, attributes and the screen forms.
#include "model/model.h"

Attribute MakeAttribute(int foreground, int background) {
  // Foreground 16-31 is the same colour blinking: bit 4 moves up to bit 7.
  const int value = ((foreground & 16) << 3) | (foreground & 15) | ((background & 7) << 4);
  return static_cast<Attribute>(value & 0xFF);
}

void SplitAttribute(Attribute attribute, int& foreground, int& background) {
  foreground = (attribute & 15) + ((attribute & 0x80) ? 16 : 0);
  background = (attribute >> 4) & 7;
}

namespace {

struct ModeShape {
  ScreenMode Mode;
  int Lines;
  bool Graphics;
};

constexpr ModeShape kModeShapes[] = {
    {ScreenMode::Text25, 25, false},     // default text form, the display's own font
    {ScreenMode::Text43, 43, false},     // "/43", 8 x 8 text font
    {ScreenMode::Text50, 50, false},     // "/50", 8 x 8 text font
    {ScreenMode::Graphics30, 30, true},  // "/30", 640 x 480 with the 8 x 16 font
    {ScreenMode::Graphics60, 60, true},  // "/60", 640 x 480 with the 8 x 8 font
};

const ModeShape& ShapeOf(ScreenMode mode) {
  for (const ModeShape& shape : kModeShapes)
    if (shape.Mode == mode) return shape;
  return kModeShapes[0];
}

}  // namespace

int LineCount(ScreenMode mode) { return ShapeOf(mode).Lines; }

bool IsGraphics(ScreenMode mode) { return ShapeOf(mode).Graphics; }
