// The page as the drawing tools see it. A tool reads a view and answers with
// the cells it wants changed; only this file turns those into page changes,
// so every tool is undone, mirrored and drawn the same way.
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
