// The page as the drawing tools see it. A tool reads a view and answers with
// the cells it wants changed; only this file turns those into page changes,
// so every tool is undone, mirrored and drawn the same way.
#include <cstdlib>

#include "editor/editor.h"

PageView ToolView(const EditorState& s) {
  return PageView{s.Geometry.Width, s.LastRow, [&s](int row, int column) { return PageCell(s, row, column); }};
}

PageView PageRowsView(const EditorState& s) {
  return PageView{s.Geometry.Width, PageRows(s.Geometry), [&s](int row, int column) { return PageCell(s, row, column); }};
}

PageView ArrayView(const Cell* cells, int width, int height) {
  return PageView{width, height, [cells, width](int row, int column) { return cells[(row - 1) * width + column - 1]; }};
}

void ApplyCellWrites(EditorState& s, const CellWrites& writes) {
  bool bottomRow = false;
  for (const CellWrite& write : writes) {
    if (write.Row < 1 || write.Row > s.LastRow || write.Column < 1 || write.Column > s.Geometry.Width) continue;
    SetPageCell(s, write.Row, write.Column, write.Value);
    RedrawRect(s, write.Row, write.Column, write.Row, write.Column);
    bottomRow = bottomRow || write.Row == StatusRow(s.Geometry);
  }
  if (bottomRow && !s.StatusShown) SaveBottomRow(s);
}

void WalkLine(int row1, int column1, int row2, int column2, const std::function<void(int, int)>& plot) {
  const int dx = std::abs(column2 - column1);
  const int dy = -std::abs(row2 - row1);
  const int sx = column1 < column2 ? 1 : -1;
  const int sy = row1 < row2 ? 1 : -1;
  int error = dx + dy;
  for (int x = column1, y = row1;;) {
    plot(y, x);
    if (x == column2 && y == row2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

// The places of an ellipse filling the box: those whose centre lies within
// it; the outline keeps the ones with a side on a place outside.
