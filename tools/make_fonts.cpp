// Draws the project's own two TheDraw fonts, a block font and a colour font,
// from one set of letters drawn here in pixels: each cell is two pixels, top
// and bottom, drawn with the half blocks.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/formats.h"

namespace {

// Has to stay even, since each cell takes two pixel rows. Changing it also means giving every
// drawing that many rows and kColourRows one entry per cell row.
constexpr int kPixelRows = 6;  // three cells

struct Drawing {
  char Letter;
  // GlyphOf measures only the first row and indexes the others by that width, so a shorter row
  // would be read past its end.
  const char* Rows[kPixelRows];  // '#' a pixel, '.' none; all rows one width
};

// clang-format off
constexpr Drawing kLetters[] = {
  {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#"}},
  {'B', {"####.", "#...#", "####.", "#...#", "#...#", "####."}},
  {'C', {".####", "#....", "#....", "#....", "#....", ".####"}},
  {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "####."}},
  {'E', {"#####", "#....", "####.", "#....", "#....", "#####"}},
  {'F', {"#####", "#....", "####.", "#....", "#....", "#...."}},
  {'G', {".####", "#....", "#..##", "#...#", "#...#", ".###."}},
  {'H', {"#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
  {'I', {"###", ".#.", ".#.", ".#.", ".#.", "###"}},
  {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
  {'K', {"#...#", "#..#.", "###..", "#..#.", "#...#", "#...#"}},
  {'L', {"#....", "#....", "#....", "#....", "#....", "#####"}},
  {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"}},
  {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
  {'O', {".###.", "#...#", "#...#", "#...#", "#...#", ".###."}},
  {'P', {"####.", "#...#", "#...#", "####.", "#....", "#...."}},
  {'Q', {".###.", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
  {'R', {"####.", "#...#", "#...#", "####.", "#..#.", "#...#"}},
  {'S', {".####", "#....", ".###.", "....#", "....#", "####."}},
  {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#.."}},
  {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
  {'V', {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
  {'W', {"#...#", "#...#", "#...#", "#.#.#", "##.##", "#...#"}},
  {'X', {"#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#"}},
  {'Y', {"#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
  {'Z', {"#####", "...#.", "..#..", ".#...", "#....", "#####"}},
  {'0', {".###.", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
  {'1', {".#.", "##.", ".#.", ".#.", ".#.", "###"}},
  {'2', {".###.", "#...#", "...#.", "..#..", ".#...", "#####"}},
  {'3', {"####.", "....#", ".###.", "....#", "....#", "####."}},
  {'4', {"#..#.", "#..#.", "#####", "...#.", "...#.", "...#."}},
  {'5', {"#####", "#....", "####.", "....#", "....#", "####."}},
  {'6', {".###.", "#....", "####.", "#...#", "#...#", ".###."}},
  {'7', {"#####", "....#", "...#.", "..#..", "..#..", "..#.."}},
  {'8', {".###.", "#...#", ".###.", "#...#", "#...#", ".###."}},
  {'9', {".###.", "#...#", "#...#", ".####", "....#", ".###."}},
  {'!', {"#", "#", "#", "#", ".", "#"}},
  {'?', {".###.", "#...#", "...#.", "..#..", ".....", "..#.."}},
  {'.', {".", ".", ".", ".", ".", "#"}},
  {',', {"..", "..", "..", "..", ".#", "#."}},
  {'-', {"...", "...", "###", "...", "...", "..."}},
  {':', {".", "#", ".", ".", "#", "."}},
  {'\'', {"#", "#", ".", ".", ".", "."}},
};
// clang-format on

// The colour font's cell rows, top to bottom: a fire from yellow to red.
constexpr Attribute kColourRows[kPixelRows / 2] = {0x0E, 0x0C, 0x04};

// Folds each pair of pixel rows into one row of cells, so six pixel rows give a glyph three cells
// high. The font type changes only the attributes, never the shape.
FontGlyph GlyphOf(const Drawing& drawing, FontType type) {
  FontGlyph glyph;
  glyph.Present = true;
  // Widths differ from letter to letter: 'A' gives 5, 'I' gives 3 and '!' gives 1.
  glyph.Width = static_cast<int>(std::string(drawing.Rows[0]).size());
  glyph.Height = kPixelRows / 2;
  // Every cell starts as 0, and those with no pixel in either half keep that value.
  glyph.Cells.assign(static_cast<std::size_t>(glyph.Width) * glyph.Height, 0);
  for (int row = 0; row < glyph.Height; ++row)
    for (int column = 0; column < glyph.Width; ++column) {
      // Cell row 2 reads pixel rows 4 and 5, the last pair.
      const bool top = drawing.Rows[2 * row][column] == '#';
      const bool bottom = drawing.Rows[2 * row + 1][column] == '#';
      if (!top && !bottom) continue;
      // In the top cell row of 'A', ".###." lies over "#...#": column 0 has only its bottom pixel
      // and becomes 0xDC, column 1 only its top and becomes 0xDF. One row down, column 0 has both
      // and becomes 0xDB.
      const std::uint8_t character = top && bottom ? 0xDB : top ? 0xDF : 0xDC;  // █ ▀ ▄
      const Attribute attribute = type == FontType::Colour ? kColourRows[row] : 0;
      // Cells run row by row from 0: for the five-wide 'A', row 2, column 4 is index 14, the last
      // of 15.
      glyph.Cells[static_cast<std::size_t>(row) * glyph.Width + column] = MakeCell(character, attribute);
    }
  return glyph;
}

TheDrawFont FontOf(const char* name, FontType type) {
  TheDrawFont font;
  font.Name = name;
  font.Type = type;
  font.Spacing = 1;
  // Slots count from '!', so '!' is 0, 'A' is 32 and 'Z' is 57. A character below '!', such as the
  // blank, would give a negative difference that wraps to a huge index, so it can't go in the
  // table. Characters without a drawing, lower case among them, keep their default glyph.
  for (const Drawing& drawing : kLetters)
    font.Letters[static_cast<std::size_t>(drawing.Letter - '!')] = GlyphOf(drawing, type);
  return font;
}

bool Write(const std::string& path, const TheDrawFont& font) {
  const auto bytes = FontFileBytes({font});
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // A short write counts as failure, but the file must still be closed.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that it runs even after a failed write. Its result matters because
  // buffered bytes may reach the disk only here.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fonts DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  // The directory must already exist, as fopen creates none. If the first font fails, the second
  // is not tried; if the second fails, the first file stays.
  if (!Write(directory + "/zenblock.tdf", FontOf("ZEN BLOCK", FontType::Block)) ||
      !Write(directory + "/zencolour.tdf", FontOf("ZEN COLOUR", FontType::Colour))) {
    std::perror("make_fonts");
    return 1;
  }
  return 0;
}
