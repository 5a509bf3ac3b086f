// The editor: one EditorState record and the operations that change it.
// Every operation takes the state it works on; the screen and keyboard are the
// console's. Program logic writes only to the virtual screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "console/program.h"
#include "formats/formats.h"
#include "model/model.h"

// ---------------------------------------------------------------------------
// The state record
// ---------------------------------------------------------------------------

enum class StartMode { Load, ImportAscii, ImportAnsi };

// What the arrows do besides moving; the number is the draw menu's key (F1-F6)
// and, for the four line styles, the junction table's column plus one.
enum class DrawStyle {
  None = 0,              // arrows move, and paint with the pen down
  Single = 1,            // single lines
  Double = 2,            // double lines
  DoubleVertical = 3,    // double vertical, single horizontal
  DoubleHorizontal = 4,  // single vertical, double horizontal
  Erase = 5,             // the cell left becomes character 0
  Drag = 6,              // the cell left takes the cell behind it
};

// The arrows' four directions, in the junction table's order.
enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

// Which half of the current colour the colour chooser sets.
enum class ColorField { Foreground, Background };

// The editor's one block in memory. The size fields, not the header word, are
// what Paste and save use.
struct Clipboard {
  ScreenBlock Block;  // element 0 header, then Width * Height cells
  int Width = 0;      // cells per row; 0 with Height 0 is empty
  int Height = 0;     // rows
};

// Two inclusive corners in page rows and columns.
struct Selection {
  int Row1 = 0, Column1 = 0;  // first corner; 0 while none is chosen
  int Row2 = 0, Column2 = 0;  // second corner; ordered after a two-corner confirm
};

// One cell a step changed, as an index into the page from 0.
struct CellChange {
  std::uint32_t Index;  // 0 to the storage's cells - 1: a canvas holds 255 x 10,000
  Cell Before;          // the value the step found
  Cell After;           // the value the step left
};

// One undoable step; its changes follow those of the step before it.
struct HistoryStep {
  std::uint32_t Changes;       // how many of History::Changes are this step's
  std::uint16_t RowBefore;     // the cursor when the step began
  std::uint16_t ColumnBefore;
  std::uint16_t RowAfter;      // the cursor when it ended
  std::uint16_t ColumnAfter;
};

// Some 200,000 typed characters, or 109 pastes of a full 80 x 60 page, while
// the whole editor stays under 8 MiB.
constexpr std::size_t kHistoryByteLimit = std::size_t{4} << 20;

// The undo history. The page as start-up filled it is its bottom.
struct History {
  std::deque<CellChange> Changes;  // the kept steps' changes, oldest step first
  std::deque<HistoryStep> Steps;   // oldest first
  std::size_t Done = 0;            // Steps[0, Done) are on the page, the rest can be redone
  std::size_t DoneChanges = 0;     // how many Changes the done steps hold
  std::vector<CellChange> Open;    // the open step's changes as they came
  int Depth = 0;                   // BeginHistoryStep calls not yet ended
  std::uint16_t RowBefore = 0;     // the cursor when the open step began
  std::uint16_t ColumnBefore = 0;
  std::size_t ByteLimit = kHistoryByteLimit;  // Changes and Steps together; oldest steps go first
  std::size_t Dropped = 0;         // steps dropped from the bottom so far
  std::size_t Saved = 0;           // Dropped + Done when the page was what its file holds; kNeverSaved after that is lost
};
constexpr std::size_t kNeverSaved = static_cast<std::size_t>(-1);

// The widest and tallest canvas an art file opens on.
constexpr int kCanvasColumnsMost = 255;
constexpr int kCanvasRowsMost = 10000;

// The page's shape, the one record every index and bound of the page is
// worked out from (page.cpp). Two kinds: the screen's page (block files, new
// files, /A and /N), LineCount rows of 80 with the status line over its last
// row, stored kColumns to a row for kMaxRows rows as it always was; and the
// canvas of an art file, CanvasRows rows of Width, stored Width to a row,
// which the screen shows through a view above the status line.
struct PageGeometry {
  int Width = kColumns;  // columns of the page
  int LineCount = 25;    // lines of the screen form, and rows of the screen's page; fixed after start-up
  int CanvasRows = 0;    // rows of an art canvas; 0 for the screen's page
};

// Where a crash may put the page: made ready in the normal flow, read by a
// signal handler that may do nothing but open, write and close.
constexpr int kCrashPlaces = 4;
constexpr std::size_t kCrashNameSize = 4096;
struct CrashRescue {
  // Not cleared: PrepareCrashRescue writes a place before Count takes it
  // in, so a start touches none of their pages.
  std::array<std::array<char, kCrashNameSize>, kCrashPlaces> Paths;  // NUL-ended, as the system spells them
  std::array<std::array<char, kCrashNameSize>, kCrashPlaces> Lines;  // the stderr line for each
  int Count = 0;
  unsigned Mode = 0600;  // the rescued file's permissions
};

// The canvas cell shown at the screen's top left; (1, 1) on the screen's page.
struct CanvasView {
  int Top = 1;
  int Left = 1;
};

// The format the page was read in and is saved in by F9 F3.
enum class PageFormat { Block, Ansi, Xbin, BinaryText };

