// Our own block files, read and written as the editor and the viewer always
// have: a header word, the cells, nothing else, at most 9,602 bytes.
#include <algorithm>

#include "formats/formats.h"

Picture PictureOfBlock(const ScreenBlock& block) {
  Picture picture;
  const int stride = BlockWidth(block);
  SizePicture(picture, std::min(stride, kColumns), BlockHeight(block));
  for (int row = 0; row < picture.Height; ++row)
    for (int column = 0; column < picture.Width; ++column)
      PictureCell(picture, row, column) = block.Words[1 + static_cast<std::size_t>(row) * stride + column];
  return picture;
}

bool ReadBlockPicture(const Text& name, Picture& picture, Text& error) {
  ScreenBlock block;
  switch (ReadBlockFile(name, block)) {
    case BlockReadResult::Ok:
      picture = PictureOfBlock(block);
      return true;
    case BlockReadResult::TooLarge:
    case BlockReadResult::BadHeader:
      error = "Invalid file format.";
      return false;
    case BlockReadResult::Empty:
    case BlockReadResult::ReadFailed:
      break;
  }
  error = "Error reading file.";
  return false;
}

bool WriteBlockPicture(const Picture& picture, std::string& out, Text& error) {
  // The reader keeps 80 columns, the header a byte of height, the file 4,800 cells.
  const long long cells = static_cast<long long>(picture.Width) * picture.Height;
  if (picture.Width < 1 || picture.Width > kColumns || picture.Height < 1 || picture.Height > 255 ||
      cells > kPageCells) {
    error = "A block file holds at most 80 columns, 255 rows and 4800 cells; this picture is " +
            std::to_string(picture.Width) + " x " + std::to_string(picture.Height) + ".";
    return false;
  }
  ScreenBlock block;
  SizeBlock(block, picture.Width, picture.Height);
  std::copy(picture.Cells.begin(), picture.Cells.end(), block.Words.begin() + 1);
  const std::vector<std::uint8_t> bytes = BlockFileBytes(block, picture.Width, picture.Height);
  out.assign(bytes.begin(), bytes.end());
  return true;
}
