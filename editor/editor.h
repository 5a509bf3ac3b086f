// The editor: one EditorState record and the operations that change it.
// Every operation takes the state it works on; the screen and keyboard are the
// console's. Program logic writes only to the virtual screen.
#pragma once

#include <array>
#include <cstdint>

#include "console/program.h"
#include "model/model.h"

// ---------------------------------------------------------------------------
// The state record
// ---------------------------------------------------------------------------

enum class StartMode { Load, ImportAscii, ImportAnsi };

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

struct EditorState {
  int LineCount = 25;          // lines of the screen form; fixed after start-up
  bool GraphicsMode = false;   // a VGA graphics form (/30, /60) is in use
  ::StartMode StartMode = ::StartMode::Load;  // how the page is filled at start
  Text FileName;               // block or text file; the file prompt edits it
  int CursorRow = 1;           // cursor row, 1 to LastRow
  int CursorColumn = 1;        // cursor column, 1-80
  bool StatusShown = true;     // the StatusLine occupies row LineCount
  int LastRow = 24;            // last row the cursor may reach
  bool PenDown = false;        // arrows recolour the cell being left
  int Foreground = 7;          // 0-31 (16-31 blink)
  int Background = 0;          // 0-7
  Attribute CurrentAttribute = 7;  // colour of placed and painted cells
  int CurrentCharacter = 0;    // what Insert places; 0 means none
  int DrawStyle = 0;           // 0 no drawing; 1-4 lines, 5 erase, 6 drag
  Text HintLine;               // the status line's text, 80 (or 77) characters
  Text PositionField;          // "row,col" left-aligned in 5 characters
  ::Clipboard Clipboard;       // the one block in memory
  bool SingleCorner = false;   // the next selection ends at its first corner
  ::Selection Selection;       // the corners of the latest selection

  std::array<Cell, kPageCells> Page{};       // the WorkBuffer: the picture itself
  std::array<Cell, kColumns> BottomRowSave{};  // page row LineCount while covered
  std::array<Cell, kPageCells> StartPage{};  // the page as start-up filled it
  bool Quit = false;           // the quit was confirmed
};

// The WorkBuffer cell at (row, column), both from 1.
inline Cell& PageCell(EditorState& s, int row, int column) {
  return s.Page[CellIndex(row, column) - 1];
}

// Fixed texts of the status line.
extern const Text kPenUpHint;    // 80 characters, offers "PgDn-PenDn"
extern const Text kPenDownHint;  // 80 characters, offers "PgUp-PenUp"
extern const Text kBlankLine;    // 80 blanks

// ---------------------------------------------------------------------------
// startup.cpp: start-up, command line and exit
// ---------------------------------------------------------------------------

// The whole program, from the display check to EndProgram.
void RunZentile(EditorState& s);
// The exit banner, unscrambled; empty when the stored text is not intact.
Text UnscrambleBanner();
// Each stored byte b gives 256 - b; empty when the result's checksum differs.
Text UnscrambleText(std::string_view stored, std::uint32_t checksum);
// The checksum UnscrambleText compares against, of a plain text.
std::uint32_t TextChecksum(std::string_view text);

// ---------------------------------------------------------------------------
// editing_loop.cpp: the loop, the status line and the menu frame
// ---------------------------------------------------------------------------

void EditingLoop(EditorState& s);
// One pass's dispatch of a key that arrived while the loop waited.
void HandleLoopKey(EditorState& s, KeyCode key);
void DrawStatusLine(EditorState& s);
// "row,col" padded with blanks to 5 characters.
Text PositionText(int row, int column);
// PrintAt of the prompt at (LineCount, 1) in attribute 15, then ReadKey.
KeyCode StatusPrompt(EditorState& s, const Text& prompt);
// 80 blanks in attribute 0 on the bottom line.
void BlankBottomLine(const EditorState& s);
// The wrap-around moves shared by the loop and the selection: Up, Down, Left,
// Right, Home, End, Ctrl+Home, Ctrl+End. False for any other key.
bool MoveCursor(EditorState& s, KeyCode key);

// ---------------------------------------------------------------------------
// work_buffer.cpp: the page's rectangle operations and the bottom-row save
// ---------------------------------------------------------------------------

void RedrawRect(EditorState& s, int row1, int column1, int row2, int column2);
void PaintRect(EditorState& s, int row1, int column1, int row2, int column2, Attribute attribute);
void CopyRectOut(EditorState& s, int row1, int column1, int row2, int column2, Cell* destination);
// Cut at row LineCount and column 80; the cut corner is written back. The
// source stride is the width before the cut.
void CopyRectIn(EditorState& s, int row1, int column1, int& row2, int& column2, const Cell* source);
void SaveBottomRow(EditorState& s);
void RestoreBottomRow(EditorState& s);
void PlaceCharacter(EditorState& s, int character);
void PenPaint(EditorState& s);

// ---------------------------------------------------------------------------
// character_chart.cpp and color_menu.cpp: the two dialogues
// ---------------------------------------------------------------------------

void CharacterChart(EditorState& s);
void ColorMenu(EditorState& s);
// A number typed into the field, or -1 for none (Esc).
int ColorChooser(EditorState& s, int limit);

// ---------------------------------------------------------------------------
// block_menu.cpp: block operations and the rectangle selection
// ---------------------------------------------------------------------------

void BlockMenu(EditorState& s);
// True when confirmed with Enter; the corners are in s.Selection.
bool SelectRectangle(EditorState& s);

// ---------------------------------------------------------------------------
// line_drawing.cpp and junction_table.cpp: line drawing
// ---------------------------------------------------------------------------

void DrawMenu(EditorState& s);
void DrawStep(EditorState& s, KeyCode arrow);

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
// file_menu.cpp: save and load
// ---------------------------------------------------------------------------

void FileMenu(EditorState& s);
bool PromptFileName(EditorState& s);
void SaveBlock(EditorState& s, int top, int left, int bottom, int right);
void LoadBlock(EditorState& s);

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
// Writes the page as a block file when it changed since start-up; returns the
// line for stderr, or an empty text when nothing needed saving.
Text SaveRecoveryFile(EditorState& s);
