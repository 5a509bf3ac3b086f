// The console on a Linux terminal: the screen is the controlling terminal,
// mirrored from the virtual display with the least output; the keyboard is
// that terminal in raw mode, decoded into key codes. Whatever way the
// program ends, the terminal is left as we found it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>

#include "console/terminal_front.h"
#include "console/backend.h"
#include "console/key_decoder.h"
#include "console/terminal_output.h"

namespace {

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

// The private modes the editor sets once its screen is up; every way out
// (an end, a signal, a stop, a crash) resets them, in the reverse order.
enum class ModeNeeds {
  Nothing,    // every terminal: one that does not know the mode ignores it
  XtermLike,  // a terminal that takes xterm's name
  Mouse,      // a terminal that reports the mouse as xterm does
};
struct PrivateMode {
  int Number;
  ModeNeeds Needs;
};
constexpr PrivateMode kEditorModes[] = {
    {2004, ModeNeeds::Nothing},    // bracketed paste: pasted text comes marked, never as keys
    // xterm's default sends Alt as the eighth bit, which reads as another
    // character; asked for, it sends Esc first as every other terminal does.
    {1036, ModeNeeds::XtermLike},
    {1002, ModeNeeds::Mouse},  // mouse: presses, releases, and motion while a button is held
    {1006, ModeNeeds::Mouse},  // mouse: SGR reports, any cell and the released button named
};

// The size we assume when the terminal will not say.
constexpr int kFallbackRows = 24;
constexpr int kFallbackColumns = 80;
// No real terminal is larger; a bigger report would only cost memory.
constexpr int kLargestTerminalSide = 1000;

// How long output waits for a terminal that takes none before the terminal
// is taken as gone (and the editor saves its page and ends).
constexpr int kStallMilliseconds = TerminalWaits{}.Stall;
// How long the whole restore waits for a terminal that takes nothing, in polls.
constexpr int kRestorePolls = 40;
constexpr int kRestorePollMilliseconds = 50;
// A rescue is given this long (each of its places has 2 s); an ending
// signal after that ends us hard.
constexpr int kRescueSeconds = 10;
// Cancels whatever escape sequence a cut-short write left open.
constexpr char kCancelSequence = '\x18';

// Keys typed ahead that ReadKey throws away at most, in reads: a terminal
// that never stops sending cannot hold it.
constexpr int kMostDiscardReads = 1024;
// Reads taken at once when a wait ends, at most.
constexpr int kMostReadsAtOnce = 64;
// How long the rest of a mouse report is waited for once its start came.
// No key starts ESC [ <, so the wait costs no key anything, and a report
// that a slow line cuts in two is still not typed as characters.
constexpr int kMouseReportTimeout = 1000;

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
  bool ClearBeforeLines = false;   // cleared before the alternate screen was up: lines start on a clear screen
  int EscTimeout = TerminalWaits{}.LoneEsc;  // milliseconds a lone Esc waits for more
};

Front gFront;

// State that the signal handlers read or set. Nothing else is touched there.
volatile sig_atomic_t gSignalTty = -1;
volatile sig_atomic_t gRestoreKind = 0;  // 0 nothing, 1 colours, 2 full screen, 3 in-place frame
volatile sig_atomic_t gRawOn = 0;
volatile sig_atomic_t gHaveSavedModes = 0;
volatile sig_atomic_t gHangupSignal = 0;  // the ending signal waiting for the normal flow
volatile sig_atomic_t gRescueSince = 0;   // monotonic second the rescue was asked for
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gStops = 0;  // how many stops (SIGTSTP) we took
termios gSavedModes{};
// What resets the modes the editor set, written before its restore.
char gModesOff[256];
volatile sig_atomic_t gModesOffLength = 0;
int gWakePipe[2] = {-1, -1};
// Where a crash handler runs when the stack itself has overflowed.
alignas(16) char gSignalStack[64 * 1024];

// Async-signal-safe: write() and poll() only. The terminal is non-blocking,
// so a terminal that takes nothing holds us a moment at most: each wait
// spends one of the polls the whole restore is given.
void WriteForRestore(int fd, const char* bytes, std::size_t count, int& pollsLeft) {
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (pollsLeft-- <= 0) return;
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, kRestorePollMilliseconds);
    } else if (written == 0 || errno != EINTR) {
      return;
    }
  }
}

