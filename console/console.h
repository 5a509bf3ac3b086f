// The console layer: the machine both programs run on. One virtual display
// holds what a PC screen would hold; one back-end at a time presents it and
// supplies keys (the terminal front in real use, the headless back-end in
// tests). The screen, the keyboard and the file error state are process-wide,
// as the PC's hardware was. Only the terminal front writes escape sequences.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/files.h"
#include "model/model.h"

// ---------------------------------------------------------------------------
// Key codes: a character 1-255, or minus the scan code of a key without one.
// ---------------------------------------------------------------------------

using KeyCode = std::int16_t;

constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyTab = 9;
constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeyAltX = -45;
constexpr KeyCode kKeyAltC = -46;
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
constexpr KeyCode kKeyAltF1 = -104;
constexpr KeyCode kKeyCtrlEnd = -117;
constexpr KeyCode kKeyCtrlHome = -119;
// Alt+letter gives minus the letter key's scan code (Alt+Q -16 ... Alt+M -50).
KeyCode AltLetterKey(char letter);

// ---------------------------------------------------------------------------
// display.cpp: the virtual display and the screen and keyboard operations
// ---------------------------------------------------------------------------

constexpr int kTextMemoryCells = 16384;  // 32 KiB, as the PC's colour text memory
constexpr int kModeColourText = 0x03;
constexpr int kModeVgaGraphics = 0x12;

// A cell of the two graphics forms: the glyph and its two colours.
struct GraphicsCell {
  std::uint8_t Character = 0;
  std::uint8_t Foreground = 0;  // 0-15
  std::uint8_t Background = 0;  // 0-15
};

