// The mirror images of characters and of a change across the symmetry's
// axes: pure tables and arithmetic, read by the page's road (which stores
// the mirrored cells), the flips of the clipboard and the symmetry's marks.
#include "editor/editor.h"

// Left and right swapped: the box corners and tees keep their vertical arms
// and swap the horizontal ones. CP437 codes; the glyphs are the Unicode
// look-alikes.
const std::array<MirrorPair, 23> kLeftRightMirrors{{
    {0xDA, 0xBF},  // ┌ ┐
    {0xC0, 0xD9},  // └ ┘
    {0xC3, 0xB4},  // ├ ┤
    {0xC9, 0xBB},  // ╔ ╗
    {0xC8, 0xBC},  // ╚ ╝
    {0xCC, 0xB9},  // ╠ ╣
    {0xD6, 0xB7},  // ╓ ╖
    {0xD3, 0xBD},  // ╙ ╜
    {0xC7, 0xB6},  // ╟ ╢
    {0xD5, 0xB8},  // ╒ ╕
    {0xD4, 0xBE},  // ╘ ╛
    {0xC6, 0xB5},  // ╞ ╡
    {0xDD, 0xDE},  // ▌ ▐
    {'/', '\\'},
    {'(', ')'},
    {'<', '>'},
    {'[', ']'},
    {'{', '}'},
    {0x11, 0x10},  // ◄ ►
    {0x1B, 0x1A},  // ← →
    {0xAE, 0xAF},  // « »
    {0xA9, 0xAA},  // ⌐ ¬
    {0xF3, 0xF2},  // ≤ ≥
}};

// Top and bottom swapped.
const std::array<MirrorPair, 17> kTopBottomMirrors{{
    {0xDA, 0xC0},  // ┌ └
    {0xBF, 0xD9},  // ┐ ┘
    {0xC2, 0xC1},  // ┬ ┴
    {0xC9, 0xC8},  // ╔ ╚
    {0xBB, 0xBC},  // ╗ ╝
    {0xCB, 0xCA},  // ╦ ╩
    {0xD6, 0xD3},  // ╓ ╙
    {0xB7, 0xBD},  // ╖ ╜
    {0xD2, 0xD0},  // ╥ ╨
    {0xD5, 0xD4},  // ╒ ╘
    {0xB8, 0xBE},  // ╕ ╛
    {0xD1, 0xCF},  // ╤ ╧
    {0xDF, 0xDC},  // ▀ ▄
    {'/', '\\'},
    {0x1E, 0x1F},  // ▲ ▼
    {0x18, 0x19},  // ↑ ↓
    {0xF4, 0xF5},  // ⌠ ⌡
}};

namespace {

template <std::size_t N>
std::uint8_t LookUp(const std::array<MirrorPair, N>& pairs, std::uint8_t character) {
  for (const MirrorPair& pair : pairs) {
    if (pair.A == character) return pair.B;
    if (pair.B == character) return pair.A;
  }
  return character;
}

}  // namespace

std::uint8_t MirrorCharacter(std::uint8_t character, Flip flip) {
  switch (flip) {
    case Flip::Horizontal: return LookUp(kLeftRightMirrors, character);
    case Flip::Vertical: return LookUp(kTopBottomMirrors, character);
    case Flip::Rotate: return LookUp(kTopBottomMirrors, LookUp(kLeftRightMirrors, character));
  }
  return character;
}

CellWrites MirroredCells(int width, int height, bool columns, bool rows, const CellWrite& change) {
  CellWrites mirrors;
  const int otherColumn = width + 1 - change.Column;
  const int otherRow = height + 1 - change.Row;
  const std::uint8_t character = CellCharacter(change.Value);
  const Attribute attribute = CellAttribute(change.Value);
  auto add = [&](int row, int column, Flip flip) {
    if (row < 1 || row > height || column < 1 || column > width) return;
    if (row == change.Row && column == change.Column) return;
    for (const CellWrite& m : mirrors)
      if (m.Row == row && m.Column == column) return;
    mirrors.push_back(CellWrite{row, column, MakeCell(MirrorCharacter(character, flip), attribute)});
  };
  if (columns) add(change.Row, otherColumn, Flip::Horizontal);
  if (rows) add(otherRow, change.Column, Flip::Vertical);
  if (columns && rows) add(otherRow, otherColumn, Flip::Rotate);
  return mirrors;
}