// Async-signal-safe: write(), poll() and tcsetattr() only.
void RestoreTerminalNow() {
  const int tty = gSignalTty;
  if (tty < 0) return;
  const int saved = errno;
  const std::string_view restore = gRestoreKind == 3   ? kRestoreInPlaceFrame
                                   : gRestoreKind == 2 ? kRestoreFullScreen
                                   : gRestoreKind == 1 ? kRestoreColours
                                                       : std::string_view();
  // The cancel first: a write cut short may have left a sequence open.
  int pollsLeft = kRestorePolls;
  if (!restore.empty()) WriteForRestore(tty, &kCancelSequence, 1, pollsLeft);
  if (gRestoreKind == 2 && gModesOffLength > 0)
    WriteForRestore(tty, gModesOff, static_cast<std::size_t>(gModesOffLength), pollsLeft);
  if (!restore.empty()) WriteForRestore(tty, restore.data(), restore.size(), pollsLeft);
  if (gRawOn && gHaveSavedModes) tcsetattr(tty, TCSANOW, &gSavedModes);
  errno = saved;
}

void Wake() {
  if (gWakePipe[1] < 0) return;
  const char byte = 1;
  ssize_t ignored = write(gWakePipe[1], &byte, 1);
  (void)ignored;
}

// Async-signal-safe: what the terminal has not read yet is dropped, so
// that the restore and the last line are not stuck behind a frame a
// terminal that stopped reading never takes.
void DropUnreadOutput() {
  if (gSignalTty >= 0) tcflush(gSignalTty, TCOFLUSH);
}

void EndBySignal(int signal) {
  RemoveUnfinishedFile();
  ::signal(signal, SIG_DFL);
  raise(signal);  // delivered once the handler returns, with the default action
}

void OnFatalSignal(int signal) {
  DropUnreadOutput();
  RestoreTerminalNow();
  EndBySignal(signal);
}

// A crash: the page is written first, straight from its array, then the
// terminal is given back and the signal ends us with its own default.
void OnCrashSignal(int signal) {
  const char* line = RunCrashHandler();
  DropUnreadOutput();
  RestoreTerminalNow();
  if (line != nullptr) {
    ssize_t ignored = write(2, line, std::strlen(line));
    (void)ignored;
  }
  EndBySignal(signal);
}

int MonotonicSecond() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>(now.tv_sec);
}

// A signal that ends the editor. With a page to rescue, the normal flow
// saves it first: the signal is only noted. Closing a terminal window sends
// more than one (the kernel's hangup, the one a shell passes on), and those
// that follow wait for the rescue too, unless it has run past its time.
void OnEndingSignal(int signal) {
  const int saved = errno;
  if (!HangupHandlerSet() && gHangupSignal == 0) {
    OnFatalSignal(signal);  // nothing to save: end at once
    errno = saved;
    return;
  }
  if (gHangupSignal == 0) {
    gHangupSignal = signal;
    gRescueSince = MonotonicSecond();
    Wake();
  } else if (MonotonicSecond() - gRescueSince > kRescueSeconds) {
    DropUnreadOutput();
    RestoreTerminalNow();
    RemoveUnfinishedFile();
    _exit(128 + gHangupSignal);
  }
  errno = saved;
}

void OnResize(int) {
  const int saved = errno;
  gResized = 1;
  Wake();
  errno = saved;
}

void OnStop(int) {
  const int saved = errno;
  RestoreTerminalNow();
  // The alternate screen is left; until it is entered again only the colours
  // are ours to undo.
  if (gRestoreKind == 2) gRestoreKind = 1;
  gStops = gStops + 1;
  kill(getpid(), SIGSTOP);
  errno = saved;
}

void OnContinue(int) {
  const int saved = errno;
  gContinued = 1;
  Wake();
  errno = saved;
}

// Every signal whose default ends the program, but SIGKILL and SIGSTOP,
// which cannot be caught, and SIGPIPE and SIGXFSZ, which fail the write
// instead (IgnoreWriteSignals). The real-time signals end it too.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kEndingSignals[] = {SIGHUP,  SIGTERM, SIGINT, SIGQUIT, SIGALRM, SIGUSR1,   SIGUSR2,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT};