struct EditorState {
  PageGeometry Geometry;       // the page's shape; the status line stands on the screen's last row
  CanvasView View;             // the part of the canvas the screen shows
  bool GraphicsMode = false;   // a VGA graphics form (/30, /60) is in use
  ::StartMode StartMode = ::StartMode::Load;  // how the page is filled at start
  Text FileName;               // block or text file; the file prompt edits it
  int CursorRow = 1;           // cursor row, 1 to LastRow
  int CursorColumn = 1;        // cursor column, 1 to Geometry.Width
  bool StatusShown = true;     // the StatusLine occupies row LineCount
  int LastRow = 24;            // last row the cursor may reach
  bool PenDown = false;        // arrows recolour the cell being left
  int Foreground = 7;          // 0-31 (16-31 blink)
  int Background = 0;          // 0-7; 0-15 with Ice or in the graphics forms
  bool Ice = false;            // bit 7 of an attribute is a bright background, not blink
  Attribute CurrentAttribute = 7;  // colour of placed and painted cells
  int CurrentCharacter = 0;    // what Insert places; 0 means none
  ::DrawStyle DrawStyle = ::DrawStyle::None;  // what the arrows draw
  Text HintLine;               // the status line's text, 80 (or 77) characters
  Text PositionField;          // "row,col" left-aligned in 5 characters
  ::Clipboard Clipboard;       // the one block in memory
  bool SingleCorner = false;   // the next selection ends at its first corner
  ::Selection Selection;       // the corners of the latest selection
  bool MouseStroke = false;    // a left press on the page whose button is still held; its history step is open
  std::vector<std::array<std::uint8_t, 10>> CharacterSets;  // the user's, then the built-in ones; empty: built-in
  int CurrentSet = 0;          // index into CharacterSets
  Text HintBeforeSet;          // the HintLine a set key replaced, put back by the next other key
  Text SetsError;              // the line for stderr after the quit: the user's sets file was refused
  bool MirrorColumns = false;  // symmetry: changes are mirrored across the vertical axis
  bool MirrorRows = false;     // symmetry: changes are mirrored across the horizontal axis

  // The WorkBuffer: the picture itself. Read it freely; change it only
  // through the work_buffer.cpp operations, the one road a change is
  // recorded on. Undo and redo alone put recorded values back directly.
  std::vector<Cell> Page = std::vector<Cell>(kPageCells);
  std::array<Cell, kColumns> BottomRowSave{};  // page row LineCount while covered
  std::vector<Cell> StartPage = std::vector<Cell>(kPageCells);  // the page as start-up filled it
  bool Quit = false;           // the quit was confirmed
  ::History History;           // what undo and redo walk through
  CrashRescue Crash;           // where a crash writes the page

  // The file the page belongs to, as F9 F3 writes it back.
  ::PageFormat Format = ::PageFormat::Block;  // what the page was read in
  Sauce PageSauce;             // the art's record, kept for its save; F9 F4 edits three fields
  Picture ArtExtras;           // an XBin's own palette and font, cells none, written back with it
  Text SavedName;              // the file the page was opened from or last saved whole to
  bool SauceEdited = false;    // F9 F4 changed the record since the last save
  bool BottomLineBorrowed = false;  // a menu's prompt is on a canvas's bottom row, out of the view
  Text TitleShown;             // the terminal title last asked for
  Text Notice;                 // a line for the bottom line at the first frame (a cut file)
  Text ExitLine;               // a line for stderr after the quit (a file that could not be read)
};

// ---------------------------------------------------------------------------
// page.cpp: the page's geometry, and the page as the screen shows it
// ---------------------------------------------------------------------------

// An art canvas, not the screen's page.
bool IsCanvas(const PageGeometry& g);
// Rows of the page: LineCount, or the canvas's.
int PageRows(const PageGeometry& g);
// The screen row of the status line, the menus and the prompts.
int StatusRow(const PageGeometry& g);
// Where (row, column), both from 1, is kept in EditorState::Page, counted
// from 0; -1 for a place outside the storage.
int PageIndex(const PageGeometry& g, int row, int column);
// How many cells the storage holds, whatever the page's shape.
int StorageCells(const PageGeometry& g);
// The place of a storage index from 0; false outside the storage.
bool PlaceOfIndex(const PageGeometry& g, int index, int& row, int& column);
// Inside the stored rows (all kMaxRows of them on the screen's page) and the
// page's columns: what the page's road may write, although only the page's
// own rows are shown.
bool InStorage(const PageGeometry& g, int row, int column);
// On the page's own rows and columns.
bool OnPageRows(const PageGeometry& g, int row, int column);
// The index from 0 of the cell one step from `index` in the direction the
// storage runs: a row's end leads into the next row. -1 off the storage.
int StorageStep(const PageGeometry& g, int index, int rows, int columns);
// Whether the page cell is one the cursor may reach.
bool OnCursorRows(const EditorState& s, int row, int column);

