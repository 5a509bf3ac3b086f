// What the files of the terminal front share: its state, the state its
// signal handlers read or set, and the sequences that set and undo its
// modes. For those files alone; a program sees terminal_front.h.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal_front.h"
#include "console/backend.h"
#include "console/key_decoder.h"
#include "console/terminal_output.h"

// What undoes our modes. The editor's form also leaves the alternate screen;
// before the editor has entered it, or in the viewer, resetting the colours
// is all there is to undo.
constexpr std::string_view kRestoreFullScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view kRestoreColours = "\x1b[0m";
// The viewer cut off in the middle of its drawing: its cursor goes back too.
constexpr std::string_view kRestoreInPlaceFrame = "\x1b[0m\x1b" "8";
constexpr std::string_view kEnterFullScreen = "\x1b[?1049h";
constexpr std::string_view kClearAll = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kSaveCursor = "\x1b" "7";
constexpr std::string_view kRestoreCursor = "\x1b" "8";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kPushTitle = "\x1b[22t";
constexpr std::string_view kPopTitle = "\x1b[23t";

// The size we assume when the terminal will not say.
constexpr int kFallbackRows = 24;
constexpr int kFallbackColumns = 80;

// How long output waits for a terminal that takes none before the terminal
// is taken as gone (and the editor saves its page and ends).
constexpr int kStallMilliseconds = TerminalWaits{}.Stall;

struct Front {
  TerminalUse Use = TerminalUse::FullScreen;
  int Tty = -1;                   // the controlling terminal, -1 when there is none
  TerminfoFacts Terminfo;         // what terminfo says of TERM on it
  ColourDepth Depth = ColourDepth::Sixteen;
  bool Started = false;           // raw mode on; the editor's alternate screen entered
  bool NeedEnter = false;         // the next present enters the alternate screen first
  bool NeedClear = true;          // the next present clears and repaints everything
  int CursorShown = -1;           // what the terminal cursor is: 1 shown, 0 hidden, -1 not known
  bool Gone = false;              // a write to the terminal failed for good
  int Rows = kFallbackRows;
  int Columns = kFallbackColumns;
  TerminalModel Model;
  TerminalView View;
  std::vector<TerminalCell> Wanted;
  std::string Out;
  std::string HeldLines;            // stdout meant for the terminal while the alternate screen is up
  std::string HeldErrors;           // stderr meant for it then: written after the last screen's lines
  KeyReader Reader;                 // bytes read, decided into inputs in the order they came
  bool Mouse = false;               // the terminal reports the mouse as xterm does
  std::string ModesOn;              // kEditorModes that this terminal gets, set
  int StallTimeout = kStallMilliseconds;  // milliseconds output waits on a terminal that takes none
  std::string Refusal;             // why Detect refused the terminal, for stderr at the end
  bool XtermLike = false;          // TERM names xterm or a terminal that copies it
  bool Titles = false;             // the editor's terminal shows a title we may set, and keeps the user's
  std::string TitleSent;           // the title as last sent since the screen was entered
  bool ClearBeforeLines = false;   // cleared before the alternate screen was up: lines start on a clear screen
  int EscTimeout = TerminalWaits{}.LoneEsc;  // milliseconds a lone Esc waits for more
};

extern Front gFront;

// State that the signal handlers read or set (terminal_state.cpp).
extern volatile sig_atomic_t gSignalTty;
extern volatile sig_atomic_t gRestoreKind;  // 0 nothing, 1 colours, 2 full screen, 3 in-place frame
extern volatile sig_atomic_t gRawOn;
extern volatile sig_atomic_t gHaveSavedModes;
extern volatile sig_atomic_t gHangupSignal;  // the ending signal waiting for the normal flow
extern volatile sig_atomic_t gRescueSince;   // monotonic second the rescue was asked for
extern volatile sig_atomic_t gResized;
extern volatile sig_atomic_t gContinued;
extern volatile sig_atomic_t gStops;  // how many stops (SIGTSTP) we took
extern termios gSavedModes;
// What resets the modes the editor set, written before its restore.
extern char gModesOff[256];
extern volatile sig_atomic_t gModesOffLength;
extern int gWakePipe[2];

// terminal_write.cpp: writes that a terminal which takes nothing cannot hold.
void WriteTty(std::string_view bytes);
bool WriteFrame(std::string_view bytes);
void WriteLines(int fd, const char* bytes, std::size_t count);
void WriteLastLine(int fd, const Text& line);
void FrontBell();
bool FrontWriteStream(OutputStream stream, const char* bytes, std::size_t count);
bool FrontStdoutIsTerminal();

// terminal_signals.cpp: the signals, raw mode, and the terminal given back.
// The full screen installs its handlers for the signals from outside at its
// first frame (FinishSignalHandlers); the crash handlers come at once.
void InstallSignalHandlers(TerminalUse use);
// After the first frame went out: the full screen's remaining handlers,
// and the signals Start() held back let through. Once only.
void FinishSignalHandlers();
void RestoreTerminal();
void Start();
void TakeContinue();
[[noreturn]] void Hangup(int signal);

// terminal_detect.cpp: the terminal's size, colours and modes.
void ReadTerminalSize();
bool ColourTermSaysTrueColour();
bool TerminalReportsMouse(int tty);
void SetEditorModes();
struct ColourFinding {
  int Colours = 0;
  bool MayHaveColour = false;  // a terminal whose TERM is not known to lack colour
  std::string Said;            // what was found, for the line that says why we refuse
};
ColourFinding FindColours();
DisplayCode FrontDetect();

// terminal_present.cpp: frames of the virtual display on the terminal.
void Present();
void FrontCleared();
void FrontPresent();

// terminal_input.cpp: the keyboard through the key reader.
InputEvent FrontReadInput();
