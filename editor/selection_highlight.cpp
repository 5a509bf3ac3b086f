// The rectangle being selected, shown on the screen: from the first corner
// to the cursor, each cell with its colours swapped. Like the cursor marker
// it is drawn over the page and never enters it.
#include <algorithm>

#include "editor/editor.h"

namespace {

// The rectangle's rows and columns in order, cut to the rows above the
// bottom line.
bool Ordered(const EditorState& s, const Selection& r, int& row1, int& column1, int& row2, int& column2) {
  row1 = std::max(std::min(r.Row1, r.Row2), 1);
  row2 = std::min(std::max(r.Row1, r.Row2), StatusRow(s.Geometry) - 1);
  column1 = std::max(std::min(r.Column1, r.Column2), 1);
  column2 = std::min(std::max(r.Column1, r.Column2), s.Geometry.Width);
  return row1 <= row2 && column1 <= column2;
}

}  // namespace

Attribute HighlightAttribute(Attribute attribute) {
  int foreground = 0;
  int background = 0;
  SplitAttribute(attribute, foreground, background);
  const int shownForeground = foreground & 7;
  // Black on black (the empty cell) and the like would show no highlight.
  const int newBackground = shownForeground == background ? 7 - background : shownForeground;
  return MakeAttribute(background, newBackground);
}

void HighlightRect(EditorState& s, const Selection& rectangle) {
  int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
  if (!Ordered(s, rectangle, row1, column1, row2, column2)) return;
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column) {
      const Cell cell = PageCell(s, row, column);
      PrintAt(Text(1, static_cast<char>(CellCharacter(cell))), row, column, HighlightAttribute(CellAttribute(cell)));
    }
}

void UnhighlightRect(EditorState& s, const Selection& rectangle) {
  int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
  if (Ordered(s, rectangle, row1, column1, row2, column2)) RedrawRect(s, row1, column1, row2, column2);
}