void Handle(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | flags;
  sigaction(signal, &action, nullptr);
}

void InstallSignalHandlers(TerminalUse use) {
  stack_t stack{};
  stack.ss_sp = gSignalStack;
  stack.ss_size = sizeof gSignalStack;
  sigaltstack(&stack, nullptr);
  for (int signal : kCrashSignals) Handle(signal, OnCrashSignal, SA_ONSTACK);
  // A closed pipe on stdout loses the lines, as a cut-short write did on the
  // PC; it does not end the program with another exit code. A file past the
  // size limit fails its write, which the file services report.
  IgnoreWriteSignals();
  // The editor must save its page first, which only the normal flow can do.
  // Ctrl+C and Ctrl+\ are keys in raw mode; these come from outside.
  const auto ending = use == TerminalUse::FullScreen ? OnEndingSignal : OnFatalSignal;
  for (int signal : kEndingSignals) Handle(signal, ending);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Handle(signal, ending);
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
}

enum class Written { All, Failed, CutByAStop };
// Writes as WriteWithin does; with stopsBefore not -1, a stop after that
// many ends it there.
Written WriteUnlessStopped(int fd, const char* bytes, std::size_t count, int stallMilliseconds, int stopsBefore) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(stallMilliseconds);
  while (count > 0) {
    if (stopsBefore >= 0 && gStops != stopsBefore) return Written::CutByAStop;
    const ssize_t written = write(fd, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
      deadline = Clock::now() + std::chrono::milliseconds(stallMilliseconds);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return Written::Failed;  // EIO: gone
    // On our way out after a hangup there is no waiting for it.
    if (gHangupSignal != 0) return Written::Failed;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return Written::Failed;
    pollfd out{fd, POLLOUT, 0};
    if (poll(&out, 1, static_cast<int>(left)) < 0 && errno != EINTR) return Written::Failed;
  }
  return Written::All;
}

void WriteTty(std::string_view bytes) {
  if (gFront.Tty < 0 || gFront.Gone) return;
  if (!WriteWithin(gFront.Tty, bytes.data(), bytes.size(), gFront.StallTimeout)) gFront.Gone = true;
}

// A frame of the editor's screen; false when a stop cut it short.
bool WriteFrame(std::string_view bytes) {
  if (gFront.Tty < 0 || gFront.Gone) return true;
  const Written written = WriteUnlessStopped(gFront.Tty, bytes.data(), bytes.size(), gFront.StallTimeout, gStops);
  if (written == Written::Failed) gFront.Gone = true;
  return written != Written::CutByAStop;
}

// Whether the descriptor is our terminal, which may have stopped reading.
bool IsOurTerminal(int fd) {
  struct stat ours {};
  struct stat theirs {};
  return gFront.Tty >= 0 && fstat(gFront.Tty, &ours) == 0 && fstat(fd, &theirs) == 0 &&
         S_ISCHR(theirs.st_mode) && theirs.st_rdev == ours.st_rdev;
}

// Lines for stdout or stderr. Our terminal's own descriptor is non-blocking,
// so a line for the terminal goes that way and a terminal that takes nothing
// cannot hold us; a pipe or file is written as it is.
void WriteLines(int fd, const char* bytes, std::size_t count) {
  if (IsOurTerminal(fd)) {
    WriteTty(std::string_view(bytes, count));
    return;
  }
  WriteWithin(fd, bytes, count, gFront.StallTimeout);
}

// The last line on the way out: written only if it can be at once.
void WriteLastLine(int fd, const Text& line) {
  if (IsOurTerminal(fd)) {
    if (!gFront.Gone) WriteWithin(gFront.Tty, line.data(), line.size(), 0);
    return;
  }
  pollfd out{fd, POLLOUT, 0};
  if (poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) != 0) WriteWithin(fd, line.data(), line.size(), 0);
}

