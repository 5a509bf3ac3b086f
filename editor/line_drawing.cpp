// Line drawing: the draw menu (F4) and the step each arrow key takes while a
// style is in force. The step always rewrites the cell the cursor is leaving.
#include <algorithm>

#include "editor/editor.h"

namespace {

// The status texts of DrawStyle 1 to 6, 77 characters each; the position
// field covers columns 76 to 80.
// Made at the first draw style's use, not before main.
const Text& StyleHint(int style) {
  static const Text kStyleHints[6] = {
      Text(" " "\xDA\xC4\xBF" " F4 - Draw Off") + Text(59, ' '),  // 1: single lines
      Text(" " "\xC9\xCD\xBB" " F4 - Draw Off") + Text(59, ' '),  // 2: double lines
      Text(" " "\xD6\xC4\xB7" " F4 - Draw Off") + Text(59, ' '),  // 3: double vertical, single horizontal
      Text(" " "\xD5\xCD\xB8" " F4 - Draw Off") + Text(59, ' '),  // 4: single vertical, double horizontal
      Text(" F4 - Eraser Off") + Text(61, ' '),                    // 5: erase
      Text(" F4 - Drag Off") + Text(63, ' '),                      // 6: drag
  };
  return kStyleHints[style - 1];
}

// The weight of the neighbour at (row, column) on the given side; a place off
// the view weighs 0 and is not read.
int NeighbourWeight(const PageView& view, NeighbourSide side, int row, int column) {
  if (row < 1 || row > view.Height || column < 1 || column > view.Width) return 0;
  return ArmWeight(side, CellCharacter(view.At(row, column)));
}

void DrawLine(EditorState& s, Direction direction) {
  PlaceCharacter(s, LineCharacter(PageRowsView(s), s.CursorRow, s.CursorColumn, direction, s.DrawStyle));
}

}  // namespace

std::uint8_t LineCharacter(const PageView& view, int row, int column, Direction direction, DrawStyle style) {
  const int east = NeighbourWeight(view, NeighbourSide::East, row, column + 1);
  const int west = NeighbourWeight(view, NeighbourSide::West, row, column - 1);
  const int north = NeighbourWeight(view, NeighbourSide::North, row - 1, column);
  const int south = NeighbourWeight(view, NeighbourSide::South, row + 1, column);
  // The cell ahead is never part of the code: the direction of travel gives
  // the arm on that side. The middle digit is the cell behind.
  int code = 0;
  switch (direction) {
    case Direction::Up: code = west * 100 + south * 10 + east; break;
    case Direction::Down: code = west * 100 + north * 10 + east; break;
    case Direction::Left: code = north * 100 + east * 10 + south; break;
    case Direction::Right: code = south * 100 + west * 10 + north; break;
  }
  int index = 0;
  for (int i = 0; i < static_cast<int>(JunctionCodeList.size()); ++i) {
    if (JunctionCodeList[i] == code) {
      index = i + 1;
      break;
    }
  }
  const int column4 = std::clamp(static_cast<int>(style), 1, 4) - 1;
  return JunctionTable[25 * static_cast<int>(direction) + index][column4];
}

namespace {

// Copies the cell behind the cursor, counted along the WorkBuffer rather than
// within the row, so a step from a row's edge reaches into the next row.
void DragCell(EditorState& s, Direction direction) {
  static constexpr int kBehindRows[4] = {+1, -1, 0, 0};     // Up, Down, Left, Right
  static constexpr int kBehindColumns[4] = {0, 0, +1, -1};
  const int way = static_cast<int>(direction);
  const int target = PageIndex(s.Geometry, s.CursorRow, s.CursorColumn);
  const int source = target < 0 ? -1 : StorageStep(s.Geometry, target, kBehindRows[way], kBehindColumns[way]);
  // Through SetPageCell, so that a symmetry mirrors the drag too.
  if (source >= 0) SetPageCell(s, s.CursorRow, s.CursorColumn, s.Page[source]);
  RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn);
}

// F1 to F6 choose styles 1 to 6.
template <DrawStyle kStyle>
void ChooseStyle(EditorState& s) {
  s.DrawStyle = kStyle;
  s.HintLine = StyleHint(static_cast<int>(kStyle));
}

constexpr MenuItem kDrawItems[] = {
    {"F1-" "\xDA\xC4\xBF", kKeyF1, ChooseStyle<DrawStyle::Single>},
    {"F2-" "\xC9\xCD\xBB", kKeyF2, ChooseStyle<DrawStyle::Double>},
    {"F3-" "\xD6\xC4\xB7", kKeyF3, ChooseStyle<DrawStyle::DoubleVertical>},
    {"F4-" "\xD5\xCD\xB8", kKeyF4, ChooseStyle<DrawStyle::DoubleHorizontal>},
    {"F5-Erase", kKeyF5, ChooseStyle<DrawStyle::Erase>},
    {"F6-Drag", kKeyF6, ChooseStyle<DrawStyle::Drag>},
};

// The prompt fills all 80 columns, so nothing is blanked first.
void AskDrawStyle(EditorState& s) { RunMenu(s, kDrawMenu); }

}  // namespace

const Menu kDrawMenu = {" ", kDrawItems, "  ", "                              "};

void DrawMenu(EditorState& s) {
  if (s.DrawStyle != DrawStyle::None) {
    // Switching off always offers the pen-down key, whatever the pen is.
    s.DrawStyle = DrawStyle::None;
    s.HintLine = kPenUpHint;
    return;
  }
  OnBottomLine(s, AskDrawStyle);
}

void DrawStep(EditorState& s, Direction direction) {
  switch (s.DrawStyle) {
    case DrawStyle::Single:
    case DrawStyle::Double:
    case DrawStyle::DoubleVertical:
    case DrawStyle::DoubleHorizontal:
      DrawLine(s, direction);
      return;
    case DrawStyle::Erase:
      PlaceCharacter(s, 0);
      return;
    case DrawStyle::Drag:
      DragCell(s, direction);
      return;
    case DrawStyle::None:
      return;
  }
}
