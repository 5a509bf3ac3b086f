// Flood fill on its own: the region over small pictures drawn as text, the
// three modes, and a canvas far taller than any page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"

namespace {

// A picture as rows of text: each character is a cell of that character in
// attribute 07, except that upper-case letters are in attribute 1E, so that
// "a" and "A" are the same character in two colours.
std::vector<Cell> Picture(const std::vector<std::string>& rows) {
  std::vector<Cell> cells;
  for (const std::string& row : rows)
    for (char c : row)
      cells.push_back(c >= 'A' && c <= 'Z' ? MakeCell(static_cast<std::uint8_t>(c - 'A' + 'a'), 0x1E)
                                           : MakeCell(static_cast<std::uint8_t>(c), 0x07));
  return cells;
}

std::vector<Cell> Apply(std::vector<Cell> cells, const CellWrites& writes, int width) {
  for (const CellWrite& w : writes) cells[(w.Row - 1) * width + w.Column - 1] = w.Value;
  return cells;
}

struct FillCase {
  const char* Name;
  std::vector<std::string> Before;
  int Row, Column;
  FillMode Mode;
  std::vector<std::string> After;  // '*' stands for the fill's cell, '#' for the kept character in 4C
};

constexpr std::uint8_t kFillCharacter = '*';
constexpr Attribute kFillAttribute = 0x4C;

const FillCase kCases[] = {
    {"the region stops at other characters",
     {"..x..", ".x.x.", "x...x"}, 2, 3, FillMode::CharacterAndColor,
     {"..x..", ".x*x.", "x***x"}},
    {"corners do not join a region: four sides only",
     {".x.", "x.x", ".x."}, 2, 2, FillMode::CharacterAndColor,
     {".x.", "x*x", ".x."}},
    {"the same character in another colour is a border",
     {"aaAaa", "aaAaa"}, 1, 1, FillMode::CharacterAndColor,
     {"**Aaa", "**Aaa"}},
    {"a region may wind back on itself",
     {".....", ".xxx.", ".x.x.", ".x...", ".xxxx"}, 1, 1, FillMode::CharacterAndColor,
     {"*****", "*xxx*", "*x*x*", "*x***", "*xxxx"}},
    {"colour only keeps each cell's character",
     {"aab", "bab"}, 1, 1, FillMode::ColorOnly,
     {"##b", "b#b"}},
    {"character only keeps each cell's colour",
     {"AAb", "bAb"}, 1, 2, FillMode::CharacterOnly,
     {"++b", "b+b"}},
};

std::vector<Cell> Expected(const FillCase& c) {
  std::vector<Cell> before = Picture(c.Before);
  std::vector<Cell> cells = Picture(c.After);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::uint8_t character = CellCharacter(cells[i]);
    if (character == '*') cells[i] = MakeCell(kFillCharacter, kFillAttribute);
    if (character == '#') cells[i] = MakeCell(CellCharacter(before[i]), kFillAttribute);
    if (character == '+') cells[i] = MakeCell(kFillCharacter, CellAttribute(before[i]));
  }
  return cells;
}

TEST(FloodFill, FillsTheFourConnectedRegionOfEqualCellsInEachMode) {
  for (const FillCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    const int width = static_cast<int>(c.Before[0].size());
    const int height = static_cast<int>(c.Before.size());
    const std::vector<Cell> before = Picture(c.Before);
    const CellWrites writes =
        FloodFill(ArrayView(before.data(), width, height), c.Row, c.Column, c.Mode, kFillCharacter, kFillAttribute);
    EXPECT_EQ(Apply(before, writes, width), Expected(c));
  }
}

TEST(FloodFill, AFillThatChangesNothingOrStartsOutsideWritesNothing) {
  const std::vector<Cell> cells = Picture({"**", "**"});
  const std::vector<Cell> coloured(4, MakeCell('*', kFillAttribute));
  EXPECT_TRUE(FloodFill(ArrayView(coloured.data(), 2, 2), 1, 1, FillMode::CharacterAndColor, '*', kFillAttribute).empty());
  EXPECT_TRUE(FloodFill(ArrayView(cells.data(), 2, 2), 1, 1, FillMode::CharacterOnly, '*', kFillAttribute).empty());
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {3, 1}, {1, 3}})
    EXPECT_TRUE(FloodFill(ArrayView(cells.data(), 2, 2), row, column, FillMode::CharacterAndColor, 'x', 7).empty());
}

TEST(FloodFill, ATenThousandRowCanvasIsFilledWhole) {
  constexpr int kWidth = 80;
  constexpr int kHeight = 10000;
  std::vector<Cell> canvas(kWidth * kHeight, 0);
  // A wall with one gap at the very bottom: the region snakes around it.
  for (int row = 1; row < kHeight; ++row) canvas[(row - 1) * kWidth + 39] = MakeCell('|', 7);
  const CellWrites writes = FloodFill(ArrayView(canvas.data(), kWidth, kHeight), 1, 1, FillMode::CharacterAndColor,
                                      '.', 0x1E);
  EXPECT_EQ(writes.size(), static_cast<std::size_t>(kWidth * kHeight - (kHeight - 1)));
  const std::vector<Cell> after = Apply(canvas, writes, kWidth);
  EXPECT_EQ(after[(kHeight - 1) * kWidth + 79], MakeCell('.', 0x1E)) << "the far side, reached through the gap";
  EXPECT_EQ(after[39], MakeCell('|', 7));
}

}  // namespace
