// The page as the screen shows it: which screen cells are page cells the
// cursor may reach, and one page cell drawn. Everything above reads the
// page through these, undo and redo as well as the page's road.
#include "editor/editor.h"

bool OnCursorRows(const EditorState& s, int row, int column) {
  return row >= 1 && row <= s.LastRow && column >= 1 && column <= kColumns;
}

void DrawPageCell(const EditorState& s, int row, int column) {
  if (row < 1 || row > kMaxRows || column < 1 || column > kColumns) return;
  const Cell cell = PageCell(s, row, column);
  PrintAt(Text(1, static_cast<char>(CellCharacter(cell))), row, column, CellAttribute(cell));
}