// The screen rows the page is shown on: above the status line on a canvas
// (all of them with it hidden); on the screen's page all LineCount, its last
// one under the status line.
int ViewRows(const EditorState& s);
// The screen cell that shows the page cell; false when it is out of view.
bool ScreenOfCell(const EditorState& s, int row, int column, int& screenRow, int& screenColumn);
// The page cell a screen cell shows; false for none (the status line, the
// view beside a narrow canvas). The mouse's reports go through here.
bool CellOfScreen(const EditorState& s, int screenRow, int screenColumn, int& row, int& column);
// A text printed on the screen where the page cell shows, if it is in view:
// the markers and the highlight, which never enter the page.
void PrintOnPage(const EditorState& s, const Text& text, int row, int column, Attribute attribute);
// SetPageFocus (with the status line shown) or SetFocus on the cursor's
// screen cell.
void FocusOnCursor(const EditorState& s);
// The page cell at (row, column) printed where it shows; nothing out of view.
void DrawPageCell(const EditorState& s, int row, int column);
// Screen cells drawn again from the page they show: what a dialogue covered.
void RedrawScreenRect(const EditorState& s, int row1, int column1, int row2, int column2);
// Every screen cell of the view drawn from the page.
void DrawView(const EditorState& s);
// Rows one notch of the mouse wheel scrolls.
constexpr int kWheelRows = 3;
// Moves a canvas's view the least that brings the cursor into it, and draws
// it again when it moved; true then.
bool FollowCursor(EditorState& s);
// The cursor that many rows down (up when negative), the view with it as far
// as the canvas goes: the screenful keys and the wheel.
void ScrollView(EditorState& s, int rows);

// The WorkBuffer cell at (row, column), both from 1; 0 outside the storage.
inline Cell PageCell(const EditorState& s, int row, int column) {
  const int index = PageIndex(s.Geometry, row, column);
  return index < 0 ? Cell{0} : s.Page[index];
}

// ---------------------------------------------------------------------------
// startup.cpp: start-up, command line and exit
// ---------------------------------------------------------------------------

// The whole program, from the display check to the exit banner; returns the
// exit code, which main hands to EndProgram.
int RunZentile(EditorState& s);
// When the page or the clipboard finds no memory: says so on stderr and
// gives the exit code (1).
int RefuseForMemory();
// The exit banner, unscrambled; empty when the stored text is not intact.
Text UnscrambleBanner();
// Each stored byte b gives 256 - b; empty when the result's checksum differs.
Text UnscrambleText(std::string_view stored, std::uint32_t checksum);
// The checksum UnscrambleText compares against, of a plain text.
std::uint32_t TextChecksum(std::string_view text);

// ---------------------------------------------------------------------------
// work_buffer.cpp: the one road by which the page changes, and the page's
// rectangle operations built on it
// ---------------------------------------------------------------------------

// Stores `count` cells from cell index `first` (from 1) on; the part outside
// the page is dropped. Every change to s.Page goes through here, so this is
// where a history of changes (undo) records. It draws nothing.
void WritePageCells(EditorState& s, int first, const Cell* cells, int count);
// One cell through WritePageCells; draws nothing.
void SetPageCell(EditorState& s, int row, int column, Cell cell);
// Every cell of the page back to 0, undrawn: the page before start-up fills it.
void ClearPage(EditorState& s);

void RedrawRect(EditorState& s, int row1, int column1, int row2, int column2);
void PaintRect(EditorState& s, int row1, int column1, int row2, int column2, Attribute attribute);
// Every cell of the rectangle becomes 0, and is drawn.
void ClearRect(EditorState& s, int row1, int column1, int row2, int column2);
void CopyRectOut(EditorState& s, int row1, int column1, int row2, int column2, Cell* destination);
// Cut at row LineCount and column 80; the cut corner is written back. The
// source stride is the width before the cut.
void CopyRectIn(EditorState& s, int row1, int column1, int& row2, int& column2, const Cell* source);
// The bottom-row bookkeeping: the page's row LineCount is copied aside while
// the status line (or a menu) covers it, and written back through the page's
// road when it is uncovered.
void SaveBottomRow(EditorState& s);
void RestoreBottomRow(EditorState& s);
// The character in the current colour at the cursor, drawn.
void PlaceCharacter(EditorState& s, int character);
// With the pen down, the cursor cell takes the current colour.
void PenPaint(EditorState& s);

// ---------------------------------------------------------------------------
// status_line.cpp: the bottom line: status line, prompts and their bracket
// ---------------------------------------------------------------------------

// Fixed texts of the status line.
extern const Text kPenUpHint;    // 80 characters, offers "PgDn-PenDn"
extern const Text kPenDownHint;  // 80 characters, offers "PgUp-PenUp"
extern const Text kBlankLine;    // 80 blanks