struct VirtualDisplay {
  int DisplayCode = 0;        // DetectDisplay's answer, 0 until first asked
  int Mode = kModeColourText; // BIOS mode: 03h text or 12h graphics
  int TextLines = 25;         // rows of the text forms: 25, 43 or 50
  int CharacterHeight = 16;   // 16, or 8 in the 43, 50 and 60-line forms
  bool CursorHidden = false;  // the shape's hide bit
  int CursorRow = 1;          // DOS cursor, where ConsoleWrite writes
  int CursorColumn = 1;
  int FocusRow = 1;           // where the user's attention is (SetFocus)
  int FocusColumn = 1;
  std::array<Cell, kTextMemoryCells> TextMemory{};
  std::array<GraphicsCell, kPageCells> Graphics{};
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
// Rows the current form shows: the text lines, or 480 / character height.
int ScreenRows();
ShownCell ShownCellAt(int row, int column);

// The operations the programs call.
int DetectDisplay();
void SetTextLines(int lines);
void SetGraphicsLines(int lines);
void ResetTextMode();
void PrintAt(const Text& text, int row, int column, Attribute attribute);
void PrintAtDirect(const Text& text, int row, int column, Attribute attribute);
void PrintAtGraphics(int row, int column, const Text& text, int foreground, int background);
KeyCode ReadKey();
void HideCursor();
void ShowCursor();
void ClearScreen();
void Beep();
void PrintLine(const Text& text);
void ConsoleWrite(const Text& text);
Text CommandLine();
// Ends the program with the code. On the headless back-end it records the
// code and returns, so a program calls it only as its very last step.
void EndProgram(int code = 0);
// Tells the console where the user's attention is (the editor's cursor), so
// that a terminal smaller than the screen keeps that place in view.
void SetFocus(int row, int column);

// The command tail: main joins its arguments with single blanks.
void SetCommandTail(const Text& tail);

// When the terminal goes away (SIGHUP, SIGTERM, input gone) the console calls
// this in the normal flow of the program, restores the terminal, writes the
// returned line (if any) on stderr and ends. The editor saves its page here.
using HangupHandler = Text (*)(void* context);
void SetHangupHandler(HangupHandler handler, void* context);
// Runs the hangup handler; the back-ends call it.
Text RunHangupHandler();

// ---------------------------------------------------------------------------
// Back-ends. display.cpp dispatches to the installed one.
// ---------------------------------------------------------------------------

struct ConsoleBackEnd {
  int (*Detect)();                            // the DisplayCode to report
  KeyCode (*ReadKey)();                       // discard waiting keys, present, wait
  void (*Present)();                          // bring the device up to date
  void (*Cleared)();                          // a form was set or the screen cleared
  void (*Bell)();
  void (*WriteStdout)(const char* bytes, std::size_t count);
  void (*End)(int code);                      // may not return
};

// Resets the virtual display to 80 x 25 colour text and installs the back-end.
void InstallBackEnd(const ConsoleBackEnd& backEnd);
// Direct access to the display for the back-ends and the ANSI interpreter.
VirtualDisplay& MutableScreen();

// ---------------------------------------------------------------------------
// headless.cpp: the headless back-end with a scripted key queue
// ---------------------------------------------------------------------------

// Installs a fresh 80 x 25 display with an empty key script.
void InstallHeadless(int displayCode = 7);
// A key pressed while the program waits for one.
void HeadlessPushKey(KeyCode key);
// A key already waiting before the next ReadKey starts: it is discarded.
void HeadlessPushTypeAhead(KeyCode key);
// Runs when ReadKey reaches it, with the screen as it is while waiting.
void HeadlessPushProbe(std::function<void()> probe);
// The terminal vanishes here: the hangup handler runs, then the script goes on.
void HeadlessPushHangup();
// Everything the program wrote to stdout, the bells, the exit code (-1 while
// running), and whether ReadKey ran past the end of the script.
const std::string& HeadlessStdout();
int HeadlessBeeps();
int HeadlessExitCode();
bool HeadlessScriptExhausted();
// The last hangup handler's line for stderr.
const Text& HeadlessHangupLine();

// ---------------------------------------------------------------------------
// cp437.cpp: CP437 and Unicode
// ---------------------------------------------------------------------------

// The glyph each code shows, with the graphic glyphs for 01h-1Fh and 7Fh;
// 00h and FFh show as blanks.
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a character typed as Unicode, or -1 when CP437 lacks it.
int UnicodeToCp437(char32_t character);

// ---------------------------------------------------------------------------
// key_decoder.cpp: terminal input bytes to key codes, from one table
// ---------------------------------------------------------------------------

enum class DecodeResult { NeedMore, NoMatch, Consumed };
struct DecodedKey {
  DecodeResult Result = DecodeResult::NoMatch;
  std::size_t Length = 0;  // bytes consumed (also for a swallowed unknown sequence)
  KeyCode Key = 0;         // 0 when the bytes were swallowed without a key
};
// Decodes the first key of the bytes. With final set no more bytes will come
// soon (the lone-Esc timeout ran out), so a prefix is decided as it stands.
DecodedKey DecodeKey(const std::uint8_t* bytes, std::size_t count, bool final);
// One entry of the decoder's table: the bytes a terminal sends for a key.
struct KeySequence {
  std::string_view Bytes;
  KeyCode Key;
};
// The whole table, for tests that walk it.
std::span<const KeySequence> KeySequenceTable();

// ---------------------------------------------------------------------------
// ansi.cpp: the ANSI interpreter that ConsoleWrite feeds
// ---------------------------------------------------------------------------

// Renders bytes into the text memory of the display, at its DOS cursor, in an
// 80-column screen of the current text lines. Never reaches a terminal.
void AnsiWrite(VirtualDisplay& display, const Text& bytes);
// Forgets any half-read sequence and the colours (a fresh console).
void AnsiReset();

// ---------------------------------------------------------------------------
// terminal_front.cpp: the console on a Linux terminal
// ---------------------------------------------------------------------------

enum class TerminalUse {
  FullScreen,  // the editor: alternate screen, keyboard in raw mode
  InPlace,     // the viewer: draws on the visible screen where it is
};
void InstallTerminalFront(TerminalUse use);
// How long a lone Esc waits for the rest of a sequence.
void SetEscTimeout(int milliseconds);
