// Symmetry: while an axis is on, each cell the page's road stores is stored
// again at its mirror image across the axis, mirrored itself. The axes lie in
// the middle of the rows the cursor may reach.
#include "editor/editor.h"

namespace {

constexpr std::uint8_t kMarkerLeft = '+';

// The cells that show the axes for the cursor where it stands.
CellWrites MarkPlaces(const EditorState& s) {
  CellWrites marks;
  const int width = kColumns;
  const int height = s.LastRow;
  if (s.MirrorColumns) {
    marks.push_back({s.CursorRow, (width + 1) / 2, 0});
    if (width % 2 == 0) marks.push_back({s.CursorRow, width / 2 + 1, 0});
  }
  if (s.MirrorRows) {
    marks.push_back({(height + 1) / 2, s.CursorColumn, 0});
    if (height % 2 == 0) marks.push_back({height / 2 + 1, s.CursorColumn, 0});
  }
  return marks;
}

}  // namespace

CellWrites MirroredCells(int width, int height, bool columns, bool rows, const CellWrite& change) {
  CellWrites mirrors;
  const int otherColumn = width + 1 - change.Column;
  const int otherRow = height + 1 - change.Row;
  const std::uint8_t character = CellCharacter(change.Value);
  const Attribute attribute = CellAttribute(change.Value);
  auto add = [&](int row, int column, Flip flip) {
    if (row < 1 || row > height || column < 1 || column > width) return;
    if (row == change.Row && column == change.Column) return;
    for (const CellWrite& m : mirrors)
      if (m.Row == row && m.Column == column) return;
    mirrors.push_back(CellWrite{row, column, MakeCell(MirrorCharacter(character, flip), attribute)});
  };
  if (columns) add(change.Row, otherColumn, Flip::Horizontal);
  if (rows) add(otherRow, change.Column, Flip::Vertical);
  if (columns && rows) add(otherRow, otherColumn, Flip::Rotate);
  return mirrors;
}

void MirrorPageCell(EditorState& s, int row, int column, Cell cell) {
  // Only the rows the cursor may reach take part, as only they are seen.
  if (row < 1 || row > s.LastRow || column < 1 || column > kColumns) return;
  for (const CellWrite& m : MirroredCells(kColumns, s.LastRow, s.MirrorColumns, s.MirrorRows, {row, column, cell})) {
    WritePageCells(s, CellIndex(m.Row, m.Column), &m.Value, 1);
    // A menu puts the saved bottom row back when it ends; the mirror of a
    // change it made must not be undone by that.
    if (m.Row == s.LineCount) s.BottomRowSave[m.Column - 1] = m.Value;
    RedrawRect(s, m.Row, m.Column, m.Row, m.Column);
  }
}

CellWrites SymmetryMarkCells(const EditorState& s) {
  CellWrites cells;
  if (!s.MirrorColumns && !s.MirrorRows) return cells;
  cells = MarkPlaces(s);
  const CellWrites cursors =
      MirroredCells(kColumns, s.LastRow, s.MirrorColumns, s.MirrorRows, {s.CursorRow, s.CursorColumn, 0});
  cells.insert(cells.end(), cursors.begin(), cursors.end());
  return cells;
}

void DrawSymmetryMarks(EditorState& s) {
  if (!s.MirrorColumns && !s.MirrorRows) return;
  for (const CellWrite& m : MarkPlaces(s)) {
    if (m.Row == s.CursorRow && m.Column == s.CursorColumn) continue;
    const Cell cell = PageCell(s, m.Row, m.Column);
    PrintAt(Text(1, static_cast<char>(CellCharacter(cell))), m.Row, m.Column, HighlightAttribute(CellAttribute(cell)));
  }
  const Text marker(1, static_cast<char>(s.PenDown ? '*' : kMarkerLeft));
  for (const CellWrite& m : MirroredCells(kColumns, s.LastRow, s.MirrorColumns, s.MirrorRows,
                                          {s.CursorRow, s.CursorColumn, 0}))
    PrintAt(marker, m.Row, m.Column, kAttrMarker);
}

void ClearSymmetryMarks(EditorState& s) {
  for (const CellWrite& m : SymmetryMarkCells(s)) RedrawRect(s, m.Row, m.Column, m.Row, m.Column);
}

void ToggleVerticalAxis(EditorState& s) { s.MirrorColumns = !s.MirrorColumns; }
void ToggleHorizontalAxis(EditorState& s) { s.MirrorRows = !s.MirrorRows; }