void DrawStatusLine(EditorState& s);
// "row,col" padded with blanks to 5 characters; a canvas's longer ones whole.
Text PositionText(int row, int column);
// The notice waiting for the first frame (a file cut to fit) on the bottom
// line in place of the status line, once.
void ShowNotice(EditorState& s);
// The terminal's title: the program, the file name, and a mark while the
// page holds changes not saved.
Text TitleText(const EditorState& s);
// Asks the console for that title when it changed.
void ShowTitle(EditorState& s);
// The position field at the end of the bottom line, in the current colour.
void DrawPositionField(const EditorState& s);
// Keeps a text shown at the start of the bottom line in view while its
// answer is awaited: the whole of it where the terminal has room, its end
// (where the answer goes) always.
void FocusOnBottomLine(const EditorState& s, const Text& text);
// The same for a prompt of labels, which has no place for an answer: the
// whole of it where there is room, else from its first column.
void FocusOnPromptStart(const EditorState& s, const Text& text);
// 80 blanks in attribute 0 on the bottom line.
void BlankBottomLine(const EditorState& s);
// Runs a menu that uses the bottom line. With the status line hidden that
// line is the page's last row, so the row is saved before and put back after,
// unless the menu ended the editor.
void OnBottomLine(EditorState& s, const std::function<void(EditorState&)>& menu);
void PenDown(EditorState& s);  // PgDn, with its hint
void PenUp(EditorState& s);    // PgUp

// ---------------------------------------------------------------------------
// menu.cpp: the bottom-line menus, each one table of labels and keys
// ---------------------------------------------------------------------------

// A press of the left button without Shift: what picks a place in a menu.
bool IsLeftPress(const MouseReport& mouse);
// One choice of a menu.
struct MenuItem {
  std::string_view Label;  // shown in the prompt, and a click on it is Key; empty for a key with no label
  KeyCode Key;
  void (*Run)(EditorState&);  // nullptr: the key only closes the menu
};
// A prompt made of labels: Lead, the labels joined by Separator, then Trail.
struct Menu {
  std::string_view Lead;
  std::span<const MenuItem> Items;
  std::string_view Separator;
  std::string_view Trail;
  bool AnswerAtEnd = false;  // a question whose answer goes after its end, which stays in view
};
// The prompt's text as the bottom line shows it from column 1.
Text MenuPrompt(const Menu& menu);
// The key whose label covers that column of the prompt; 0 for none.
KeyCode MenuKeyAt(const Menu& menu, int column);
// The item a key answers, nullptr for none.
const MenuItem* MenuItemOfKey(const Menu& menu, KeyCode key);
// A key, or the key whose label on the bottom line a left press hit; other
// mouse input is passed over.
KeyCode ReadMenuKey(const EditorState& s, const Menu& menu);
// The prompt at (StatusRow, 1) in attribute 15, then the item of the key
// that answers it runs; any other key closes the menu. Returns the key.
KeyCode RunMenu(EditorState& s, const Menu& menu);
// The menus, for the tests that click them.
extern const Menu kQuitMenu;   // commands.cpp
extern const Menu kColorMenu;  // color_menu.cpp
extern const Menu kBlockMenu;  // block_menu.cpp
extern const Menu kDrawMenu;   // line_drawing.cpp
extern const Menu kFileMenu;   // file_menu.cpp
extern const Menu kShapeMenu;      // shapes.cpp
extern const Menu kFillMenu;       // flood_fill.cpp
extern const Menu kTransformMenu;  // transforms.cpp
extern const Menu kRecolorMenu;    // transforms.cpp

// ---------------------------------------------------------------------------
// cursor.cpp: the cursor's moves and the rectangle chosen with them
// ---------------------------------------------------------------------------

// One step with wrap-around: Up and Down through the rows to LastRow, Left
// and Right within the row.
void StepCursor(EditorState& s, Direction direction);
// The wrap-around moves shared by the loop and the selection: Up, Down, Left,
// Right, Home, End, Ctrl+Home, Ctrl+End, and the screenfuls (Alt+U, Alt+D,
// Alt+PgUp, Alt+PgDn). False for any other key.
bool MoveCursor(EditorState& s, KeyCode key);
// True when confirmed with Enter; the corners are in s.Selection.
bool SelectRectangle(EditorState& s);
// A mouse report in a selection: moves the cursor to a page cell it names,
// and gives Enter where the report sets a corner as Enter does, else 0.
struct SelectionStroke {
  bool Pressed = false;    // a left press in this selection, not yet released
  bool SetFirst = false;   // that press set the first corner
};
KeyCode SelectionMouseKey(EditorState& s, const MouseReport& mouse, SelectionStroke& stroke);

// ---------------------------------------------------------------------------
// commands.cpp: the editor's commands and the keys that run them
// ---------------------------------------------------------------------------

// A command is one named step on the state; keys (and any other input) arrive
// as commands.
using EditorCommand = void (*)(EditorState&);