// Restores the terminal in the normal flow; safe to call more than once.
// Lines held back from the alternate screen follow on the normal one.
void RestoreTerminal() {
  RestoreTerminalNow();
  gRestoreKind = 0;
  gRawOn = 0;
  gFront.Started = false;
  if (!gFront.HeldLines.empty()) {
    WriteLines(1, gFront.HeldLines.data(), gFront.HeldLines.size());
    gFront.HeldLines.clear();
  }
}

void ReadTerminalSize() {
  winsize size{};
  if (gFront.Tty >= 0 && ioctl(gFront.Tty, TIOCGWINSZ, &size) == 0)
    TakeTerminalSize(size.ws_row, size.ws_col, gFront.Rows, gFront.Columns);
}

// Raw mode as cfmakeraw sets it: no echo, no line editing, and Ctrl+C, Z, \,
// S and Q reach us as keys instead of acting on the terminal.
void EnterRawMode() {
  if (gFront.Tty < 0 || !gHaveSavedModes) return;
  termios raw = gSavedModes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  gRawOn = 1;
  tcsetattr(gFront.Tty, TCSANOW, &raw);
}

// Both lazily at the first key wait, so that lines printed before it (the
// syntax text, a refusal) stay on the normal screen.
void Start() {
  if (gFront.Started || gFront.Tty < 0) return;
  gFront.Started = true;
  EnterRawMode();
  if (gFront.Use == TerminalUse::FullScreen) {
    gFront.NeedEnter = true;
    gFront.NeedClear = true;
    gFront.CursorShown = -1;
  }
}

// Where the terminal shows the display's cursor, or false when out of view.
bool CursorOnTerminal(int& row, int& column) {
  const VirtualDisplay& display = Screen();
  row = 0;
  for (int r = 1; r <= gFront.Rows && row == 0; ++r)
    if (ViewRow(gFront.View, gFront.Rows, ScreenRows(), r) == display.CursorRow) row = r;
  column = display.CursorColumn - ViewLeftColumn(gFront.View, ScreenRows(), display.CursorRow) + 1;
  return row > 0 && column >= 1 && column <= gFront.Columns;
}

// The shell had the terminal meanwhile: take it back, and draw it all again.
void TakeContinue() {
  gContinued = 0;
  if (!gFront.Started) return;
  EnterRawMode();
  if (gFront.Use == TerminalUse::FullScreen) {
    gFront.NeedEnter = true;
    gFront.NeedClear = true;
    gFront.CursorShown = -1;
  }
}

void PresentFullScreen(std::string& out) {
  if (!gFront.Started) return;
  if (gFront.NeedEnter) {
    // Leaving the alternate screen without having entered it would move the
    // cursor of the normal one; it is undone only once it is sent.
    gRestoreKind = 2;
    out += kEnterFullScreen;
    out += gFront.ModesOn;
    gFront.NeedEnter = false;
  }
  if (gFront.NeedClear) {
    out += kClearAll;
    ResetTerminalModel(gFront.Model, gFront.Rows, gFront.Columns, true);
    gFront.Model.Depth = gFront.Depth;
    gFront.NeedClear = false;
  }
  const VirtualDisplay& display = Screen();
  const ViewFocus focus{display.FocusRow, display.FocusColumn, display.FocusTop,   display.FocusLeft,
                        display.FocusBottom, display.FocusRight, display.FocusOnPage};
  gFront.View = FollowFocus(gFront.View, gFront.Rows, gFront.Columns, ScreenRows(), focus);
  ComposeFullScreenFrame(gFront.View, gFront.Rows, gFront.Columns, gFront.Wanted);
  RenderTerminalFrame(gFront.Model, gFront.Wanted, out);

  int row = 0;
  int column = 0;
  const bool show = !display.CursorHidden && CursorOnTerminal(row, column);
  if (show) {
    out += "\x1b[";
    out += std::to_string(row) + ';' + std::to_string(column) + 'H';
    gFront.Model.CursorRow = row;
    gFront.Model.CursorColumn = column;
    gFront.Model.PendingWrap = false;
  }
  if (gFront.CursorShown != (show ? 1 : 0)) {
    out += show ? kShowCursor : kHideCursor;
    gFront.CursorShown = show ? 1 : 0;
  }
}

