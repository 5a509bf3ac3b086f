// Line drawing: the draw menu (F4) and the step each arrow key takes while a
// style is in force. The step always rewrites the cell the cursor is leaving.
#include "editor/editor.h"

namespace {

constexpr int kStyleErase = 5;
constexpr int kStyleDrag = 6;

// The bottom-line prompt fills all 80 columns, so nothing is blanked first.
const Text kDrawPrompt = Text(" F1-" "\xDA\xC4\xBF" "  F2-" "\xC9\xCD\xBB" "  F3-" "\xD6\xC4\xB7"
                              "  F4-" "\xD5\xCD\xB8" "  F5-Erase  F6-Drag") +
                         Text(30, ' ');

// The status texts of DrawStyle 1 to 6, 77 characters each; the position
// field covers columns 76 to 80.
const Text kStyleHints[6] = {
    Text(" " "\xDA\xC4\xBF" " F4 - Draw Off") + Text(59, ' '),  // 1: single lines
    Text(" " "\xC9\xCD\xBB" " F4 - Draw Off") + Text(59, ' '),  // 2: double lines
    Text(" " "\xD6\xC4\xB7" " F4 - Draw Off") + Text(59, ' '),  // 3: double vertical, single horizontal
    Text(" " "\xD5\xCD\xB8" " F4 - Draw Off") + Text(59, ' '),  // 4: single vertical, double horizontal
    Text(" F4 - Eraser Off") + Text(61, ' '),                    // 5: erase
    Text(" F4 - Drag Off") + Text(63, ' '),                      // 6: drag
};

// The junction table's direction number of an arrow, -1 for any other key.
int Direction(KeyCode arrow) {
  switch (arrow) {
    case kKeyUp: return 0;
    case kKeyDown: return 1;
    case kKeyLeft: return 2;
    case kKeyRight: return 3;
    default: return -1;
  }
}

// The weight of the neighbour at (row, column) on the given side; a place off
// the page weighs 0 and is not read.
int NeighbourWeight(const EditorState& s, NeighbourSide side, int row, int column) {
  if (row < 1 || row > s.LineCount || column < 1 || column > kColumns) return 0;
  return ArmWeight(side, CellCharacter(s.Page[CellIndex(row, column) - 1]));
}

void DrawLine(EditorState& s, int direction) {
  const int row = s.CursorRow;
  const int column = s.CursorColumn;
  const int east = NeighbourWeight(s, NeighbourSide::East, row, column + 1);
  const int west = NeighbourWeight(s, NeighbourSide::West, row, column - 1);
  const int north = NeighbourWeight(s, NeighbourSide::North, row - 1, column);
  const int south = NeighbourWeight(s, NeighbourSide::South, row + 1, column);
  // The cell ahead is never part of the code: the direction of travel gives
  // the arm on that side. The middle digit is the cell behind.
  int code = 0;
  switch (direction) {
    case 0: code = west * 100 + south * 10 + east; break;    // Up
    case 1: code = west * 100 + north * 10 + east; break;    // Down
    case 2: code = north * 100 + east * 10 + south; break;   // Left
    default: code = south * 100 + west * 10 + north; break;  // Right
  }
  int index = 0;
  for (int i = 0; i < static_cast<int>(JunctionCodeList.size()); ++i) {
    if (JunctionCodeList[i] == code) {
      index = i + 1;
      break;
    }
  }
  PlaceCharacter(s, JunctionTable[25 * direction + index][s.DrawStyle - 1]);
}

// Copies the cell behind the cursor, counted along the WorkBuffer rather than
// within the row, so a step from a row's edge reaches into the next row.
void DragCell(EditorState& s, int direction) {
  static constexpr int kBehind[4] = {+kColumns, -kColumns, +1, -1};  // Up, Down, Left, Right
  const int target = CellIndex(s.CursorRow, s.CursorColumn);
  const int source = target + kBehind[direction];
  if (target >= 1 && target <= kPageCells && source >= 1 && source <= kPageCells)
    s.Page[target - 1] = s.Page[source - 1];
  RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn);
}

}  // namespace

void DrawMenu(EditorState& s) {
  if (s.DrawStyle != 0) {
    // Switching off always offers the pen-down key, whatever the pen is.
    s.DrawStyle = 0;
    s.HintLine = kPenUpHint;
    return;
  }
  if (!s.StatusShown) SaveBottomRow(s);
  const KeyCode key = StatusPrompt(s, kDrawPrompt);
  if (key <= kKeyF1 && key >= kKeyF6) {
    s.DrawStyle = -key - 58;
    s.HintLine = kStyleHints[s.DrawStyle - 1];
  }
  if (!s.StatusShown) RestoreBottomRow(s);
}

void DrawStep(EditorState& s, KeyCode arrow) {
  const int direction = Direction(arrow);
  if (direction < 0) return;
  if (s.DrawStyle >= 1 && s.DrawStyle <= 4) {
    DrawLine(s, direction);
  } else if (s.DrawStyle == kStyleErase) {
    PlaceCharacter(s, 0);
  } else if (s.DrawStyle == kStyleDrag) {
    DragCell(s, direction);
  }
}