// The arrows: the pen or the draw style acts on the cell left, then the step.
void MoveUp(EditorState& s);
void MoveDown(EditorState& s);
void MoveLeft(EditorState& s);
void MoveRight(EditorState& s);
void MoveToRowStart(EditorState& s);   // Home
void MoveToRowEnd(EditorState& s);     // End
void MoveToPageStart(EditorState& s);  // Ctrl+Home
void MoveToPageEnd(EditorState& s);    // Ctrl+End
void ScreenUp(EditorState& s);         // Alt+U, Alt+PgUp: the view and the cursor a screenful up
void ScreenDown(EditorState& s);       // Alt+D, Alt+PgDn
void PickCharacter(EditorState& s);    // Alt+X: the cursor cell's character
void PickColor(EditorState& s);        // Alt+C: the cursor cell's colour
void InsertCharacter(EditorState& s);  // Insert: places the current character
void DeleteCharacter(EditorState& s);  // Delete: the cursor cell becomes 0
void ToggleStatusLine(EditorState& s); // Alt+F1, Alt+S
void QuitQuestion(EditorState& s);     // F10
void Undo(EditorState& s);             // Alt+Z, Alt+Backspace; beeps with nothing to undo
void Redo(EditorState& s);             // Alt+Y; beeps with nothing to redo
// A character key: it becomes the current character and is placed.
void TypeCharacter(EditorState& s, int character);
// Pasted text typed onto the page one character at a time; each line end
// goes on at the next row, in the column where the paste began.
void TypePastedText(EditorState& s, const Text& text);
// A command as the key map, a help screen and the README know it.
struct NamedCommand {
  std::string_view Name;         // lower case words joined by '-', such as "pen-down"
  std::string_view Description;  // one line
  EditorCommand Run;
};
// A key of the editing loop and the name of the command it runs.
struct KeyBinding {
  KeyCode Key;
  std::string_view Command;
};
// Every command of the loop, in the key table's order.
std::span<const NamedCommand> EditorCommands();
// The loop's key map; a command may have more than one key.
std::span<const KeyBinding> LoopKeyBindings();
// The command of that name, nullptr for none.
const NamedCommand* FindCommand(std::string_view name);
// The command a key runs in the editing loop, nullptr for none. Character
// keys (1-255) have none: they go to TypeCharacter.
EditorCommand CommandForKey(KeyCode key);

// ---------------------------------------------------------------------------
// editing_loop.cpp: the loop
// ---------------------------------------------------------------------------

void EditingLoop(EditorState& s);
// One pass's dispatch of a key that arrived while the loop waited; what it
// changes on the page, menus included, is one step of the history.
void HandleLoopKey(EditorState& s, KeyCode key);

// ---------------------------------------------------------------------------
// history.cpp: undo and redo
// ---------------------------------------------------------------------------

// Every change between the outermost Begin and its End is one step; nested
// pairs join the step around them, so a mouse stroke begun at the press and
// ended at the release is one step over all the events inside it. A step that
// changed nothing is dropped; undo or redo while a step is open seals what it
// has so far as a step of its own first.
void BeginHistoryStep(EditorState& s);
void EndHistoryStep(EditorState& s);
// Called by the road every page change takes; outside a step nothing is kept.
void RecordCellChange(History& h, int index, Cell before, Cell after);
// Each writes the step back, draws it and moves the cursor (to where it was
// before the step, or after it); false with nothing to undo or redo.
bool UndoStep(EditorState& s);
bool RedoStep(EditorState& s);
// Whether the page differs from what its file held when opened or last saved.
bool HistoryUnsaved(const History& h);
// The page is now what its file holds.
void MarkHistorySaved(History& h);
// What the kept steps take, as the limit counts it.
std::size_t HistoryBytes(const History& h);
// Forgets every step, keeping the limit.
void ClearHistory(History& h);

// ---------------------------------------------------------------------------
// character_chart.cpp and color_menu.cpp: the two dialogues
// ---------------------------------------------------------------------------

void CharacterChart(EditorState& s);  // F1
void ColorMenu(EditorState& s);       // F2
// Bit 7 is a bright background: an iCE page, or a graphics form.
bool SixteenBackgrounds(const EditorState& s);
// The attribute of the two halves: foreground 0-31 and background 0-7, or
// both 0-15 where there are sixteen backgrounds; and back.
Attribute ColourAttribute(const EditorState& s, int foreground, int background);
void SplitColour(const EditorState& s, Attribute attribute, int& foreground, int& background);
// A number 0 to limit typed into the field for the colour's half, or -1 for
// none (Esc).
int ColorChooser(EditorState& s, ColorField which, int limit);

// ---------------------------------------------------------------------------
// block_menu.cpp: block operations
// ---------------------------------------------------------------------------

void BlockMenu(EditorState& s);  // F3

// ---------------------------------------------------------------------------
// selection_highlight.cpp: the rectangle being selected, shown on the screen
// ---------------------------------------------------------------------------

// A rectangle of page cells shown with their colours swapped, on the screen
// only; the bottom line, which shows the selection's prompt, is left alone.
// Any two opposite corners.
void HighlightRect(EditorState& s, const Selection& rectangle);
// The same rectangle drawn again from the page.
void UnhighlightRect(EditorState& s, const Selection& rectangle);
// What a highlighted cell of the attribute shows: its colours swapped, and
// a background of its own where both colours look alike (an empty cell).
Attribute HighlightAttribute(Attribute attribute);

// ---------------------------------------------------------------------------
// mouse.cpp: the mouse in the editing loop
// ---------------------------------------------------------------------------

// The editing loop's answer to a mouse report: a left press moves the
// cursor, a drag steps it as the arrows do, a right press takes the
// character and colour under the pointer.
void HandleLoopMouse(EditorState& s, const MouseReport& mouse);
// Ends a stroke whose release has not come (a key came first): what it did
// is one step of the history.
void EndMouseStroke(EditorState& s);

struct PageView;

// ---------------------------------------------------------------------------
// line_drawing.cpp and junction_table.cpp: line drawing
// ---------------------------------------------------------------------------

