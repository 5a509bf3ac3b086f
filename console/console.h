// The console layer: the machine both programs run on. One virtual display
// holds what a PC screen would hold; one back-end at a time presents it and
// supplies keys (the terminal front in real use, the headless back-end in
// tests). The screen, the keyboard and the file error state are process-wide,
// as the PC's hardware was. Only the terminal front writes escape sequences.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>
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
// How many of the bytes make whole keys; the rest is a key still arriving.
std::size_t WholeKeysLength(const std::uint8_t* bytes, std::size_t count);

// ---------------------------------------------------------------------------
// ansi.cpp: the ANSI interpreter that ConsoleWrite feeds
// ---------------------------------------------------------------------------

// Renders bytes into the text memory of the display, at its DOS cursor, in an
// 80-column screen of the current text lines. Never reaches a terminal.
void AnsiWrite(VirtualDisplay& display, const Text& bytes);
// Forgets any half-read sequence and the colours (a fresh console).
void AnsiReset();

// ---------------------------------------------------------------------------
// terminal_output.cpp: the least output that brings a terminal up to date.
// Pure: it builds bytes and never touches a terminal, so tests and
// benchmarks drive it directly.
// ---------------------------------------------------------------------------

enum class ColourDepth {
  Sixteen,     // SGR 30-37/90-97 and 40-47/100-107
  Indexed256,  // the nearest entries of the xterm 256-colour cube and greys
  TrueColour,  // the exact VGA palette as 38;2;r;g;b
};

// The terminal's own colour, as a clear leaves it (SGR 39 / 49).
constexpr std::uint8_t kTerminalDefaultColour = 0xFF;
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
void AppendUtf8(char32_t glyph, std::string& out);
// The SGR parameters of one PC colour (0-15) or the default colour.
void AppendColourParameters(ColourDepth depth, int colour, bool background, std::string& out);
// 0xRRGGBB of a PC colour in the VGA palette.
std::uint32_t VgaColour(int colour);
// The xterm 256-colour index nearest to a PC colour (cube and grey ramp only,
// whose values are fixed, unlike entries 0-15 which each theme sets).
int NearestXterm256(int colour);

// The part of the virtual screen that a smaller terminal shows. When the
// terminal has fewer rows than the screen, its last row always shows the
// screen's bottom line and the rows above show TopRow onwards.
struct TerminalView {
  int TopRow = 1;      // the virtual row on terminal row 1
  int LeftColumn = 1;  // the virtual column on terminal column 1
};
// Moves the view the least that brings the focus into it.
TerminalView FollowFocus(TerminalView view, int terminalRows, int terminalColumns, int screenRows,
                         int focusRow, int focusColumn);
// The virtual row shown on a terminal row, or 0 for none.
int ViewRow(const TerminalView& view, int terminalRows, int screenRows, int terminalRow);
// The editor's frame: the virtual display through the view; terminal cells
// beyond the screen stay blank in the default colours.
void ComposeFullScreenFrame(const TerminalView& view, int rows, int columns, std::vector<TerminalCell>& wanted);

// The viewer's frame: the display at the terminal's top left, only the cells
// the program wrote, cut at the terminal's own size.
void ComposeInPlaceFrame(int rows, int columns, std::vector<TerminalCell>& wanted);
// The screen's rows as plain UTF-8 lines ending in CR LF, trailing blanks
// cut, up to the last row that is not blank.
std::string PlainScreenLines();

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
// The size to work with after the terminal reported one: a zero keeps the
// size we had, and a size beyond any real terminal's is cut.
void TakeTerminalSize(int reportedRows, int reportedColumns, int& rows, int& columns);
// Writes all the bytes to a descriptor that may be non-blocking, waiting at
// most that long for it to take more each time it takes none. False when not
// all were written: an error (the terminal is gone, the pipe closed) or a stall.
bool WriteWithin(int fd, const char* bytes, std::size_t count, int stallMilliseconds);

// ---------------------------------------------------------------------------
// terminal_terminfo.cpp: what terminfo says of the terminal (lookup only;
// every escape sequence we send is our own)
// ---------------------------------------------------------------------------

// The colours terminfo gives TERM, or 0 when TERM has no usable entry.
int TerminfoColours(int fd);
