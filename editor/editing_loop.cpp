// The editing loop: the cursor marker, the status line, and one command for
// each key that arrives.
#include "editor/editor.h"

namespace {

void DrawCursorMarker(const EditorState& s) {
  PrintOnPage(s, s.PenDown ? "*" : "+", s.CursorRow, s.CursorColumn, kAttrMarker);
}

}  // namespace

void HandleLoopKey(EditorState& s, KeyCode key) {
  BeginHistoryStep(s);
  EndSetHint(s, key);
  if (const EditorCommand command = CommandForKey(key)) {
    command(s);
  } else if (key >= 1 && key <= 255) {
    TypeCharacter(s, key);
  }
  EndHistoryStep(s);
}

void EditingLoop(EditorState& s) {
  bool rescuePrepared = false;
  while (!s.Quit) {
    FollowCursor(s);
    DrawCursorMarker(s);
    DrawSymmetryMarks(s);
    if (s.StatusShown) DrawStatusLine(s);
    ShowNotice(s);
    ShowTitle(s);
    FocusOnCursor(s);
    const InputEvent event = ReadInput();
    // Before the first key can change the page, with the first frame out.
    if (!rescuePrepared) {
      PrepareCrashRescue(s);
      rescuePrepared = true;
    }
    ClearSymmetryMarks(s);
    RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn);
    if (event.Kind == InputKind::Key) {
      EndMouseStroke(s);
      HandleLoopKey(s, event.Key);
    }
    if (event.Kind == InputKind::Mouse) HandleLoopMouse(s, event.Mouse);
    if (event.Kind == InputKind::Paste) {
      EndMouseStroke(s);
      // One paste is one step to undo.
      BeginHistoryStep(s);
      TypePastedText(s, event.Pasted);
      EndHistoryStep(s);
    }
  }
}
