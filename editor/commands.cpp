// The editor's commands: each one named step on the state, and the table of
// the keys that run them in the editing loop.
#include "editor/editor.h"

namespace {

const Text kQuitPrompt = "QUIT: (Y/N) ?";

void Advance(EditorState& s) { StepCursor(s, Direction::Right); }

void RedrawCursorCell(EditorState& s) { RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn); }

// The cell being left is drawn on or painted before the cursor moves.
void Arrow(EditorState& s, Direction direction) {
  if (s.DrawStyle != DrawStyle::None) {
    DrawStep(s, direction);
  } else {
    PenPaint(s);
  }
  StepCursor(s, direction);
}

void AskQuit(EditorState& s) {
  BlankBottomLine(s);
  const KeyCode answer = StatusPrompt(s, kQuitPrompt);
  if (answer == 'Y' || answer == 'y') s.Quit = true;
}

struct KeyBinding {
  KeyCode Key;
  EditorCommand Command;
};

// The editing loop's keys. Every character key (1-255) types besides these,
// control characters included.
constexpr KeyBinding kKeyBindings[] = {
    {kKeyUp, MoveUp},
    {kKeyDown, MoveDown},
    {kKeyLeft, MoveLeft},
    {kKeyRight, MoveRight},
    {kKeyHome, MoveToRowStart},
    {kKeyEnd, MoveToRowEnd},
    {kKeyCtrlHome, MoveToPageStart},
    {kKeyCtrlEnd, MoveToPageEnd},
    {kKeyAltX, PickCharacter},
    {kKeyAltC, PickColor},
    {kKeyF1, CharacterChart},
    {kKeyF2, ColorMenu},
    {kKeyF3, BlockMenu},
    {kKeyF4, DrawMenu},
    {kKeyF5, ShapeMenu},
    {kKeyF6, FillMenu},
    {kKeyF7, HalfBlockBrush},
    {kKeyF8, TransformMenu},
    {kKeyF9, FileMenu},
    {kKeyF10, QuitQuestion},
    {kKeyInsert, InsertCharacter},
    {kKeyPgDn, PenDown},
    {kKeyPgUp, PenUp},
    {kKeyDelete, DeleteCharacter},
    {kKeyAltF1, ToggleStatusLine},
    // Alt+F1 is taken on the Linux console (it switches consoles) and by
    // some desktops.
    {kKeyAltS, ToggleStatusLine},
    {kKeyAltZ, Undo},
    {kKeyAltBackspace, Undo},  // what terminals send as Esc DEL or Esc BS
    {kKeyAltY, Redo},
    {kKeyShiftF1, PlaceSetCharacter<1>},
    {kKeyShiftF1 - 1, PlaceSetCharacter<2>},
    {kKeyShiftF1 - 2, PlaceSetCharacter<3>},
    {kKeyShiftF1 - 3, PlaceSetCharacter<4>},
    {kKeyShiftF1 - 4, PlaceSetCharacter<5>},
    {kKeyShiftF1 - 5, PlaceSetCharacter<6>},
    {kKeyShiftF1 - 6, PlaceSetCharacter<7>},
    {kKeyShiftF1 - 7, PlaceSetCharacter<8>},
    {kKeyShiftF1 - 8, PlaceSetCharacter<9>},
    {kKeyShiftF1 - 9, PlaceSetCharacter<10>},
    {kKeyAltComma, PreviousCharacterSet},
    {kKeyAltPeriod, NextCharacterSet},
    {kKeyAltG, CharacterSetKeys},
    {kKeyAltH, HelpScreen},
};

}  // namespace

void MoveUp(EditorState& s) { Arrow(s, Direction::Up); }
void MoveDown(EditorState& s) { Arrow(s, Direction::Down); }
void MoveLeft(EditorState& s) { Arrow(s, Direction::Left); }
void MoveRight(EditorState& s) { Arrow(s, Direction::Right); }
void MoveToRowStart(EditorState& s) { MoveCursor(s, kKeyHome); }
void MoveToRowEnd(EditorState& s) { MoveCursor(s, kKeyEnd); }
void MoveToPageStart(EditorState& s) { MoveCursor(s, kKeyCtrlHome); }
void MoveToPageEnd(EditorState& s) { MoveCursor(s, kKeyCtrlEnd); }

void PickCharacter(EditorState& s) { s.CurrentCharacter = CellCharacter(PageCell(s, s.CursorRow, s.CursorColumn)); }

void PickColor(EditorState& s) {
  s.CurrentAttribute = CellAttribute(PageCell(s, s.CursorRow, s.CursorColumn));
  SplitAttribute(s.CurrentAttribute, s.Foreground, s.Background);
}

void InsertCharacter(EditorState& s) {
  if (s.CurrentCharacter <= 0) return;
  PlaceCharacter(s, s.CurrentCharacter);
  Advance(s);
}

void DeleteCharacter(EditorState& s) {
  SetPageCell(s, s.CursorRow, s.CursorColumn, 0);
  RedrawCursorCell(s);
}

void PenDown(EditorState& s) {
  s.PenDown = true;
  s.HintLine = kPenDownHint;
}

void PenUp(EditorState& s) {
  s.PenDown = false;
  s.HintLine = kPenUpHint;
}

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

void QuitQuestion(EditorState& s) { OnBottomLine(s, AskQuit); }

void Undo(EditorState& s) {
  if (!UndoStep(s)) Beep();
}

void Redo(EditorState& s) {
  if (!RedoStep(s)) Beep();
}

void TypeCharacter(EditorState& s, int character) {
  s.CurrentCharacter = character;
  PlaceCharacter(s, character);
  Advance(s);
}

void TypePastedText(EditorState& s, const Text& text) {
  const int firstColumn = s.CursorColumn;
  bool lineFull = false;  // a line longer than the rest of its row is cut there
  for (const char byte : text) {
    if (byte == '\r') {
      // Lines below the page's last row have nowhere to go.
      if (s.CursorRow >= s.LastRow) return;
      ++s.CursorRow;
      s.CursorColumn = firstColumn;
      lineFull = false;
      continue;
    }
    if (lineFull) continue;
    lineFull = s.CursorColumn == kColumns;
    TypeCharacter(s, static_cast<std::uint8_t>(byte));
  }
}

EditorCommand CommandForKey(KeyCode key) {
  for (const KeyBinding& binding : kKeyBindings)
    if (binding.Key == key) return binding.Command;
  return nullptr;
}