void PresentInPlace(std::string& out) {
  ComposeInPlaceFrame(gFront.Rows, gFront.Columns, gFront.Wanted);
  // Where the cursor is and what the colours are we learn nowhere; the
  // drawing is bracketed so that both are as they were afterwards.
  gFront.Model.CursorRow = 0;
  gFront.Model.CursorColumn = 0;
  gFront.Model.PenKnown = false;
  std::string body;
  RenderTerminalFrame(gFront.Model, gFront.Wanted, body);
  if (body.empty()) return;
  gRestoreKind = 3;  // until the frame is out
  out += kSaveCursor;
  out += body;
  out += kRestoreColours;
  out += kRestoreCursor;
  gFront.Model.PenKnown = false;
}

void Present() {
  if (gFront.Tty < 0 || gFront.Gone) return;
  if (gContinued) TakeContinue();
  const int rows = gFront.Rows;
  const int columns = gFront.Columns;
  gResized = 0;
  ReadTerminalSize();
  if (rows != gFront.Rows || columns != gFront.Columns) {
    if (gFront.Use == TerminalUse::FullScreen) {
      gFront.NeedClear = true;
    } else {
      ResetTerminalModel(gFront.Model, gFront.Rows, gFront.Columns, false);
      gFront.Model.Depth = gFront.Depth;
    }
  }
  gFront.Out.clear();
  if (gFront.Use == TerminalUse::FullScreen) PresentFullScreen(gFront.Out);
  else PresentInPlace(gFront.Out);
  // One frame, one write. A stop in the middle of it gave the terminal to
  // the shell: the rest belongs to a screen we have left, and once we are
  // continued the whole screen is drawn again instead.
  const bool cut = gFront.Use == TerminalUse::FullScreen ? !WriteFrame(gFront.Out) : (WriteTty(gFront.Out), false);
  if (cut) {
    if (gContinued) Present();
    return;
  }
  // A frame cut short still owes the terminal its cursor.
  if (gRestoreKind == 3 && !gFront.Gone) gRestoreKind = 1;
}

[[noreturn]] void Hangup(int signal) {
  if (gHangupSignal == 0) {
    gRescueSince = MonotonicSecond();
    gHangupSignal = signal;  // from here on no output waits
  }
  // The terminal first: the user gets it back whatever the save meets, and
  // output it never read is dropped so that the restore gets through.
  DropUnreadOutput();
  RestoreTerminal();
  // The save cannot hang (each place is written by a child given its
  // time); the alarm is there should anything else.
  alarm(kRescueSeconds + 1);
  Text line = RunHangupHandler();
  if (!line.empty()) WriteLastLine(2, line + '\n');
  std::exit(128 + gHangupSignal);
}

