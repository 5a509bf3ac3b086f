/*
 * Gives a picture its size together with its cells, blank or supplied.
 */
#include "formats/formats.h"

void SizePicture(Picture& picture, int width, int height) {
  picture.Width = width;
  picture.Height = height;
  // Widened first, so the product is not computed in int; earlier cells are discarded.
  picture.Cells.assign(static_cast<std::size_t>(width) * height, 0);
}

Picture PictureOf(int width, int height, std::vector<Cell> cells) {
  Picture picture;
  picture.Width = width;
  picture.Height = height;
  // The count is not checked here: callers pass width * height cells.
  picture.Cells = std::move(cells);
  return picture;
}
