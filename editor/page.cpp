// The page's geometry and the page as the screen shows it. Every index into
// the page's storage and every bound of the page is worked out here from
// the one PageGeometry record, so that a page of another shape changes this
// file and no other. Everything above reads the page through these, undo
// and redo as well as the page's road.
#include "editor/editor.h"

int StatusRow(const PageGeometry& g) { return g.LineCount; }

int StorageCells(const PageGeometry&) { return kPageCells; }

bool InStorage(const PageGeometry& g, int row, int column) {
  return row >= 1 && row <= kMaxRows && column >= 1 && column <= g.Width && column <= kColumns;
}

bool OnPageRows(const PageGeometry& g, int row, int column) {
  return row >= 1 && row <= g.LineCount && InStorage(g, row, column);
}

int PageIndex(const PageGeometry& g, int row, int column) {
  return InStorage(g, row, column) ? (row - 1) * kColumns + (column - 1) : -1;
}

bool PlaceOfIndex(const PageGeometry& g, int index, int& row, int& column) {
  if (index < 0 || index >= StorageCells(g)) return false;
  row = index / kColumns + 1;
  column = index % kColumns + 1;
  return InStorage(g, row, column);
}

int StorageStep(const PageGeometry& g, int index, int rows, int columns) {
  const int next = index + rows * kColumns + columns;
  int row = 0;
  int column = 0;
  return PlaceOfIndex(g, next, row, column) ? next : -1;
}

bool OnCursorRows(const EditorState& s, int row, int column) {
  return row >= 1 && row <= s.LastRow && OnPageRows(s.Geometry, row, column);
}

void DrawPageCell(const EditorState& s, int row, int column) {
  if (!InStorage(s.Geometry, row, column)) return;
  const Cell cell = PageCell(s, row, column);
  PrintAt(Text(1, static_cast<char>(CellCharacter(cell))), row, column, CellAttribute(cell));
}
