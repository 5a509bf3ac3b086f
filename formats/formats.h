// The art formats both programs read and write: one picture record and a
// reader and writer per format. Nothing here touches the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"

// ---------------------------------------------------------------------------
// picture.cpp: the picture record
// ---------------------------------------------------------------------------

// The tallest picture any reader keeps; taller ones are cut here.
constexpr int kPictureRowsMost = 10000;

// The SAUCE record's fields, as read or to be written. Text fields are CP437
// without their padding.
struct Sauce {
  bool Present = false;          // the file had a record (or one is to be written)
  Text Title;                    // at most 35 characters
  Text Author;                   // at most 20
  Text Group;                    // at most 20
  Text Date;                     // CCYYMMDD; empty means today when written
  std::uint32_t FileSize = 0;    // as read; a writer sets its own
  std::uint8_t DataType = 0;     // 1 character, 5 BinaryText, 6 XBin
  std::uint8_t FileType = 0;
  std::uint16_t TInfo1 = 0, TInfo2 = 0, TInfo3 = 0, TInfo4 = 0;
  std::uint8_t Flags = 0;        // TFlags: bit 0 iCE, bits 1-2 spacing, 3-4 aspect
  Text FontName;                 // TInfoS, without its NULs
  std::vector<Text> Comments;    // 64-character lines, padding removed
};

// A canvas of cells with what its file said about it.
struct Picture {
  int Width = 0;                 // columns, 1 and up
  int Height = 0;                // rows
  std::vector<Cell> Cells;       // Width * Height, row by row
  ::Sauce Sauce;                 // the record the file carried, if any
  bool Ice = false;              // bit 7 of an attribute is a bright background
  bool HasPalette = false;       // Palette holds the file's own colours (XBin)
  std::array<std::uint8_t, 48> Palette{};  // red, green, blue 0-63 per colour
  int FontHeight = 0;            // scan lines of Font's glyphs; 0 without a font (XBin)
  std::vector<std::uint8_t> Font;  // 256 * FontHeight bytes, bit 7 leftmost
};

// Gives the picture that size, every cell empty (0).
void SizePicture(Picture& picture, int width, int height);
// The cell at (row, column), both from 0; the caller keeps them in range.
inline Cell& PictureCell(Picture& picture, int row, int column) {
  return picture.Cells[static_cast<std::size_t>(row) * picture.Width + column];
}
inline Cell PictureCell(const Picture& picture, int row, int column) {
  return picture.Cells[static_cast<std::size_t>(row) * picture.Width + column];
}