void DrawMenu(EditorState& s);  // F4
// What the draw style lays on the cursor cell before a step in the direction.
void DrawStep(EditorState& s, Direction direction);
// The character a line step in the direction lays on the cell, in the line
// style (1-4), from the neighbours the view holds.
std::uint8_t LineCharacter(const PageView& view, int row, int column, Direction direction, DrawStyle style);

// Entry 25 * direction + index; character k-1 is the one for DrawStyle k.
extern const std::array<std::array<std::uint8_t, 4>, 100> JunctionTable;
// The 24 junction codes that have an entry of their own, index 1 to 24.
extern const std::array<int, 24> JunctionCodeList;

// The side of the cursor cell on which a neighbour lies; also the order of
// ArmWeightLists.
enum class NeighbourSide { East, West, North, South };
// The 13 characters with a single and the 13 with a double arm toward the
// cursor cell.
struct ArmWeightList {
  std::array<std::uint8_t, 13> Single;
  std::array<std::uint8_t, 13> Double;
};
extern const std::array<ArmWeightList, 4> ArmWeightLists;
// 0 (no line), 1 (single) or 2 (double) reaching toward the cursor cell from
// a neighbour on that side holding the character.
int ArmWeight(NeighbourSide side, std::uint8_t character);

// ---------------------------------------------------------------------------
// art_file.cpp: art files on a canvas, and the page as a file's bytes
// ---------------------------------------------------------------------------

// ANSI, text with a record, XBin or BinaryText: what opens on a canvas.
bool IsArtFormat(FileFormat format);
// A canvas of that many columns and rows (at least LineCount; both cut to
// the most a canvas holds), every cell empty, the view at its top left.
void SizeCanvas(EditorState& s, int width, int rows);
// Reads s.FileName in the format on a canvas of its size, SAUCE, iCE, palette
// and font kept, and the file is the page's. False, the page left as it was
// and s.ExitLine saying why, for a file the reader refuses.
bool OpenArtFile(EditorState& s, FileFormat format);
// The whole page as a picture: every row and column of the screen's page;
// a canvas's rows to the picture's own height, or further where something
// was put on them (all of them with wholeCanvas). Its SAUCE, iCE, palette
// and font.
Picture PagePicture(const EditorState& s, bool wholeCanvas);
// What F9 F3 writes a name in: the format the name's extension tells (.ANS
// and its kin, .XB), else the one the page was read in (a block for the
// screen's page).
PageFormat SaveFormatFor(const EditorState& s, const Text& name);
// The file's bytes; false with the error line the writer gives.
bool PageFileBytes(const EditorState& s, PageFormat format, std::string& bytes, Text& error);

// ---------------------------------------------------------------------------
// page_view.cpp: the page as the drawing tools see it, and the road their
// changes take
// ---------------------------------------------------------------------------

// A rectangle of cells a tool reads, rows 1 to Height and columns 1 to Width.
// Tools know nothing of the page's size but this.
struct PageView {
  int Width = 0;
  int Height = 0;
  std::function<Cell(int row, int column)> At;  // only called inside the view
};
// One cell a tool wants changed.
struct CellWrite {
  int Row;
  int Column;
  Cell Value;
};
using CellWrites = std::vector<CellWrite>;

// The rows the cursor may reach, 80 columns: what the user sees of the page.
// The row under a shown status line is left out, since the next put-back of
// the saved bottom row would undo a change there.
PageView ToolView(const EditorState& s);
// Every row of the page, the one under a shown status line included: what
// a line step reads its neighbours from.
PageView PageRowsView(const EditorState& s);
// A view of a row-by-row array of width x height cells.
PageView ArrayView(const Cell* cells, int width, int height);
// Each write through the page's road (so undo records it and symmetry
// mirrors it), drawn. A changed bottom row is saved again, so that a menu
// putting the saved row back keeps the change.
void ApplyCellWrites(EditorState& s, const CellWrites& writes);
// Every cell of the straight line between two cells, ends included, in
// order from the first (Bresenham): lines and the brush's strokes.
void WalkLine(int row1, int column1, int row2, int column2, const std::function<void(int, int)>& plot);

// ---------------------------------------------------------------------------
// flood_fill.cpp: F6, the fill of the region under the cursor
// ---------------------------------------------------------------------------

enum class FillMode { CharacterAndColor, ColorOnly, CharacterOnly };
// The 4-connected region of cells equal (character and colour) to the one at
// (row, column), each given the character, the attribute or both. Iterative,
// so a canvas of any height is filled without deep calls. Empty when the
// fill would change nothing or the start lies outside the view.
CellWrites FloodFill(const PageView& view, int row, int column, FillMode mode, std::uint8_t character,
                     Attribute attribute);
void FillMenu(EditorState& s);  // F6

// ---------------------------------------------------------------------------
// shapes.cpp: F5, lines, rectangles and ellipses between two points
// ---------------------------------------------------------------------------

