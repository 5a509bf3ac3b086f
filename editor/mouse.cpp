// The mouse in the editor. Every report is turned into what the keys would
// do at that place: a press moves the cursor as if it had been walked
// there, a drag walks it in arrow steps, a click on a prompt's label is
// that label's key. The keys stay the whole story; the mouse only saves
// the walking.
#include <cctype>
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

// The label at `at` in the prompt: "F<n>" (or "ESC") then '-' or '=' after
// any blanks. Its key, with the end of the label (a comma, two blanks or the
// end of the prompt); 0 when no label starts there.
KeyCode LabelAt(const Text& prompt, std::size_t at, std::size_t& end) {
  if (at > 0 && prompt[at - 1] != ' ') return 0;
  KeyCode key = 0;
  std::size_t next = at;
  if (prompt.compare(at, 3, "ESC") == 0) {
    key = kKeyEsc;
    next = at + 3;
  } else if (prompt[at] == 'F' && at + 1 < prompt.size() && std::isdigit(static_cast<unsigned char>(prompt[at + 1]))) {
    int number = 0;
    for (next = at + 1; next < prompt.size() && std::isdigit(static_cast<unsigned char>(prompt[next])); ++next)
      number = number * 10 + (prompt[next] - '0');
    if (number < 1 || number > 10) return 0;
    key = static_cast<KeyCode>(kKeyF1 - (number - 1));
  } else {
    return 0;
  }
  while (next < prompt.size() && prompt[next] == ' ') ++next;
  if (next == prompt.size() || (prompt[next] != '-' && prompt[next] != '=')) return 0;
  end = next;
  while (end < prompt.size() && prompt[end] != ',' && !(prompt[end] == ' ' && end + 1 < prompt.size() && prompt[end + 1] == ' '))
    ++end;
  while (end > next && prompt[end - 1] == ' ') --end;
  return key;
}

}  // namespace

bool IsLeftPress(const MouseReport& m) {
  return m.Action == MouseAction::Press && m.Button == MouseButton::Left && !m.Shift;
}

bool OnCursorRows(const EditorState& s, int row, int column) {
  return row >= 1 && row <= s.LastRow && column >= 1 && column <= kColumns;
}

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

KeyCode PromptLabelKey(const Text& prompt, int column) {
  if (column < 1) return 0;
  for (std::size_t at = 0; at < prompt.size(); ++at) {
    std::size_t end = 0;
    const KeyCode key = LabelAt(prompt, at, end);
    if (key == 0) continue;
    if (static_cast<std::size_t>(column) >= at + 1 && static_cast<std::size_t>(column) <= end) return key;
    at = end;
  }
  return 0;
}

KeyCode ReadPromptKey(const EditorState& s, const Text& prompt) {
  for (;;) {
    const InputEvent event = ReadInput();
    if (event.Kind == InputKind::Key) return event.Key;
    if (event.Kind != InputKind::Mouse || !IsLeftPress(event.Mouse) || event.Mouse.Row != s.LineCount) continue;
    const KeyCode key = PromptLabelKey(prompt, event.Mouse.Column);
    if (key != 0) return key;
  }
}

KeyCode SelectionMouseKey(EditorState& s, const MouseReport& m, SelectionStroke& stroke) {
  if (m.Button != MouseButton::Left || m.Shift) return 0;
  const bool onPage = OnCursorRows(s, m.Row, m.Column);
  if (onPage && (m.Action == MouseAction::Press || stroke.Pressed)) {
    s.CursorRow = m.Row;
    s.CursorColumn = m.Column;
  }
  switch (m.Action) {
    case MouseAction::Press:
      stroke.Pressed = onPage;
      stroke.SetFirst = onPage && !s.SingleCorner && s.Selection.Row1 == 0;
      return stroke.SetFirst ? kKeyEnter : 0;
    case MouseAction::Release: {
      if (!stroke.Pressed) return 0;
      stroke.Pressed = false;
      // A click that set the first corner is that corner alone, as Enter.
      const bool click = stroke.SetFirst && s.CursorRow == s.Selection.Row1 && s.CursorColumn == s.Selection.Column1;
      return click ? 0 : kKeyEnter;
    }
    default:
      return 0;
  }
}