void DrainWakePipe() {
  char bytes[64];
  while (gWakePipe[0] >= 0 && read(gWakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

// Signals noted by the handlers, acted on here in the normal flow.
void TakeSignals() {
  DrainWakePipe();
  if (gHangupSignal != 0) Hangup(gHangupSignal);
  if (gContinued) {
    TakeContinue();
    if (gFront.Started) Present();
  }
  if (gResized) Present();
}

// Mouse reports as the program sees them: through the view the user saw
// when making them.
void PlaceMouseReports() {
  for (auto item = gFront.Reader.Inputs.rbegin(); item != gFront.Reader.Inputs.rend() && item->OnTerminal; ++item) {
    item->OnTerminal = false;
    if (item->Event.Kind == InputKind::Mouse)
      item->Event.Mouse = MouseOnScreen(gFront.View, gFront.Rows, gFront.Columns, ScreenRows(), item->Event.Mouse);
  }
}

// One read of the terminal into the reader; false when there was nothing.
bool ReadTerminal(bool keepKeys) {
  std::uint8_t bytes[4096];
  const ssize_t count = read(gFront.Tty, bytes, sizeof bytes);
  if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) Hangup(SIGHUP);  // the terminal is gone
  if (count <= 0) return false;
  TakeRead(gFront.Reader, bytes, static_cast<std::size_t>(count), keepKeys);
  PlaceMouseReports();
  return true;
}

// Waits for input bytes or a signal; false on timeout. What has come by the
// time the wait ends came during it, all of it keys pressed after the wait
// began; each read is taken on its own, as its bounds tell an Esc from a key
// cut in two.
bool WaitForInput(int timeoutMilliseconds) {
  pollfd fds[2] = {{gFront.Tty, POLLIN, 0}, {gWakePipe[0], POLLIN, 0}};
  const int ready = poll(fds, gWakePipe[0] >= 0 ? 2 : 1, timeoutMilliseconds);
  if (ready < 0) {
    if (errno != EINTR) Hangup(SIGHUP);
    TakeSignals();
    return true;
  }
  if (ready == 0) return false;
  if (fds[1].revents != 0) TakeSignals();
  if (fds[0].revents == 0 || !ReadTerminal(true)) return true;
  for (int reads = 1; reads < kMostReadsAtOnce && !ReaderFull(gFront.Reader); ++reads) {
    pollfd more{gFront.Tty, POLLIN, 0};
    if (poll(&more, 1, 0) != 1 || more.revents == 0 || !ReadTerminal(true)) break;
  }
  return true;
}

// How long the rest of a bracketed paste may take: a big one comes in many
// reads, and a slow link spaces them out.
constexpr int kPasteTimeout = 1000;

// How long the bytes waiting may wait for more before they are decided.
int PendingTimeout() {
  switch (WaitingFor(gFront.Reader)) {
    case PendingWait::MouseReport: return std::max(gFront.EscTimeout, kMouseReportTimeout);
    case PendingWait::Paste: return std::max(gFront.EscTimeout, kPasteTimeout);
    default: return gFront.EscTimeout;
  }
}

// Keys typed while the program was busy are not seen, as on the PC. A key
// whose bytes are still arriving goes with them: its tail must not be typed
// as characters. Mouse reports and pastes are kept, and so are the keys of
// the read that ended the last wait that the program has not taken yet.
void DiscardWaitingInput() {
  KeyReader& reader = gFront.Reader;
  for (int reads = 0; reads < kMostDiscardReads && !ReaderFull(reader); ++reads) {
    // The rest of a key typed ahead is waited for; one that came in time
    // is the next wait's.
    const bool typedAhead = !reader.Pending.empty() && !reader.PendingKept;
    pollfd fd{gFront.Tty, POLLIN, 0};
    const int ready = poll(&fd, 1, typedAhead ? PendingTimeout() : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || fd.revents == 0) {
      // Nothing more came: the rest of that key is lost too, but a paste
      // cut short is still what was pasted, and is decided as it stands.
      if (typedAhead && WaitingFor(reader) != PendingWait::Paste) TakePendingAsItStands(reader);
      return;
    }
    ReadTerminal(false);
  }
  // Still sending after all that: what is left starts the next key.
}

InputEvent FrontReadInput() {
  if (gHangupSignal != 0) Hangup(gHangupSignal);
  if (gFront.Tty < 0 || gFront.Gone) Hangup(SIGHUP);
  Start();
  DiscardWaitingInput();
  Present();
  KeyReader& reader = gFront.Reader;
  for (;;) {
    if (gFront.Gone) Hangup(SIGHUP);
    if (!reader.Inputs.empty()) {
      const InputEvent event = reader.Inputs.front().Event;
      reader.Inputs.pop_front();
      return event;
    }
    if (reader.Pending.empty()) {
      WaitForInput(-1);
      continue;
    }
    if (!WaitForInput(PendingTimeout())) {
      TakePendingAsItStands(reader);
      PlaceMouseReports();
    }
  }
}

bool ColourTermSaysTrueColour() {
  const char* colourTerm = std::getenv("COLORTERM");
  return colourTerm != nullptr &&
         (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0);
}

// An xterm-compatible terminal names its mouse reports in terminfo. The
// Linux console has the entry too, but not the SGR form (and its own mouse
// is gpm's).
bool TerminalReportsMouse(int tty) {
  if (tty < 0) return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strncmp(term, "linux", 5) == 0) return false;
  return gFront.Terminfo.Mouse;
}

bool ModeWanted(const PrivateMode& mode) {
  switch (mode.Needs) {
    case ModeNeeds::Nothing: return true;
    case ModeNeeds::XtermLike: return gFront.XtermLike;
    case ModeNeeds::Mouse: return gFront.Mouse;
  }
  return false;
}

void SetEditorModes() {
  gFront.ModesOn.clear();
  std::string off;
  for (const PrivateMode& mode : kEditorModes) {
    if (!ModeWanted(mode)) continue;
    gFront.ModesOn += "\x1b[?" + std::to_string(mode.Number) + 'h';
    off.insert(0, "\x1b[?" + std::to_string(mode.Number) + 'l');
  }
  gModesOffLength = 0;
  if (off.size() > sizeof gModesOff) {
    gFront.ModesOn.clear();  // nothing is set that we could not reset
    return;
  }
  std::memcpy(gModesOff, off.data(), off.size());
  gModesOffLength = static_cast<sig_atomic_t>(off.size());
}

// TERM as a line may show it: printable ASCII, cut at a sane length.
std::string ShownTermName(std::string_view term) {
  std::string shown;
  for (char c : term.substr(0, 64)) shown += c >= 0x20 && c < 0x7F ? c : '?';
  return shown;
}

struct ColourFinding {
  int Colours = 0;
  bool MayHaveColour = false;  // a terminal whose TERM is not known to lack colour
  std::string Said;            // what was found, for the line that says why we refuse
};

// The colours the terminal shows, from terminfo or else from TERM's name.
ColourFinding FindColours() {
  ColourFinding found;
  if (gFront.Tty < 0) {
    found.Said = "no terminal (/dev/tty cannot be opened)";
    return found;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    found.Said = "TERM is not set";
    return found;
  }
  const int terminfo = gFront.Terminfo.Colours;
  found.Said = "TERM=" + ShownTermName(term) + ": " +
               (terminfo >= 0 ? "terminfo entry with " + std::to_string(terminfo) + " colours" : "no terminfo entry");
  if (TerminalNameLacksColour(term)) {
    found.Said += ", no colour by name";
    return found;
  }
  found.MayHaveColour = true;
  found.Colours = terminfo >= 0 ? terminfo : ColoursOfTerminalName(term);
  if (terminfo < 0 && found.Colours == 0) found.Said += ", no colour terminal by name";
  return found;
}

DisplayCode FrontDetect() {
  const ColourFinding found = FindColours();
  // A terminal too new for any table still says what it shows.
  if (found.Colours >= 8 || (found.MayHaveColour && gFront.Depth == ColourDepth::TrueColour))
    return DisplayCode::VgaColour;
  gFront.Refusal = found.Said;
  return DisplayCode::Monochrome;
}

void FrontCleared() {
  if (gFront.Use == TerminalUse::FullScreen) {
    gFront.NeedClear = true;
    // Not up yet: the normal screen is cleared only if lines come to it
    // (the syntax text), not under an alternate screen that hides it anyway.
    if (!gFront.Started) gFront.ClearBeforeLines = true;
    return;
  }
  // The viewer clears only when the program asks; then what the terminal
  // shows is known to be blank, and what comes next is drawn over it.
  if (gFront.Tty < 0) return;
  ReadTerminalSize();
  gRestoreKind = gRestoreKind == 2 ? 2 : 1;
  WriteTty(kClearAll);
  ResetTerminalModel(gFront.Model, gFront.Rows, gFront.Columns, true);
  gFront.Model.Depth = gFront.Depth;
}

void FrontBell() { WriteTty("\a"); }

void FrontWriteStdout(const char* bytes, std::size_t count) {
  // The viewer's drawing comes before its lines, as it did on the screen.
  if (gFront.Use == TerminalUse::InPlace) Present();
  if (gFront.ClearBeforeLines) {
    gFront.ClearBeforeLines = false;
    WriteTty(kClearAll);
  }
  // Written into the alternate screen they would be gone at exit.
  if (gRestoreKind == 2 && isatty(1)) {
    gFront.HeldLines.append(bytes, count);
    return;
  }
  WriteLines(1, bytes, count);
}

void FrontPresent() { Present(); }

bool FrontWriteStream(OutputStream stream, const char* bytes, std::size_t count) {
  // Written into the alternate screen it would be gone at exit.
  if (stream == OutputStream::Stderr && gRestoreKind == 2 && isatty(2)) {
    gFront.HeldErrors.append(bytes, count);
    return true;
  }
  return WriteWithin(stream == OutputStream::Stdout ? 1 : 2, bytes, count, kStallMilliseconds);
}

bool FrontStdoutIsTerminal() { return isatty(1) == 1; }

[[noreturn]] void FrontEnd(int code) {
  // The program's own refusal line is on stdout; this says what we found.
  // The name is the caller's argv[0], any bytes at all: shown, not obeyed.
  if (code != 0 && !gFront.Refusal.empty()) {
    const std::string line = EscapeControls(program_invocation_short_name) + ": " + gFront.Refusal + "\n";
    WriteWithin(2, line.data(), line.size(), kStallMilliseconds);
  }
  if (gFront.Use == TerminalUse::FullScreen) {
    // A terminal without an alternate screen (the Linux console, screen with
    // altscreen off) keeps the editor's picture: it is cleared first, so the
    // banner starts at the top of an empty screen there. Where the alternate
    // screen is real, the clear only touches that and is gone with it.
    if (gRestoreKind == 2) WriteTty(kClearAll);
    RestoreTerminal();
    // The alternate screen is gone with the screen's last content: put the
    // text of it (the banner) on the normal screen as plain lines.
    const std::string lines = PlainScreenLines();
    WriteTty(lines);
    if (!gFront.HeldErrors.empty()) WriteLines(2, gFront.HeldErrors.data(), gFront.HeldErrors.size());
  } else {
    Present();
    RestoreTerminal();
    // A drawing the terminal never took is a failure the script must see.
    if (gFront.Gone) code = 1;
  }
  std::exit(code);
}

}  // namespace

