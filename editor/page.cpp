// The page's geometry and the page as the screen shows it. Every index into
// the page's storage and every bound of the page is worked out here from
// the one PageGeometry record, so that a page of another shape changes this
// file and no other. Everything above reads the page through these, undo
// and redo as well as the page's road. The view is here too: the screen's
// page is shown where it stands, a canvas through the rows and columns of
// the screen above the status line, from the cell the view starts at.
#include <algorithm>

#include "editor/editor.h"

namespace {

// The screen's page keeps the storage it always had, 80 to a row for 60
// rows whatever its lines; a canvas stores its own rows and columns.
int Stride(const PageGeometry& g) { return IsCanvas(g) ? g.Width : kColumns; }
int StorageRows(const PageGeometry& g) { return IsCanvas(g) ? g.CanvasRows : kMaxRows; }

int ViewColumns() { return kColumns; }

int TopMost(const EditorState& s) { return std::max(1, PageRows(s.Geometry) - ViewRows(s) + 1); }
int LeftMost(const EditorState& s) { return std::max(1, s.Geometry.Width - ViewColumns() + 1); }

}  // namespace

bool IsCanvas(const PageGeometry& g) { return g.CanvasRows > 0; }

int PageRows(const PageGeometry& g) { return IsCanvas(g) ? g.CanvasRows : g.LineCount; }

int StatusRow(const PageGeometry& g) { return g.LineCount; }

int StorageCells(const PageGeometry& g) { return Stride(g) * StorageRows(g); }

bool InStorage(const PageGeometry& g, int row, int column) {
  return row >= 1 && row <= StorageRows(g) && column >= 1 && column <= g.Width && column <= Stride(g);
}

bool OnPageRows(const PageGeometry& g, int row, int column) {
  return row >= 1 && row <= PageRows(g) && InStorage(g, row, column);
}

int PageIndex(const PageGeometry& g, int row, int column) {
  return InStorage(g, row, column) ? (row - 1) * Stride(g) + (column - 1) : -1;
}

bool PlaceOfIndex(const PageGeometry& g, int index, int& row, int& column) {
  if (index < 0 || index >= StorageCells(g)) return false;
  row = index / Stride(g) + 1;
  column = index % Stride(g) + 1;
  return InStorage(g, row, column);
}

int StorageStep(const PageGeometry& g, int index, int rows, int columns) {
  const int next = index + rows * Stride(g) + columns;
  int row = 0;
  int column = 0;
  return PlaceOfIndex(g, next, row, column) ? next : -1;
}

bool OnCursorRows(const EditorState& s, int row, int column) {
  return row >= 1 && row <= s.LastRow && OnPageRows(s.Geometry, row, column);
}

int ViewRows(const EditorState& s) {
  const int lines = s.Geometry.LineCount;
  return IsCanvas(s.Geometry) && (s.StatusShown || s.BottomLineBorrowed) ? lines - 1 : lines;
}

bool ScreenOfCell(const EditorState& s, int row, int column, int& screenRow, int& screenColumn) {
  if (!InStorage(s.Geometry, row, column)) return false;
  if (!IsCanvas(s.Geometry)) {
    screenRow = row;
    screenColumn = column;
    return true;
  }
  screenRow = row - s.View.Top + 1;
  screenColumn = column - s.View.Left + 1;
  return screenRow >= 1 && screenRow <= ViewRows(s) && screenColumn >= 1 && screenColumn <= ViewColumns();
}

bool CellOfScreen(const EditorState& s, int screenRow, int screenColumn, int& row, int& column) {
  if (!IsCanvas(s.Geometry)) {
    row = screenRow;
    column = screenColumn;
    return true;
  }
  if (screenRow < 1 || screenRow > ViewRows(s) || screenColumn < 1 || screenColumn > ViewColumns()) return false;
  row = screenRow + s.View.Top - 1;
  column = screenColumn + s.View.Left - 1;
  return OnPageRows(s.Geometry, row, column);
}

void PrintOnPage(const EditorState& s, const Text& text, int row, int column, Attribute attribute) {
  int screenRow = 0;
  int screenColumn = 0;
  if (ScreenOfCell(s, row, column, screenRow, screenColumn)) PrintAt(text, screenRow, screenColumn, attribute);
}

void DrawPageCell(const EditorState& s, int row, int column) {
  if (!InStorage(s.Geometry, row, column)) return;
  const Cell cell = PageCell(s, row, column);
  PrintOnPage(s, Text(1, static_cast<char>(CellCharacter(cell))), row, column, CellAttribute(cell));
}

void RedrawScreenRect(const EditorState& s, int row1, int column1, int row2, int column2) {
  for (int screenRow = row1; screenRow <= row2; ++screenRow) {
    for (int screenColumn = column1; screenColumn <= column2; ++screenColumn) {
      int row = 0;
      int column = 0;
      if (CellOfScreen(s, screenRow, screenColumn, row, column)) {
        DrawPageCell(s, row, column);
      } else if (screenRow >= 1 && screenRow <= ViewRows(s) && screenColumn >= 1 && screenColumn <= ViewColumns()) {
        // The view's part beside a canvas narrower than the screen.
        PrintAt(" ", screenRow, screenColumn, kAttrBlank);
      }
    }
  }
}

void DrawView(const EditorState& s) { RedrawScreenRect(s, 1, 1, ViewRows(s), ViewColumns()); }

bool FollowCursor(EditorState& s) {
  if (!IsCanvas(s.Geometry)) return false;
  const CanvasView before = s.View;
  const int rows = ViewRows(s);
  if (s.CursorRow < s.View.Top) s.View.Top = s.CursorRow;
  if (s.CursorRow > s.View.Top + rows - 1) s.View.Top = s.CursorRow - rows + 1;
  if (s.CursorColumn < s.View.Left) s.View.Left = s.CursorColumn;
  if (s.CursorColumn > s.View.Left + ViewColumns() - 1) s.View.Left = s.CursorColumn - ViewColumns() + 1;
  s.View.Top = std::clamp(s.View.Top, 1, TopMost(s));
  s.View.Left = std::clamp(s.View.Left, 1, LeftMost(s));
  if (s.View.Top == before.Top && s.View.Left == before.Left) return false;
  DrawView(s);
  return true;
}

void ScrollView(EditorState& s, int rows) {
  s.CursorRow = std::clamp(s.CursorRow + rows, 1, std::max(1, s.LastRow));
  if (!IsCanvas(s.Geometry)) return;
  const int top = std::clamp(s.View.Top + rows, 1, TopMost(s));
  if (top != s.View.Top) {
    s.View.Top = top;
    DrawView(s);
  }
  FollowCursor(s);
}

void FocusOnCursor(const EditorState& s) {
  int row = 1;
  int column = 1;
  if (!ScreenOfCell(s, s.CursorRow, s.CursorColumn, row, column)) return;
  if (s.StatusShown) {
    SetPageFocus(row, column);
  } else {
    SetFocus(row, column);
  }
}
