// The cursor's moves, shared by the editing loop and the rectangle selection,
// and the selection itself: two corners (or one) chosen with those moves or
// the mouse.
#include <utility>

#include "editor/editor.h"

namespace {

// The two corner prompts; a click on "ESC=Abort." is Esc, as on any label.
constexpr MenuItem kAbortItems[] = {{"ESC=Abort.", kKeyEsc, nullptr}};
constexpr Menu kFirstCornerMenu = {"Move to Upper-Left corner, press ENTER.  ", kAbortItems, "", ""};
// Padded to the full line so that it covers the longer first prompt.
constexpr Menu kSecondCornerMenu = {"Move to the Diagonally Opposite corner, press ENTER.  ", kAbortItems, "",
                                    "                "};

// The key a mouse report is in a selection: a label of the prompt shown, or
// what the report does on the page.
KeyCode SelectionKey(EditorState& s, const MouseReport& m, const Menu& prompt, SelectionStroke& stroke) {
  if (IsLeftPress(m) && m.Row == StatusRow(s.Geometry)) {
    if (const KeyCode key = MenuKeyAt(prompt, m.Column); key != 0) return key;
  }
  return SelectionMouseKey(s, m, stroke);
}

}  // namespace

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

void StepCursor(EditorState& s, Direction direction) {
  switch (direction) {
    case Direction::Up:
      s.CursorRow = s.CursorRow <= 1 ? s.LastRow : s.CursorRow - 1;
      return;
    case Direction::Down:
      s.CursorRow = s.CursorRow < s.LastRow ? s.CursorRow + 1 : 1;
      return;
    case Direction::Left:
      s.CursorColumn = s.CursorColumn <= 1 ? s.Geometry.Width : s.CursorColumn - 1;
      return;
    case Direction::Right:
      s.CursorColumn = s.CursorColumn >= s.Geometry.Width ? 1 : s.CursorColumn + 1;
      return;
  }
}

bool MoveCursor(EditorState& s, KeyCode key) {
  switch (key) {
    case kKeyUp:
      StepCursor(s, Direction::Up);
      return true;
    case kKeyDown:
      StepCursor(s, Direction::Down);
      return true;
    case kKeyLeft:
      StepCursor(s, Direction::Left);
      return true;
    case kKeyRight:
      StepCursor(s, Direction::Right);
      return true;
    case kKeyHome:
      s.CursorColumn = 1;
      return true;
    case kKeyEnd:
      s.CursorColumn = s.Geometry.Width;
      return true;
    case kKeyCtrlHome:
      s.CursorRow = 1;
      s.CursorColumn = 1;
      return true;
    case kKeyCtrlEnd:
      s.CursorRow = s.LastRow;
      s.CursorColumn = s.Geometry.Width;
      return true;
    default:
      return false;
  }
}

bool SelectRectangle(EditorState& s) {
  Selection& r = s.Selection;
  r.Row1 = 0;
  r.Column1 = 0;
  BlankBottomLine(s);
  const Menu* prompt = &kFirstCornerMenu;
  PrintAt(MenuPrompt(*prompt), StatusRow(s.Geometry), 1, kAttrNormal);
  // The rectangle from the first corner to the cursor, as last highlighted.
  Selection shown;
  SelectionStroke stroke;
  for (;;) {
    if (r.Row1 != 0) {
      UnhighlightRect(s, shown);
      shown = Selection{r.Row1, r.Column1, s.CursorRow, s.CursorColumn};
      HighlightRect(s, shown);
    }
    DrawPositionField(s);
    PrintAt(s.SingleCorner ? "-" : "+", s.CursorRow, s.CursorColumn, kAttrMarker);
    // The position field matters here as on the status line: a narrow
    // terminal shows the prompt's right end, cut at the left.
    SetPageFocus(s.CursorRow, s.CursorColumn);
    const InputEvent event = ReadInput();
    RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn);
    const KeyCode key = event.Kind == InputKind::Key     ? event.Key
                        : event.Kind == InputKind::Mouse ? SelectionKey(s, event.Mouse, *prompt, stroke)
                                                         : 0;
    if (key == kKeyEsc) {
      UnhighlightRect(s, shown);
      s.SingleCorner = false;
      return false;
    }
    if (key == kKeyEnter) {
      if (r.Row1 == 0) {
        r.Row1 = s.CursorRow;
        r.Column1 = s.CursorColumn;
        if (s.SingleCorner) {
          s.SingleCorner = false;
          return true;
        }
        prompt = &kSecondCornerMenu;
        PrintAt(MenuPrompt(*prompt), StatusRow(s.Geometry), 1, kAttrNormal);
        continue;
      }
      r.Row2 = s.CursorRow;
      r.Column2 = s.CursorColumn;
      UnhighlightRect(s, shown);
      break;
    }
    MoveCursor(s, key);  // no pen and no drawing here; other keys do nothing
  }
  if (r.Row1 > r.Row2) std::swap(r.Row1, r.Row2);
  if (r.Column1 > r.Column2) std::swap(r.Column1, r.Column2);
  s.Clipboard.Width = r.Column2 - r.Column1 + 1;
  s.Clipboard.Height = r.Row2 - r.Row1 + 1;
  return true;
}
