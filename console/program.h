// The console as the programs see it: the screen and keyboard operations of
// the machine they run on. The screen, the keyboard and the file error state
// are process-wide, as the PC's hardware was; which back-end presents them is
// the business of main and the tests alone.
#pragma once

#include <cstdint>
#include <vector>

#include "files/files.h"
#include "model/model.h"

// ---------------------------------------------------------------------------
// Key codes: a character 1-255, or minus the scan code of a key without one.
// ---------------------------------------------------------------------------

using KeyCode = std::int16_t;

constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyTab = 9;
constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeyAltBackspace = -14;
constexpr KeyCode kKeyAltY = -21;
constexpr KeyCode kKeyAltZ = -44;
constexpr KeyCode kKeyAltX = -45;
constexpr KeyCode kKeyAltC = -46;
constexpr KeyCode kKeyAltS = -31;
constexpr KeyCode kKeyAltG = -34;
constexpr KeyCode kKeyAltH = -35;
constexpr KeyCode kKeyAltT = -20;
constexpr KeyCode kKeyAltD = -32;
constexpr KeyCode kKeyAltU = -22;
constexpr KeyCode kKeyF1 = -59;
constexpr KeyCode kKeyF2 = -60;
constexpr KeyCode kKeyF3 = -61;
constexpr KeyCode kKeyF4 = -62;
constexpr KeyCode kKeyF5 = -63;
constexpr KeyCode kKeyF6 = -64;
constexpr KeyCode kKeyF7 = -65;
constexpr KeyCode kKeyF8 = -66;
constexpr KeyCode kKeyF9 = -67;
constexpr KeyCode kKeyF10 = -68;
constexpr KeyCode kKeyHome = -71;
constexpr KeyCode kKeyUp = -72;
constexpr KeyCode kKeyPgUp = -73;
constexpr KeyCode kKeyLeft = -75;
constexpr KeyCode kKeyRight = -77;
constexpr KeyCode kKeyEnd = -79;
constexpr KeyCode kKeyDown = -80;
constexpr KeyCode kKeyPgDn = -81;
constexpr KeyCode kKeyInsert = -82;
constexpr KeyCode kKeyDelete = -83;
constexpr KeyCode kKeyShiftF1 = -84;  // Shift+F1 ... Shift+F10 are -84 ... -93
constexpr KeyCode kKeyAltComma = -51;
constexpr KeyCode kKeyAltPeriod = -52;
constexpr KeyCode kKeyAltF1 = -104;
constexpr KeyCode kKeyAltPgUp = -153;
constexpr KeyCode kKeyAltPgDn = -161;
constexpr KeyCode kKeyCtrlEnd = -117;
constexpr KeyCode kKeyCtrlHome = -119;

// ---------------------------------------------------------------------------
// display.cpp: the screen and keyboard operations
// ---------------------------------------------------------------------------

DisplayCode DetectDisplay();
void SetTextLines(int lines);
// SetTextLines or the graphics form of those lines, whichever the form needs.
void SetScreenForm(const ScreenForm& form);
void ResetTextMode();
// Rows the current form shows: the text lines, or 480 / character height.
int ScreenRows();
void PrintAt(const Text& text, int row, int column, Attribute attribute);
void PrintAtDirect(const Text& text, int row, int column, Attribute attribute);
void PrintAtGraphics(int row, int column, const Text& text, int foreground, int background);
// Input beyond the keys: mouse reports and pasted text. Mouse positions are
// screen rows and columns (the front maps them through its view), 0 for a
// report outside the screen.
enum class InputKind { Key, Mouse, Paste };
enum class MouseAction { Press, Drag, Release, WheelUp, WheelDown };
enum class MouseButton { None, Left, Middle, Right };
struct MouseReport {
  MouseAction Action = MouseAction::Press;
  MouseButton Button = MouseButton::None;
  int Row = 0;
  int Column = 0;
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
};
struct InputEvent {
  InputKind Kind = InputKind::Key;
  KeyCode Key = 0;     // InputKind::Key
  MouseReport Mouse;   // InputKind::Mouse
  Text Pasted;         // InputKind::Paste: CP437 bytes, control bytes dropped but CR
};
// Discards what was typed ahead, presents the screen and waits for input.
InputEvent ReadInput();
// The same for a key alone; any other input is passed over.
KeyCode ReadKey();
void HideCursor();
void ShowCursor();
void ClearScreen();
void Beep();
void PrintLine(const Text& text);
// Bytes to standard output or standard error as they are, nothing added
// (an export's picture, its error line); false when not all were written.
enum class OutputStream { Stdout, Stderr };
bool WriteStream(OutputStream stream, const Text& bytes);
bool StdoutIsTerminal();
// main's first step: the arguments the program was started with, kept one by
// one and joined with single blanks into the command tail.
void SetCommandTail(int argc, const char* const* argv);
Text CommandLine();
// The arguments as the program was given them, one text each.
const std::vector<Text>& CommandArguments();
// Ends the program with the code. On the headless back-end it records the
// code and returns, so only main calls it, with what the program returned.
void EndProgram(int code = 0);
// Tells the console where the user's attention is (the editor's cursor), so
// that a terminal smaller than the screen keeps that place in view.
void SetFocus(int row, int column);
// The same for a dialogue: the cell where its cursor is, inside the
// rectangle it covers, which a terminal with room for it shows whole.
void SetFocusArea(int row, int column, int top, int left, int bottom, int right);
// SetFocus for the page's cursor while the status line is on the bottom
// line: a terminal narrower than the screen shows the status line's right
// end (the pen and the position) whatever part of the page is in view.
void SetPageFocus(int row, int column);

// The title the terminal shows while the program runs, where the terminal
// has one (the user's own comes back at the end). Any bytes: the console
// makes them safe to show.
void SetTitle(const Text& title);
// Whether bit 7 of an attribute is a bright background (iCE colours) rather
// than blink on the text forms; the graphics forms always show 16.
void SetIceDisplay(bool ice);

// When the terminal goes away (SIGHUP, SIGTERM, input gone) the console calls
// this in the normal flow of the program, restores the terminal, writes the
// returned line (if any) on stderr and ends. The editor saves its page here.
using HangupHandler = Text (*)(void* context);
void SetHangupHandler(HangupHandler handler, void* context);
// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) calls
// this from its signal handler, before the terminal is restored and the
// signal ends the program: it must be async-signal-safe. It returns the line
// for stderr once the terminal is back (NUL-ended), or null.
using CrashHandler = const char* (*)(void* context);
void SetCrashHandler(CrashHandler handler, void* context);

// ---------------------------------------------------------------------------
// text_import.cpp: text and ANSI files read as the editor's imports read them
// ---------------------------------------------------------------------------

// The most rows an import can give: its screen holds what the PC's 32 KiB
// text memory did, 204 rows of 80 cells.
constexpr int kImportRowsMost = 204;
// The lines of a plain text file, at most `rows` of them, each cut at 80
// characters (a longer line goes on with the next one). False, with no
// lines, when the file is missing, empty or cannot be opened; a read that
// fails later keeps the lines before it.
bool ReadTextRows(const Text& name, int rows, std::vector<Text>& lines);
// An ANSI file rendered by the console's interpreter on a screen of its own
// of `rows` rows (1 to kImportRowsMost), blank in colour 7 with the cursor at
// the top left: the cells row by row, 80 a row. The interpreter scrolls a
// taller file, keeping its last rows. False, with no cells, when the file is
// missing, empty or cannot be opened.
bool RenderAnsiFile(const Text& name, int rows, std::vector<Cell>& cells);
