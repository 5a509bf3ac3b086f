// The editor's commands: each one named step on the state with a line that
// says what it does, and the key map that binds the loop's keys to names.
#include "editor/editor.h"

namespace {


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

void ConfirmQuit(EditorState& s) { s.Quit = true; }

constexpr MenuItem kQuitItems[] = {{"", 'Y', ConfirmQuit}, {"", 'y', ConfirmQuit}};

void AskQuit(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kQuitMenu);
}

void Help(EditorState& s);

// Every command of the loop by name, with what it does in one line; the key
// map below, a help screen or the README's key table read them from here.
constexpr NamedCommand kCommands[] = {
    {"move-up", "Up one row, wrapping to the last; the pen or the draw style acts on the cell left", MoveUp},
    {"move-down", "Down one row, wrapping to the first; the pen or the draw style acts on the cell left", MoveDown},
    {"move-left", "Left one column, wrapping to the last; the pen or the draw style acts on the cell left", MoveLeft},
    {"move-right", "Right one column, wrapping to 1; the pen or the draw style acts on the cell left", MoveRight},
    {"row-start", "To column 1 of the row", MoveToRowStart},
    {"row-end", "To the row's last column", MoveToRowEnd},
    {"page-start", "To the page's top-left cell", MoveToPageStart},
    {"page-end", "To the last column of the last row the cursor may reach", MoveToPageEnd},
    {"screen-up", "The view and the cursor a screenful up the canvas", ScreenUp},
    {"screen-down", "The view and the cursor a screenful down the canvas", ScreenDown},
    {"insert-character", "Place the current character again and advance", InsertCharacter},
    {"delete-character", "Empty the cursor cell", DeleteCharacter},
    {"pen-down", "Put the pen down: moves recolour each cell left", PenDown},
    {"pen-up", "Lift the pen", PenUp},
    {"pick-character", "The cursor cell's character becomes the current character", PickCharacter},
    {"pick-color", "The cursor cell's colour becomes the current colour", PickColor},
    {"toggle-status-line", "Hide or show the status line; hidden, the bottom row is the page's", ToggleStatusLine},
    {"undo", "Take back the latest change", Undo},
    {"redo", "Put back the change last taken back", Redo},
    {"text-tool", "Place a text in a TheDraw font at the cursor, chosen from the fonts found", FontTool},
    {"character-chart", "Choose the current character from a chart of all 256", CharacterChart},
    {"color-menu", "Choose the foreground or the background colour", ColorMenu},
    {"block-menu", "Paint, cut, copy or paste a rectangle", BlockMenu},
    {"draw-menu", "Choose a line style, the eraser or drag; again to switch it off", DrawMenu},
    {"shape-menu", "Draw a line, rectangle or ellipse between two corners, shown before Enter draws it", ShapeMenu},
    {"fill-menu", "Flood fill the cells joined to the cursor cell: character and colour, colour or character", FillMenu},
    {"half-block-brush", "Switch the half-block brush on or off: two pixels a cell, arrows by half a cell", HalfBlockBrush},
    {"transform-menu", "Flip or turn the clipboard, recolour a rectangle, or mirror the drawing across axes", TransformMenu},
    {"file-menu", "Save a rectangle or the whole page, load a block at the cursor, or edit the SAUCE record", FileMenu},
    {"quit", "Ask whether to end the editor", QuitQuestion},
    {"place-set-first", "Type the first character of the current character set", PlaceSetCharacter<1>},
    {"place-set-second", "Type the second character of the current character set", PlaceSetCharacter<2>},
    {"place-set-third", "Type the third character of the current character set", PlaceSetCharacter<3>},
    {"place-set-fourth", "Type the fourth character of the current character set", PlaceSetCharacter<4>},
    {"place-set-fifth", "Type the fifth character of the current character set", PlaceSetCharacter<5>},
    {"place-set-sixth", "Type the sixth character of the current character set", PlaceSetCharacter<6>},
    {"place-set-seventh", "Type the seventh character of the current character set", PlaceSetCharacter<7>},
    {"place-set-eighth", "Type the eighth character of the current character set", PlaceSetCharacter<8>},
    {"place-set-ninth", "Type the ninth character of the current character set", PlaceSetCharacter<9>},
    {"place-set-tenth", "Type the tenth character of the current character set", PlaceSetCharacter<10>},
    {"previous-set", "Step back to the previous character set", PreviousCharacterSet},
    {"next-set", "Step on to the next character set", NextCharacterSet},
    {"set-keys", "Show the current set on the bottom line; a digit places its character (0 is the tenth)", CharacterSetKeys},
    {"help", "Show every key, menu and mouse action over the page; any other key closes it", Help},
};

