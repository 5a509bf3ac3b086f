// The least output that brings a terminal up to date. Pure: it builds bytes
// and never touches a terminal, so tests and benchmarks drive it directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "console/backend.h"
#include "console/palette.h"
// No cell shows this: in a model it means "not known what the terminal
// shows here"; in a wanted frame "leave this cell alone".
constexpr char32_t kUnknownGlyph = 0xFFFFFFFF;

struct TerminalCell {
  char32_t Glyph = U' ';
  std::uint8_t Foreground = kTerminalDefaultColour;  // 0-15 or the default
  std::uint8_t Background = kTerminalDefaultColour;
  bool Blink = false;
  bool operator==(const TerminalCell&) const = default;
};

// What the terminal shows, as far as our own output made it.
struct TerminalModel {
  int Rows = 0;
  int Columns = 0;
  ColourDepth Depth = ColourDepth::Sixteen;
  std::vector<TerminalCell> Cells;  // row by row; kUnknownGlyph where not known
  int CursorRow = 0;                // 1-based; 0 when not known
  int CursorColumn = 0;
  bool PendingWrap = false;         // written up to the last column: only CR or CUP lead on
  bool PenKnown = false;            // Pen holds the terminal's SGR state
  TerminalCell Pen;                 // its Glyph is unused
  // bce: an erase (EL) fills with the pen's background, so a row that ends
  // in blanks of one colour is erased, not written blank by blank.
  bool ErasesInBackground = false;
};

// A model of that size with every cell unknown, or, when cleared, every cell
// blank in the default colours with the pen reset and the cursor at home.
void ResetTerminalModel(TerminalModel& model, int rows, int columns, bool cleared);
// The terminal cell that shows a display cell: its CP437 glyph, never a
// control character.
TerminalCell TerminalCellFor(const ShownCell& shown);
// Appends the bytes that make the terminal show `wanted` (model.Rows x
// model.Columns, row by row; kUnknownGlyph cells are left alone) and brings
// the model up to date. Only changed cells are sent.
void RenderTerminalFrame(TerminalModel& model, const std::vector<TerminalCell>& wanted, std::string& out);

// The part of the virtual screen that a smaller terminal shows. When the
// terminal has fewer rows than the screen, its last row always shows the
// screen's bottom line and the rows above show TopRow onwards.
struct TerminalView {
  int TopRow = 1;            // the virtual row on terminal row 1
  int LeftColumn = 1;        // the virtual column on terminal column 1
  int BottomLeftColumn = 0;  // the same for the screen's bottom line; 0: LeftColumn
};
// Where the user's attention is: a cell, and the rectangle of the dialogue
// it belongs to.
struct ViewFocus {
  int Row = 1;
  int Column = 1;
  int Top = 1, Left = 1, Bottom = 1, Right = 1;  // holds the cell
  bool StatusLine = false;  // the bottom line is a status line, whose right end matters most
};
// Moves the view the least that brings the focus cell into it, and before
// that its whole rectangle, along each axis the rectangle fits. On a
// terminal narrower than the screen, a status line shows its right end
// unless the focus is on the bottom line itself.
TerminalView FollowFocus(TerminalView view, int terminalRows, int terminalColumns, int screenRows,
                         const ViewFocus& focus);
// The same for a focus that is one cell, with no status line.
TerminalView FollowFocus(TerminalView view, int terminalRows, int terminalColumns, int screenRows,
                         int focusRow, int focusColumn);
// The virtual column on terminal column 1 for a virtual row.
int ViewLeftColumn(const TerminalView& view, int screenRows, int screenRow);
// The virtual row shown on a terminal row, or 0 for none.
int ViewRow(const TerminalView& view, int terminalRows, int screenRows, int terminalRow);
// A mouse report in terminal cells made a report in screen rows and
// columns, through the view; both 0 when that terminal cell shows no cell of
// the screen.
MouseReport MouseOnScreen(const TerminalView& view, int terminalRows, int terminalColumns, int screenRows,
                          MouseReport report);
// The editor's frame: the virtual display through the view; terminal cells
// beyond the screen stay blank in the default colours.
void ComposeFullScreenFrame(const TerminalView& view, int rows, int columns, std::vector<TerminalCell>& wanted);

// The viewer's frame: the display at the terminal's top left, only the cells
// the program wrote, cut at the terminal's own size.
void ComposeInPlaceFrame(int rows, int columns, std::vector<TerminalCell>& wanted);
// The screen's rows as plain UTF-8 lines ending in CR LF, trailing blanks
// cut, up to the last row that is not blank.
std::string PlainScreenLines();