void InstallTerminalFront(TerminalUse use, const TerminalWaits& waits) {
  gFront = Front{};
  gFront.Use = use;
  gFront.EscTimeout = std::max(waits.LoneEsc, 0);
  gFront.StallTimeout = std::max(waits.Stall, 0);
  // Non-blocking, so that no write to a terminal that stopped reading can
  // hold us (or a signal handler) for good; reads wait in poll().
  gFront.Tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (gFront.Tty >= 0) {
    if (tcgetattr(gFront.Tty, &gSavedModes) == 0) gHaveSavedModes = 1;
    ReadTerminalSize();
    gFront.Terminfo = ReadTerminfo(gFront.Tty);
  }
  gSignalTty = gFront.Tty;
  if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gWakePipe[0] = -1;
    gWakePipe[1] = -1;
  }

  const bool trueColour = ColourTermSaysTrueColour();
  const int colours = FindColours().Colours;
  const char* term = std::getenv("TERM");
  gFront.XtermLike = term != nullptr && TerminalNameIsXtermLike(term);
  gFront.Depth = trueColour ? ColourDepth::TrueColour
                 : colours >= 256 ? ColourDepth::Indexed256
                                  : ColourDepth::Sixteen;

  gFront.Mouse = use == TerminalUse::FullScreen && TerminalReportsMouse(gFront.Tty);
  SetEditorModes();

  InstallBackEnd(ConsoleBackEnd{FrontDetect, FrontReadInput, FrontPresent, FrontCleared, FrontBell,
                                FrontWriteStdout, FrontEnd, FrontWriteStream, FrontStdoutIsTerminal});
  ResetTerminalModel(gFront.Model, gFront.Rows, gFront.Columns, false);
  gFront.Model.Depth = gFront.Depth;
  gFront.Model.ErasesInBackground = gFront.Terminfo.ErasesInBackground;
  InstallSignalHandlers(use);
  // Returning from main, or an exit() from anywhere, restores it too.
  static const bool restoreAtExit = std::atexit(RestoreTerminal) == 0;
  (void)restoreAtExit;
}

void TakeTerminalSize(int reportedRows, int reportedColumns, int& rows, int& columns) {
  if (reportedRows <= 0 || reportedColumns <= 0) return;
  rows = std::min(reportedRows, kLargestTerminalSide);
  columns = std::min(reportedColumns, kLargestTerminalSide);
}

bool WriteWithin(int fd, const char* bytes, std::size_t count, int stallMilliseconds) {
  return WriteUnlessStopped(fd, bytes, count, stallMilliseconds, -1) == Written::All;
}