// The editing loop's keys, each bound to a command's name. Every character
// key (1-255) types besides these, control characters included.
constexpr KeyBinding kKeyBindings[] = {
    {kKeyUp, "move-up"},
    {kKeyDown, "move-down"},
    {kKeyLeft, "move-left"},
    {kKeyRight, "move-right"},
    {kKeyHome, "row-start"},
    {kKeyEnd, "row-end"},
    {kKeyCtrlHome, "page-start"},
    {kKeyCtrlEnd, "page-end"},
    // Alt and a letter is what every terminal sends, the Linux console's
    // too; Alt with PgUp and PgDn where the terminal tells them apart.
    {kKeyAltU, "screen-up"},
    {kKeyAltD, "screen-down"},
    {kKeyAltPgUp, "screen-up"},
    {kKeyAltPgDn, "screen-down"},
    {kKeyAltX, "pick-character"},
    {kKeyAltC, "pick-color"},
    {kKeyF1, "character-chart"},
    {kKeyF2, "color-menu"},
    {kKeyF3, "block-menu"},
    {kKeyF4, "draw-menu"},
    {kKeyF5, "shape-menu"},
    {kKeyF6, "fill-menu"},
    {kKeyF7, "half-block-brush"},
    {kKeyF8, "transform-menu"},
    {kKeyF9, "file-menu"},
    {kKeyF10, "quit"},
    {kKeyInsert, "insert-character"},
    {kKeyPgDn, "pen-down"},
    {kKeyPgUp, "pen-up"},
    {kKeyDelete, "delete-character"},
    {kKeyAltF1, "toggle-status-line"},
    // Alt+F1 is taken on the Linux console (it switches consoles) and by
    // some desktops.
    {kKeyAltS, "toggle-status-line"},
    {kKeyAltZ, "undo"},
    {kKeyAltBackspace, "undo"},  // what terminals send as Esc DEL or Esc BS
    {kKeyAltY, "redo"},
    {kKeyAltT, "text-tool"},
    {kKeyShiftF1, "place-set-first"},
    {kKeyShiftF1 - 1, "place-set-second"},
    {kKeyShiftF1 - 2, "place-set-third"},
    {kKeyShiftF1 - 3, "place-set-fourth"},
    {kKeyShiftF1 - 4, "place-set-fifth"},
    {kKeyShiftF1 - 5, "place-set-sixth"},
    {kKeyShiftF1 - 6, "place-set-seventh"},
    {kKeyShiftF1 - 7, "place-set-eighth"},
    {kKeyShiftF1 - 8, "place-set-ninth"},
    {kKeyShiftF1 - 9, "place-set-tenth"},
    {kKeyAltComma, "previous-set"},
    {kKeyAltPeriod, "next-set"},
    {kKeyAltG, "set-keys"},
    {kKeyAltH, "help"},
};

// The help reads the tables it is handed: it is no command of its own that
// would have to look back up here.
void Help(EditorState& s) { HelpScreen(s, kCommands, kKeyBindings); }

}  // namespace

const Menu kQuitMenu = {"QUIT: (Y/N) ?", kQuitItems, "", "", true};

void MoveUp(EditorState& s) { Arrow(s, Direction::Up); }
void MoveDown(EditorState& s) { Arrow(s, Direction::Down); }
void MoveLeft(EditorState& s) { Arrow(s, Direction::Left); }
void MoveRight(EditorState& s) { Arrow(s, Direction::Right); }
void MoveToRowStart(EditorState& s) { MoveCursor(s, kKeyHome); }
void MoveToRowEnd(EditorState& s) { MoveCursor(s, kKeyEnd); }
void MoveToPageStart(EditorState& s) { MoveCursor(s, kKeyCtrlHome); }
void MoveToPageEnd(EditorState& s) { MoveCursor(s, kKeyCtrlEnd); }
void ScreenUp(EditorState& s) { MoveCursor(s, kKeyAltPgUp); }
void ScreenDown(EditorState& s) { MoveCursor(s, kKeyAltPgDn); }

void PickCharacter(EditorState& s) { s.CurrentCharacter = CellCharacter(PageCell(s, s.CursorRow, s.CursorColumn)); }

void PickColor(EditorState& s) {
  s.CurrentAttribute = CellAttribute(PageCell(s, s.CursorRow, s.CursorColumn));
  SplitColour(s, s.CurrentAttribute, s.Foreground, s.Background);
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

void ToggleStatusLine(EditorState& s) {
  if (IsCanvas(s.Geometry)) {
    // The status line covers no row of a canvas: only the view's height
    // changes, and every row stays the cursor's.
    s.StatusShown = !s.StatusShown;
    FollowCursor(s);
    DrawView(s);
    return;
  }
  if (s.StatusShown) {
    s.StatusShown = false;
    s.LastRow = s.Geometry.LineCount;
    RestoreBottomRow(s);
    return;
  }
  SaveBottomRow(s);
  s.StatusShown = true;
  s.LastRow = StatusRow(s.Geometry) - 1;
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
    lineFull = s.CursorColumn == s.Geometry.Width;
    TypeCharacter(s, static_cast<std::uint8_t>(byte));
  }
}

std::span<const NamedCommand> EditorCommands() { return kCommands; }

std::span<const KeyBinding> LoopKeyBindings() { return kKeyBindings; }

const NamedCommand* FindCommand(std::string_view name) {
  for (const NamedCommand& command : kCommands)
    if (command.Name == name) return &command;
  return nullptr;
}

EditorCommand CommandForKey(KeyCode key) {
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.Key != key) continue;
    const NamedCommand* command = FindCommand(binding.Command);
    return command != nullptr ? command->Run : nullptr;
  }
  return nullptr;
}
