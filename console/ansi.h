// The ANSI interpreter: one console driver of our own, drawing on three
// surfaces: the console's text memory (ConsoleWrite), the import's screen
// of a few rows that scrolls, and a rendering of art as tall as its text.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "model/model.h"

struct VirtualDisplay;
struct AnsiMachine;

// ---------------------------------------------------------------------------
// The console's interpreter, on the text memory
// ---------------------------------------------------------------------------

// Renders bytes into the text memory of the display, at its DOS cursor, in an
// 80-column screen of the current text lines. Never reaches a terminal.
void AnsiWrite(VirtualDisplay& display, const Text& bytes);
// The same on the console's own display.
void ConsoleWrite(const Text& text);
// Forgets any half-read sequence and the colours (a fresh console).
void AnsiReset();
// How the text that follows is read, until the next reset: as UTF-8 (each
// character one cell, a wrap at the right edge waiting for the next
// character as on today's terminals) or byte for byte as CP437 (the DOS
// console's wrap at once), with lines of the width given. Past the 80th
// column nothing shows.
constexpr int kMaxLineWidth = 0xFFFF;
void AnsiSetTextForm(bool utf8, int lineWidth);

// ---------------------------------------------------------------------------
// A rendering: the interpreter on a surface of its own
// ---------------------------------------------------------------------------

constexpr int kAnsiColumnsMost = 510;     // the widest rendering: BinaryText's widest rows
constexpr int kAnsiRowsMost = 65535;      // the most rows a rendering may be asked to keep
constexpr int kAnsiScreenRowsMost = 204;  // the import's screen: as many rows as the text memory holds

// The interpreter on a screen of its own, for reading art: `Width` columns
// (the wrap column), as tall as the text goes down, up to `RowsMost` rows;
// the cursor's rows are the picture's own, so ESC[300;1H is row 300. The
// text is fed in pieces and renders as if written whole.
struct AnsiRendering {
  int Width = kColumns;         // columns of the picture, the wrap column
  int RowsMost = 0;             // rows kept; a text going further is cut there
  // Rows the text reached, after FinishAnsiRendering: the lowest row it drew
  // a character on or erased in a colour, so the line end after the last
  // line adds none; at least 1 for any text, 0 for an empty one (nothing
  // before its Ctrl-Z).
  int Height = 0;
  std::vector<Cell> Cells;      // Width * Height, after FinishAnsiRendering
  bool Cut = false;             // a line feed went below RowsMost rows: the rest was dropped
  bool AskedBrightBackground = false;  // SGR 100-107, or a 256-colour or 24-bit bright background
  bool AskedBlink = false;      // SGR 5 or 6
  bool Scrolls = false;         // StartAnsiScreen's: a screen that scrolls, keeping its last rows
  std::shared_ptr<AnsiMachine> Machine;  // the interpreter's state and surface while it runs
};
// A fresh rendering, blank in colour 7, the cursor at the top left. The
// width is kept to 1..kAnsiColumnsMost, the rows to 1..kAnsiRowsMost.
void StartAnsiRendering(AnsiRendering& rendering, bool utf8, int width, int rowsMost);
// The editor's import screen instead: `rows` rows (1..kAnsiScreenRowsMost)
// of 80 cells that scroll up at the bottom, as the DOS console did, with
// lines `lineWidth` wide (up to kMaxLineWidth; past the 80th column nothing
// shows). Finished, Height is the rows and the cells are the screen's.
void StartAnsiScreen(AnsiRendering& rendering, bool utf8, int lineWidth, int rows);
void FeedAnsiRendering(AnsiRendering& rendering, std::string_view text);
void FinishAnsiRendering(AnsiRendering& rendering);
