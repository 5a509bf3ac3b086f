// Cells and attributes.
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