enum class ShapeKind {
  Line,                // any slope, in the current character
  BoxLine,             // along the first point's row, then the second's column, in a line style
  Rectangle,           // the outline in a line style, joined as the arrows join it
  FilledRectangle,     // in the current character
  Ellipse,             // the outline, in the current character
  FilledEllipse,
  HalfBlockEllipse,    // the outline in pixels of the current foreground
  HalfBlockFilledEllipse,
};
struct ShapeSpec {
  ShapeKind Kind = ShapeKind::Line;
  int Row1 = 1, Column1 = 1;  // the first point
  int Row2 = 1, Column2 = 1;  // the second; rectangles and ellipses take any two opposite corners
  std::uint8_t Character = 0;
  ::Attribute Attribute = 7;
  ::DrawStyle Style = DrawStyle::Single;  // box lines and rectangles: 1-4
  int BackgroundLimit = 7;                // half blocks: the colour is Attribute's foreground
};
// The cells the shape changes, read from the view: box lines are laid step
// by step exactly as the arrows lay them, each step seeing the ones before.
CellWrites ShapeCells(const PageView& view, const ShapeSpec& spec);
void ShapeMenu(EditorState& s);  // F5

// ---------------------------------------------------------------------------
// half_block.cpp: F7, the half-block brush
// ---------------------------------------------------------------------------

// Each cell is two pixels, top and bottom, of the 16 colours: pixel row p
// (from 1) is the top of cell row (p + 1) / 2 when odd, its bottom when even.
enum class Half { Top, Bottom };
struct CellPixels {
  int Top = 0;
  int Bottom = 0;
};
// The highest background a cell can show: 7 in the text forms, 15 in the
// graphics forms.
int BackgroundLimit(const EditorState& s);
// What a cell shows as pixels: ▀ is foreground over background, ▄ the other
// way, █ foreground twice; any other character (blank, 0, a glyph) shows as
// its background twice.
CellPixels PixelsOf(Cell cell, int backgroundLimit);
// The cell with one pixel set to the colour (0-15) and the other kept, by
// the colour rule:
//  1. both pixels alike: █ in that colour, the background kept;
//  2. else the pixel set is the foreground (▀ for the top, ▄ for the
//     bottom) over the other as background, when that one can be a
//     background;
//  3. else the other way round (▄ or ▀ with the kept pixel as foreground),
//     when the colour set can be a background;
//  4. else (two bright colours in a text form) the pixel set wins and the
//     other shows as the same colour without its bright bit.
Cell SetPixel(Cell cell, Half half, int colour, int backgroundLimit);
// The pixels along a straight line (Bresenham, in pixel rows and columns)
// set to the colour, as changes to the view's cells; a cell both of whose
// pixels the line crosses is written once with both.
CellWrites PixelLine(const PageView& view, int pixelRow1, int column1, int pixelRow2, int column2, int colour,
                     int backgroundLimit);
void HalfBlockBrush(EditorState& s);  // F7

// ---------------------------------------------------------------------------
// mirror_map.cpp: the mirror images of characters and of a change
// ---------------------------------------------------------------------------

// Horizontal swaps left and right, Vertical top and bottom, Rotate both: a
// turn by 180 degrees.
enum class Flip { Horizontal, Vertical, Rotate };
// Pairs of characters that are each other's mirror image across one axis.
struct MirrorPair {
  std::uint8_t A, B;
};
extern const std::array<MirrorPair, 23> kLeftRightMirrors;  // Flip::Horizontal
extern const std::array<MirrorPair, 17> kTopBottomMirrors;  // Flip::Vertical
// The character's mirror image; a character without one is its own.
std::uint8_t MirrorCharacter(std::uint8_t character, Flip flip);
// The places mirroring a cell of a width x height view reach across a
// vertical axis (columns), a horizontal one (rows) or both, each with its
// character mirrored; the cell itself and places equal to it are left out.
CellWrites MirroredCells(int width, int height, bool columns, bool rows, const CellWrite& change);

// ---------------------------------------------------------------------------
// transforms.cpp: F8, the clipboard's flips, the recolour of a rectangle and
// the symmetry switches
// ---------------------------------------------------------------------------

// The view's cells flipped, row by row, Width * Height of them, each
// character mirrored too.
std::vector<Cell> FlipCells(const PageView& view, Flip flip);
enum class RecolorPart { Foreground, Background, Both };
// In the rectangle (any two opposite corners), every cell whose foreground
// (0-31, blink included), background (0-7) or both are the `from` colours
// takes the `to` colours in that part; characters stay.
struct Recoloring {
  RecolorPart Part = RecolorPart::Foreground;
  int FromForeground = 0, FromBackground = 0;
  int ToForeground = 0, ToBackground = 0;
};
CellWrites Recolor(const PageView& view, const Selection& rectangle, const Recoloring& recoloring);
void TransformMenu(EditorState& s);  // F8

// ---------------------------------------------------------------------------
// symmetry.cpp: every change mirrored across the axes that are on
// ---------------------------------------------------------------------------

// The axes on the screen only, while a key is awaited: the cells either side
// of each axis on the cursor's row or column show with their colours
// swapped, and each mirror of the cursor shows the cursor's marker.
void DrawSymmetryMarks(EditorState& s);
// The cells those marks cover, for the cursor where it stands.
CellWrites SymmetryMarkCells(const EditorState& s);
// Those cells drawn again from the page; before the cursor moves.
void ClearSymmetryMarks(EditorState& s);
void ToggleVerticalAxis(EditorState& s);    // F8 F5
void ToggleHorizontalAxis(EditorState& s);  // F8 F6

