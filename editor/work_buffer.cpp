// The page's road: every change to the WorkBuffer is stored by WritePageCells
// and then drawn from the page, one cell at a time. The rectangle operations
// and the bottom-row bookkeeping are built on it.
#include <algorithm>

#include "editor/editor.h"

namespace {

// Callers keep their rectangles on the page; a stray one must still never
// reach outside the page's storage.
bool OnPage(const EditorState& s, int row, int column) { return InStorage(s.Geometry, row, column); }

void DrawCell(EditorState& s, int row, int column) { DrawPageCell(s, row, column); }

// While a symmetry axis is on, the cell just stored is stored again at its
// mirror places, through the same recording, and drawn: its caller draws
// only the cell it set. Only the rows the cursor may reach take part, as
// only they are seen.
void MirrorPageCell(EditorState& s, int row, int column, Cell cell) {
  if (row < 1 || row > s.LastRow || column < 1 || column > s.Geometry.Width) return;
  for (const CellWrite& m : MirroredCells(s.Geometry.Width, s.LastRow, s.MirrorColumns, s.MirrorRows, {row, column, cell})) {
    WritePageCells(s, PageIndex(s.Geometry, m.Row, m.Column) + 1, &m.Value, 1);
    // A menu puts the saved bottom row back when it ends; the mirror of a
    // change it made must not be undone by that.
    if (!IsCanvas(s.Geometry) && m.Row == StatusRow(s.Geometry)) s.BottomRowSave[m.Column - 1] = m.Value;
    DrawCell(s, m.Row, m.Column);
  }
}

}  // namespace

// The one place a command stores to s.Page. The history sees each cell's old
// and new value here, so every command is undoable without knowing it.
void WritePageCells(EditorState& s, int first, const Cell* cells, int count) {
  if (first < 1) {
    cells += 1 - first;
    count -= 1 - first;
    first = 1;
  }
  count = std::min(count, StorageCells(s.Geometry) - first + 1);
  if (count <= 0) return;
  for (int at = 0; at < count; ++at) RecordCellChange(s.History, first - 1 + at, s.Page[first - 1 + at], cells[at]);
  std::copy(cells, cells + count, s.Page.begin() + (first - 1));
}

void SetPageCell(EditorState& s, int row, int column, Cell cell) {
  if (!OnPage(s, row, column)) return;
  WritePageCells(s, PageIndex(s.Geometry, row, column) + 1, &cell, 1);
  if (s.MirrorColumns || s.MirrorRows) MirrorPageCell(s, row, column, cell);
}

// Only the cells that are not empty already are written: at start none is,
// and a page of zeros made to be copied in would cost pages of its own.
void ClearPage(EditorState& s) {
  constexpr Cell kEmpty = 0;
  const int cells = std::min(StorageCells(s.Geometry), static_cast<int>(s.Page.size()));
  for (int index = 0; index < cells; ++index)
    if (s.Page[static_cast<std::size_t>(index)] != kEmpty) WritePageCells(s, index + 1, &kEmpty, 1);
}

void RedrawRect(EditorState& s, int row1, int column1, int row2, int column2) {
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column) DrawCell(s, row, column);
}

void PaintRect(EditorState& s, int row1, int column1, int row2, int column2, Attribute attribute) {
  for (int row = row1; row <= row2; ++row) {
    for (int column = column1; column <= column2; ++column) {
      if (!OnPage(s, row, column)) continue;
      SetPageCell(s, row, column, MakeCell(CellCharacter(PageCell(s, row, column)), attribute));
      DrawCell(s, row, column);
    }
  }
}

void ClearRect(EditorState& s, int row1, int column1, int row2, int column2) {
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column) SetPageCell(s, row, column, 0);
  RedrawRect(s, row1, column1, row2, column2);
}

void CopyRectOut(EditorState& s, int row1, int column1, int row2, int column2, Cell* destination) {
  const int width = column2 - column1 + 1;
  if (width <= 0) return;
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column)
      *destination++ = OnPage(s, row, column) ? PageCell(s, row, column) : 0;
}

void CopyRectIn(EditorState& s, int row1, int column1, int& row2, int& column2, const Cell* source) {
  // The source keeps its own row length even where the page cuts it short.
  const int stride = column2 - column1 + 1;
  if (row2 > PageRows(s.Geometry)) row2 = PageRows(s.Geometry);
  int count = stride;
  if (column2 > s.Geometry.Width) {
    column2 = s.Geometry.Width;
    count = s.Geometry.Width - column1 + 1;
  }
  if (count > 0 && row1 >= 1 && column1 >= 1) {
    for (int row = row1; row <= row2; ++row) {
      WritePageCells(s, PageIndex(s.Geometry, row, column1) + 1, source, count);
      source += stride;
    }
  }
  RedrawRect(s, row1, column1, row2, column2);
}

void SaveBottomRow(EditorState& s) {
  // A canvas is never covered: the status line has a screen row of its own.
  if (IsCanvas(s.Geometry)) return;
  const int row = StatusRow(s.Geometry);
  CopyRectOut(s, row, 1, row, s.Geometry.Width, s.BottomRowSave.data());
}

void RestoreBottomRow(EditorState& s) {
  if (IsCanvas(s.Geometry)) {
    // What a menu printed on the bottom line, where the view shows there.
    const int row = StatusRow(s.Geometry);
    if (ViewRows(s) >= row) RedrawScreenRect(s, row, 1, row, kColumns);
    return;
  }
  int row2 = StatusRow(s.Geometry);
  int column2 = s.Geometry.Width;
  CopyRectIn(s, row2, 1, row2, column2, s.BottomRowSave.data());
}

void PlaceCharacter(EditorState& s, int character) {
  SetPageCell(s, s.CursorRow, s.CursorColumn, MakeCell(static_cast<std::uint8_t>(character), s.CurrentAttribute));
  RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn);
}

void PenPaint(EditorState& s) {
  if (!s.PenDown) return;
  PaintRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn, s.CurrentAttribute);
}
