// Cells in a text form a reader can check by eye, one run of cells of one
// attribute a line:
//   3,5 "AB" 1E
// row and column from 1, the characters (\xNN for any byte that is not
// printable ASCII, \" and \\), the attribute in hex. Cells no line names are
// empty (0).
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

struct CellGrid {
  int Width = 0;
  int Height = 0;
  std::vector<Cell> Cells;  // row by row
};

CellGrid MakeGrid(int width, int height);
// Reads one line into the grid, and says where its run lies; false with the
// reason in `error`.
struct CellRun {
  int Row = 0, Column = 0, Length = 0;
};
bool ParseCellLine(const std::string& line, CellGrid& grid, std::string& error, CellRun* run = nullptr);
// The grid's non-empty cells as lines, row by row, one per run.
std::vector<std::string> CellLines(const CellGrid& grid);
// One run in the text form.
std::string CellLine(int row, int column, const std::string& characters, Attribute attribute);
