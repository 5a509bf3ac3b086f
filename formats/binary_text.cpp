// BinaryText: cells row after row and nothing else. Only the SAUCE record
// knows the width; a file without one is 160 columns wide.
#include <algorithm>

#include "formats/formats.h"

namespace {

constexpr Cell kBlank = MakeCell(' ', kAttrNormal);

}  // namespace

// The record is read first, since it gives both where the cells end and how wide they are. A
// refusal returns before any cells are sized.
bool ReadBinaryText(std::string_view bytes, Picture& picture, bool& cut, Text& error) {
  cut = false;
  picture = Picture{};
  std::size_t contentEnd = 0;
  if (!ReadSauce(bytes, picture.Sauce, contentEnd, error)) return false;
  const Sauce& sauce = picture.Sauce;
  // The cells may end in a byte 1Ah that a writer gave no Ctrl-Z after.
  if (sauce.Present && contentEnd < bytes.size() && bytes[contentEnd] == 0x1A && (contentEnd & 1)) ++contentEnd;
  int width = kBinaryTextWidthUnknown;
  // FileType holds half the width, so 40 means 80 columns. A zero, or a record of another data
  // type, leaves the default width.
  if (sauce.Present && sauce.DataType == kSauceBinaryText && sauce.FileType > 0) width = sauce.FileType * 2;
  const std::size_t row = static_cast<std::size_t>(width) * 2;
  // Each cell takes two bytes, so at 80 columns a row is 160 bytes: 4,000 bytes make 25 rows,
  // while 4,001 bytes, or none, are refused.
  if (contentEnd == 0 || contentEnd % row != 0) {
    error = "Invalid BinaryText file: " + std::to_string(contentEnd) + " bytes are no whole number of rows of " +
            std::to_string(width) + " cells.";
    return false;
  }
  // Rows past the limit are dropped and reported through cut, not treated as an error.
  const int height = static_cast<int>(std::min<std::size_t>(contentEnd / row, kPictureRowsMost));
  SizePicture(picture, width, height);
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t i = 0; i < picture.Cells.size(); ++i) picture.Cells[i] = MakeCell(b[2 * i], b[2 * i + 1]);
  picture.Ice = (sauce.Flags & kSauceIce) != 0 && sauce.DataType == kSauceBinaryText;
  cut = contentEnd / row > static_cast<std::size_t>(kPictureRowsMost);
  return true;
}

bool WriteBinaryText(const Picture& picture, bool withSauce, std::string& out, Text& error) {
  // FileType can only count pairs of columns, so an odd width gains a column of kBlank: 81 columns
  // are written as 82, with FileType 41.
  const int width = picture.Width + (picture.Width & 1);
  if (width > kBinaryTextWidthMost) {
    error = "BinaryText holds at most 510 columns; this picture is " + std::to_string(picture.Width) + " x " +
            std::to_string(picture.Height) + ".";
    return false;
  }
  out.assign(static_cast<std::size_t>(width) * picture.Height * 2, '\0');
  std::size_t at = 0;
  for (int row = 0; row < picture.Height; ++row)
    for (int column = 0; column < width; ++column) {
      const Cell cell = column < picture.Width ? PictureCell(picture, row, column) : kBlank;
      out[at++] = static_cast<char>(CellCharacter(cell));
      out[at++] = static_cast<char>(CellAttribute(cell));
    }
  if (withSauce) {
    Sauce sauce = picture.Sauce;
    sauce.DataType = kSauceBinaryText;
    sauce.FileType = static_cast<std::uint8_t>(width / 2);
    sauce.TInfo1 = sauce.TInfo2 = sauce.TInfo3 = sauce.TInfo4 = 0;
    sauce.Flags = static_cast<std::uint8_t>((sauce.Flags & ~kSauceIce) | (picture.Ice ? kSauceIce : 0));
    // The size passed here is that of the cells alone, because it is taken before the tail is
    // appended.
    out += SauceTail(sauce, out.size());
  }
  return true;
}
