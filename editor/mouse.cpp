// The mouse in the editing loop. Every report is turned into what the keys
// would do at that place: a press moves the cursor as if it had been walked
// there, a drag walks it in arrow steps. The keys stay the whole story; the
// mouse only saves the walking. The menus' and the selection's clicks are
// their own (menu.cpp, cursor.cpp), below the commands this file runs.
#include <cstdlib>

#include "editor/editor.h"

namespace {

// The arrow command that takes the cursor one cell nearer the target,
// along the axis with more of the way left, so that a skipped stretch is
// walked close to the straight line between the two reports.
EditorCommand StepToward(const EditorState& s, int row, int column) {
  const int down = row - s.CursorRow;
  const int right = column - s.CursorColumn;
  if (down == 0 && right == 0) return nullptr;
  if (std::abs(right) >= std::abs(down)) return right > 0 ? MoveRight : MoveLeft;
  return down > 0 ? MoveDown : MoveUp;
}

// Walks the cursor to the cell in single steps of the arrows' own commands:
// the pen recolours and a draw style draws each cell left, exactly as the
// keys would.
void WalkTo(EditorState& s, int row, int column) {
  for (EditorCommand arrow = StepToward(s, row, column); arrow != nullptr; arrow = StepToward(s, row, column))
    arrow(s);
}

}  // namespace

void EndMouseStroke(EditorState& s) {
  if (!s.MouseStroke) return;
  s.MouseStroke = false;
  EndHistoryStep(s);
}

void HandleLoopMouse(EditorState& s, const MouseReport& m) {
  // With Shift the mouse is the terminal's own text selection, where a
  // terminal passes it on at all.
  if (m.Shift) return;
  const bool onPage = OnCursorRows(s, m.Row, m.Column);
  if (m.Button == MouseButton::Left) {
    switch (m.Action) {
      case MouseAction::Press:
        // A release the terminal never sent ends the stroke before it.
        EndMouseStroke(s);
        if (onPage) {
          // From the press to the release is one step: undo takes back the
          // whole stroke and puts the cursor where it was before the press.
          BeginHistoryStep(s);
          s.MouseStroke = true;
          s.CursorRow = m.Row;
          s.CursorColumn = m.Column;
        }
        return;
      case MouseAction::Drag:
        // Off the page (on the status line, outside the terminal) the stroke
        // waits for the pointer to come back.
        if (s.MouseStroke && onPage) WalkTo(s, m.Row, m.Column);
        return;
      case MouseAction::Release:
        if (s.MouseStroke && onPage) WalkTo(s, m.Row, m.Column);
        EndMouseStroke(s);
        return;
      default:
        return;
    }
  }
  if (m.Button == MouseButton::Right && m.Action == MouseAction::Press && onPage) {
    const int row = s.CursorRow;
    const int column = s.CursorColumn;
    s.CursorRow = m.Row;
    s.CursorColumn = m.Column;
    PickCharacter(s);
    PickColor(s);
    s.CursorRow = row;
    s.CursorColumn = column;
  }
}
