#include "formats/formats.h"

void SizePicture(Picture& picture, int width, int height) {
  picture.Width = width;
  picture.Height = height;
  picture.Cells.assign(static_cast<std::size_t>(width) * height, 0);
}
