// The editing loop: the cursor marker, the status line, the key map and the
// frame of the quit question.
#include "editor/editor.h"

namespace {

const Text kQuitPrompt = "QUIT: (Y/N) ?";
constexpr int kPositionColumn = 76;   // the position field ends the status line
constexpr int kPositionWidth = 5;

void DrawCursorMarker(const EditorState& s) {
  PrintAt(s.PenDown ? "*" : "+", s.CursorRow, s.CursorColumn, kAttrMarker);
}

void Advance(EditorState& s) { s.CursorColumn = s.CursorColumn >= kColumns ? 1 : s.CursorColumn + 1; }

void RedrawCursorCell(EditorState& s) { RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn); }

bool IsArrow(KeyCode key) { return key == kKeyUp || key == kKeyDown || key == kKeyLeft || key == kKeyRight; }

void ToggleStatusLine(EditorState& s) {
  if (s.StatusShown) {
    s.StatusShown = false;
    s.LastRow = s.LineCount;
    RestoreBottomRow(s);
    return;
  }
  SaveBottomRow(s);
  s.StatusShown = true;
  s.LastRow = s.LineCount - 1;
  // Work typed on the covered row would be undone by the next restore of
  // the saved row, so the cursor leaves it.
  if (s.CursorRow > s.LastRow) s.CursorRow = s.LastRow;
}

void QuitQuestion(EditorState& s) {
  if (!s.StatusShown) SaveBottomRow(s);
  BlankBottomLine(s);
  const KeyCode answer = StatusPrompt(s, kQuitPrompt);
  if (answer == 'Y' || answer == 'y') {
    s.Quit = true;
    return;
  }
  if (!s.StatusShown) RestoreBottomRow(s);
}

}  // namespace

Text PositionText(int row, int column) {
  Text field = IntToText(row) + "," + IntToText(column);
  field.resize(kPositionWidth, ' ');
  return field;
}

void DrawStatusLine(EditorState& s) {
  if (s.HintLine.empty()) s.HintLine = kPenUpHint;
  s.HintLine[0] = static_cast<char>(s.CurrentCharacter);
  PrintAt(s.HintLine, s.LineCount, 1, kAttrPrompt);
  s.PositionField = PositionText(s.CursorRow, s.CursorColumn);
  PrintAt(s.PositionField, s.LineCount, kPositionColumn, s.CurrentAttribute);
}

KeyCode StatusPrompt(EditorState& s, const Text& prompt) {
  PrintAt(prompt, s.LineCount, 1, kAttrPrompt);
  // The answer is awaited down here, so a small terminal must show this line.
  SetFocus(s.LineCount, 1);
  return ReadKey();
}

void BlankBottomLine(const EditorState& s) { PrintAt(kBlankLine, s.LineCount, 1, kAttrBlank); }

bool MoveCursor(EditorState& s, KeyCode key) {
  switch (key) {
    case kKeyUp:
      s.CursorRow = s.CursorRow <= 1 ? s.LastRow : s.CursorRow - 1;
      return true;
    case kKeyDown:
      s.CursorRow = s.CursorRow < s.LastRow ? s.CursorRow + 1 : 1;
      return true;
    case kKeyLeft:
      s.CursorColumn = s.CursorColumn <= 1 ? kColumns : s.CursorColumn - 1;
      return true;
    case kKeyRight:
      s.CursorColumn = s.CursorColumn >= kColumns ? 1 : s.CursorColumn + 1;
      return true;
    case kKeyHome:
      s.CursorColumn = 1;
      return true;
    case kKeyEnd:
      s.CursorColumn = kColumns;
      return true;
    case kKeyCtrlHome:
      s.CursorRow = 1;
      s.CursorColumn = 1;
      return true;
    case kKeyCtrlEnd:
      s.CursorRow = s.LastRow;
      s.CursorColumn = kColumns;
      return true;
    default:
      return false;
  }
}

void HandleLoopKey(EditorState& s, KeyCode key) {
  if (IsArrow(key)) {
    // The cell being left is drawn on or painted before the cursor moves.
    if (s.DrawStyle != 0) {
      DrawStep(s, key);
    } else {
      PenPaint(s);
    }
    MoveCursor(s, key);
    return;
  }
  if (MoveCursor(s, key)) return;
  Cell& cell = PageCell(s, s.CursorRow, s.CursorColumn);
  switch (key) {
    case kKeyAltX:
      s.CurrentCharacter = CellCharacter(cell);
      return;
    case kKeyAltC:
      s.CurrentAttribute = CellAttribute(cell);
      SplitAttribute(s.CurrentAttribute, s.Foreground, s.Background);
      return;
    case kKeyF1:
      CharacterChart(s);
      return;
    case kKeyF2:
      ColorMenu(s);
      return;
    case kKeyF3:
      BlockMenu(s);
      return;
    case kKeyF4:
      DrawMenu(s);
      return;
    case kKeyF9:
      FileMenu(s);
      return;
    case kKeyF10:
      QuitQuestion(s);
      return;
    case kKeyInsert:
      if (s.CurrentCharacter > 0) {
        PlaceCharacter(s, s.CurrentCharacter);
        Advance(s);
      }
      return;
    case kKeyPgDn:
      s.PenDown = true;
      s.HintLine = kPenDownHint;
      return;
    case kKeyPgUp:
      s.PenDown = false;
      s.HintLine = kPenUpHint;
      return;
    case kKeyDelete:
      cell = 0;
      RedrawCursorCell(s);
      return;
    case kKeyAltF1:
      ToggleStatusLine(s);
      return;
    default:
      break;
  }
  // Every character key types, control characters included.
  if (key >= 1 && key <= 255) {
    s.CurrentCharacter = key;
    PlaceCharacter(s, key);
    Advance(s);
  }
}

void EditingLoop(EditorState& s) {
  while (!s.Quit) {
    DrawCursorMarker(s);
    if (s.StatusShown) DrawStatusLine(s);
    SetFocus(s.CursorRow, s.CursorColumn);
    const KeyCode key = ReadKey();
    RedrawCursorCell(s);
    HandleLoopKey(s, key);
  }
}
