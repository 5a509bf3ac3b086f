// Symmetry: the axes that are on, switched from F8 and shown on the screen
// only; the page's road stores each change again at its mirror places
// (mirror_map.cpp). The axes lie in the middle of the rows the cursor may reach.
#include "editor/editor.h"

namespace {

constexpr std::uint8_t kMarkerLeft = '+';

// The cells that show the axes for the cursor where it stands.
CellWrites MarkPlaces(const EditorState& s) {
  CellWrites marks;
  const int width = s.Geometry.Width;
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

CellWrites SymmetryMarkCells(const EditorState& s) {
  CellWrites cells;
  if (!s.MirrorColumns && !s.MirrorRows) return cells;
  cells = MarkPlaces(s);
  const CellWrites cursors =
      MirroredCells(s.Geometry.Width, s.LastRow, s.MirrorColumns, s.MirrorRows, {s.CursorRow, s.CursorColumn, 0});
  cells.insert(cells.end(), cursors.begin(), cursors.end());
  return cells;
}

void DrawSymmetryMarks(EditorState& s) {
  if (!s.MirrorColumns && !s.MirrorRows) return;
  for (const CellWrite& m : MarkPlaces(s)) {
    if (m.Row == s.CursorRow && m.Column == s.CursorColumn) continue;
    const Cell cell = PageCell(s, m.Row, m.Column);
    PrintOnPage(s, Text(1, static_cast<char>(CellCharacter(cell))), m.Row, m.Column, HighlightAttribute(CellAttribute(cell)));
  }
  const Text marker(1, static_cast<char>(s.PenDown ? '*' : kMarkerLeft));
  for (const CellWrite& m : MirroredCells(s.Geometry.Width, s.LastRow, s.MirrorColumns, s.MirrorRows,
                                          {s.CursorRow, s.CursorColumn, 0}))
    PrintOnPage(s, marker, m.Row, m.Column, kAttrMarker);
}

void ClearSymmetryMarks(EditorState& s) {
  for (const CellWrite& m : SymmetryMarkCells(s)) RedrawRect(s, m.Row, m.Column, m.Row, m.Column);
}

void ToggleVerticalAxis(EditorState& s) { s.MirrorColumns = !s.MirrorColumns; }
void ToggleHorizontalAxis(EditorState& s) { s.MirrorRows = !s.MirrorRows; }
