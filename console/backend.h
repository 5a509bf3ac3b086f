// The back-end side of the console: the virtual display that the programs'
// operations change, and the interface a back-end (the terminal front, the
// headless one of the tests) fills in to present it and supply keys.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "console/program.h"

constexpr int kTextMemoryCells = 16384;  // 32 KiB, as the PC's colour text memory
constexpr int kModeColourText = 0x03;
constexpr int kModeVgaGraphics = 0x12;

// A cell of the two graphics forms: the glyph and its two colours.
struct GraphicsCell {
  std::uint8_t Character = 0;
  std::uint8_t Foreground = 0;  // 0-15
  std::uint8_t Background = 0;  // 0-15
};

// Text memory as a mode set leaves it: blanks in the normal colour. The
// display starts so, straight from the program's image, which costs a page
// only where something is drawn.
constexpr std::array<Cell, kTextMemoryCells> BlankTextMemory() {
  std::array<Cell, kTextMemoryCells> memory{};
  for (Cell& cell : memory) cell = MakeCell(' ', kAttrNormal);
  return memory;
}

// The display's small state, apart from its memories, so that it can be
// reset without a write to every page of them.
struct DisplayState {
  ::DisplayCode DisplayCode = ::DisplayCode::NotAsked;  // DetectDisplay's answer
  int Mode = kModeColourText; // BIOS mode: 03h text or 12h graphics
  int TextLines = 25;         // rows of the text forms: 25, 43 or 50
  int CharacterHeight = 16;   // 16, or 8 in the 43, 50 and 60-line forms
  bool CursorHidden = false;  // the shape's hide bit
  int CursorRow = 1;          // DOS cursor, where ConsoleWrite writes
  int CursorColumn = 1;
  int FocusRow = 1;           // where the user's attention is (SetFocus)
  int FocusColumn = 1;
  int FocusTop = 1, FocusLeft = 1, FocusBottom = 1, FocusRight = 1;  // the dialogue around it
  bool FocusOnPage = false;   // the focus is the page's cursor with the status line below
};

struct VirtualDisplay : DisplayState {
  std::array<Cell, kTextMemoryCells> TextMemory = BlankTextMemory();
  std::array<GraphicsCell, kPageCells> Graphics{};
  // Cells a print stored since the screen was last cleared, by cell index;
  // the viewer draws these alone over what the terminal already shows.
  std::bitset<kTextMemoryCells> Written;
};

// What one screen position shows in the current form, whichever form it is.
struct ShownCell {
  std::uint8_t Character = 0;
  std::uint8_t Foreground = 7;  // 0-15
  std::uint8_t Background = 0;  // 0-15
  bool Blink = false;           // text forms only
  bool operator==(const ShownCell&) const = default;
};

// The screen as the back-ends read it.
const VirtualDisplay& Screen();
bool ScreenIsGraphics();
ShownCell ShownCellAt(int row, int column);

// The command tail as DOS gave it, for the tests; main gives argv instead.
void SetCommandTail(const Text& tail);
// Runs the hangup handler; the back-ends call it.
Text RunHangupHandler();
// Whether there is a handler, that is something to rescue. Async-signal-safe.
bool HangupHandlerSet();
// Runs the crash handler, if one is set; async-signal-safe as it is. Its
// line for stderr, or null.
const char* RunCrashHandler();

struct ConsoleBackEnd {
  DisplayCode (*Detect)();                    // the DisplayCode to report
  InputEvent (*ReadInput)();                  // discard waiting keys, present, wait
  void (*Present)();                          // bring the device up to date
  void (*Cleared)();                          // a form was set or the screen cleared
  void (*Bell)();
  void (*WriteStdout)(const char* bytes, std::size_t count);
  void (*End)(int code);                      // may not return
  // Bytes for standard output or error as they are, at once; false when
  // not all of them were written.
  bool (*WriteStream)(OutputStream stream, const char* bytes, std::size_t count);
  bool (*StdoutIsTerminal)();
};

// Resets the virtual display to 80 x 25 colour text and installs the back-end.
void InstallBackEnd(const ConsoleBackEnd& backEnd);
// Direct access to the display for the back-ends and the tests. The text
// and graphics memories change only through the operations above: they keep
// how far writes reached, so that a clear wipes no more than that.
VirtualDisplay& MutableScreen();
// The text memory's cell at an index from 0, as a program reads video memory.
Cell TextMemoryCell(int index);
// The VGA graphics form of the lines given (30 or 60), as SetScreenForm sets it.
void SetGraphicsLines(int lines);

