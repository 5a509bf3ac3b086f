/*
 * Turns grids of cells into lines of text and back. CellLines cuts each row into runs and has
 * CellLine write each one; ParseCellLine does the reverse, placing one line's run into a grid
 * already sized by MakeGrid. A cell of 0 means empty on both sides: it is skipped when writing,
 * and parsing leaves cells outside the run as they were, so a faithful copy starts from a fresh
 * grid.
 */
#include "support/cell_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Escaped(const std::string& characters) {
  std::string out;
  // Unsigned, so that bytes from 128 up print as two hex digits and not as a sign-extended number.
  for (unsigned char c : characters) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 32 && c <= 126) {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

CellGrid MakeGrid(int width, int height) {
  return CellGrid{width, height, std::vector<Cell>(static_cast<std::size_t>(width * height), 0)};
}

std::string CellLine(int row, int column, const std::string& characters, Attribute attribute) {
  char head[32];
  std::snprintf(head, sizeof head, "%d,%d \"", row, column);
  char tail[8];
  std::snprintf(tail, sizeof tail, "\" %02X", attribute);
  return head + Escaped(characters) + tail;
}

// The grid and `run` are written only after every check has passed, so a refused line changes
// neither.
bool ParseCellLine(const std::string& line, CellGrid& grid, std::string& error, CellRun* run) {
  int row = 0, column = 0, consumed = 0;
  // %n does not count towards the result, so a missing quote shows only as consumed still being 0.
  // For 3,5 "AB" 1E it is 5, the index of the A.
  if (std::sscanf(line.c_str(), "%d,%d \"%n", &row, &column, &consumed) != 2 || consumed == 0) {
    error = "expected row,column \"text\" attribute: " + line;
    return false;
  }
  std::string characters;
  std::size_t at = static_cast<std::size_t>(consumed);
  for (;; ++at) {
    if (at >= line.size()) {
      error = "the text does not end: " + line;
      return false;
    }
    const char c = line[at];
    if (c == '"') break;
    if (c != '\\') {
      characters += c;
      continue;
    }
    // A backslash at the very end goes back to the loop's length check, which reports the text as
    // unfinished.
    if (++at >= line.size()) continue;
    if (line[at] == 'x' && at + 2 < line.size()) {
      // Exactly two digits are cut out, so \x41B reads as A followed by B.
      characters += static_cast<char>(std::strtol(line.substr(at + 1, 2).c_str(), nullptr, 16));
      at += 2;
    } else {
      characters += line[at];
    }
  }
  char* end = nullptr;
  const long attribute = std::strtol(line.c_str() + at + 1, &end, 16);
  if (end == line.c_str() + at + 1 || attribute < 0 || attribute > 255) {
    error = "no attribute: " + line;
    return false;
  }
  const int width = static_cast<int>(characters.size());
  // The last column counts: on 80 columns, two characters at 79 fit and three do not.
  if (row < 1 || row > grid.Height || column < 1 || column + width - 1 > grid.Width) {
    error = "outside the " + std::to_string(grid.Width) + " x " + std::to_string(grid.Height) + " cells: " + line;
    return false;
  }
  if (run != nullptr) *run = CellRun{row, column, width};
  for (int i = 0; i < width; ++i)
    grid.Cells[static_cast<std::size_t>((row - 1) * grid.Width + column - 1 + i)] =
        MakeCell(static_cast<std::uint8_t>(characters[i]), static_cast<Attribute>(attribute));
  return true;
}

std::vector<std::string> CellLines(const CellGrid& grid) {
  std::vector<std::string> lines;
  for (int row = 1; row <= grid.Height; ++row) {
    int column = 1;
    while (column <= grid.Width) {
      const Cell first = grid.Cells[static_cast<std::size_t>((row - 1) * grid.Width + column - 1)];
      if (first == 0) {
        ++column;
        continue;
      }
      const int start = column;
      std::string characters;
      // Stops on the cell that ends the run without consuming it, so the outer loop looks at it
      // again as a gap or a new run. The first pass always takes a cell, so the walk advances.
      while (column <= grid.Width) {
        const Cell cell = grid.Cells[static_cast<std::size_t>((row - 1) * grid.Width + column - 1)];
        if (cell == 0 || CellAttribute(cell) != CellAttribute(first)) break;
        characters += static_cast<char>(CellCharacter(cell));
        ++column;
      }
      lines.push_back(CellLine(row, start, characters, CellAttribute(first)));
    }
  }
  return lines;
}