// ---------------------------------------------------------------------------
// character_sets.cpp: ten characters a set on Shift+F1-F10
// ---------------------------------------------------------------------------

using CharacterSet = std::array<std::uint8_t, 10>;
extern const std::array<CharacterSet, 12> kBuiltInSets;
// The sets of a sets file: one a line, ten CP437 characters written in
// UTF-8; empty lines are passed over and a CR before the line end is
// dropped. False with the reason (and its line) in `error`.
bool ParseCharacterSets(std::string_view text, std::vector<CharacterSet>& sets, Text& error);
// Where the user's sets are: $XDG_CONFIG_HOME/zentile/sets, or
// $HOME/.config/zentile/sets; empty when neither variable is set.
Text CharacterSetsPath();
// At start-up: the user's sets first, then the built-in ones. A file that
// cannot be read or is malformed leaves the built-in sets alone and its
// line in s.SetsError.
void LoadCharacterSets(EditorState& s);
// Types character n (1-10) of the current set, as typing places one.
void PlaceFromSet(EditorState& s, int n);
template <int N>
void PlaceSetCharacter(EditorState& s) {  // Shift+F<N>
  PlaceFromSet(s, N);
}
void NextCharacterSet(EditorState& s);      // Alt+.
void PreviousCharacterSet(EditorState& s);  // Alt+,
// Alt+G: the set on the bottom line, then 1-9 and 0 (or F1-F10) place its
// characters, for terminals that send no Shift+F1-F10.
void CharacterSetKeys(EditorState& s);
// The loop's hook: a key that is no set key puts back the hint the set
// replaced.
void EndSetHint(EditorState& s, KeyCode key);

// ---------------------------------------------------------------------------
// help_screen.cpp: Alt+H, every key, menu and mouse action over the page
// ---------------------------------------------------------------------------

// One line of the help: the keys it tells of as the help shows them, and
// what they do; a heading has no text.
struct HelpLine {
  Text Keys;
  Text What;
  bool Heading = false;
};
// How the help names a key: "Up", "Ctrl+Home", "Shift+F3", "Alt+,"; empty
// for a key it has no name for.
Text KeyName(KeyCode key);
// The help's lines: each command that has a key, under its keys, with its
// description; each menu's labels, from its table, under the keys that
// open it; then the mouse and the notes. Each fits 80 columns.
std::vector<HelpLine> HelpLines(std::span<const NamedCommand> commands, std::span<const KeyBinding> bindings);
// The help over the page, on the screen only, until a key that does not
// scroll it; the screen is given back as it was. The command table hands
// itself and its key map in, so the help reads them without a circle.
void HelpScreen(EditorState& s, std::span<const NamedCommand> commands, std::span<const KeyBinding> bindings);

// ---------------------------------------------------------------------------
// file_menu.cpp: save and load
// ---------------------------------------------------------------------------

void FileMenu(EditorState& s);  // F9
bool PromptFileName(EditorState& s);
// A field of `length` characters after the label on the bottom line, holding
// the value; Enter takes it (trimmed), Esc leaves it. Printable ASCII is
// typed, and with cp437 the characters above 7Fh too.
bool PromptField(EditorState& s, const Text& label, Text& value, int length, bool cp437);
// The rectangle as a block file named s.FileName, with the message that
// says how it went; true when it was written.
bool SaveBlock(EditorState& s, int top, int left, int bottom, int right);
void LoadBlock(EditorState& s);

// ---------------------------------------------------------------------------
// font_tool.cpp: text in TheDraw fonts
// ---------------------------------------------------------------------------

// Alt+T: a font chosen from those found, a text typed on the bottom line and
// shown at the cursor as it grows; Enter places it, Esc gives the page back.
void FontTool(EditorState& s);

// ---------------------------------------------------------------------------
// import.cpp: ASCII and ANSI import
// ---------------------------------------------------------------------------

void ImportAscii(EditorState& s);
void ImportAnsi(EditorState& s);

// ---------------------------------------------------------------------------
// recovery.cpp: nothing is lost when the terminal goes away
// ---------------------------------------------------------------------------

// Registers the page's recovery save as the console's hangup handler.
void InstallRecovery(EditorState& s);
// Writes the page as a block file (a canvas whole as an XBin) when it
// changed since start-up; returns the line for stderr, or an empty text when
// nothing needed saving. The file gets the edited file's permissions, or
// 0600 when there is none. Each place is written by a child given 2 s; one
// that takes longer is passed over.
Text SaveRecoveryFile(EditorState& s);
// Keeps the names a crash would write to, for the file now being edited.
// Called at the first key and whenever the name changes.
void PrepareCrashRescue(EditorState& s);
// Async-signal-safe: the page as a block file in the first kept place that
// takes a new file, written straight from the page's own array. The line
// for stderr, or null when nothing was written.
const char* WriteCrashRescue(const EditorState& s);
// Test builds only: the place (1 beside the file, 2 the current directory,
// 3 home, 4 the temporary one) whose writer never finishes.
void SetStalledRescuePlace(int place);
