// Signals, raw mode and the restore: whatever way the program ends, or
// stops, the terminal is left as we found it.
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

#include "console/terminal_state.h"

namespace {

// How long the whole restore waits for a terminal that takes nothing, in polls.
constexpr int kRestorePolls = 40;
constexpr int kRestorePollMilliseconds = 50;
// A rescue is given this long (each of its places has 2 s); an ending
// signal after that ends us hard.
constexpr int kRescueSeconds = 10;
// Cancels whatever escape sequence a cut-short write left open.
constexpr char kCancelSequence = '\x18';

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

// The signals from outside: the ending ones, the real-time ones, a resize,
// a stop and a continue.
sigset_t OutsideSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  sigaddset(&set, SIGWINCH);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  return set;
}

void HandleOutsideSignals(TerminalUse use) {
  // Their handlers wake the key wait through it; made with them.
  if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gWakePipe[0] = -1;
    gWakePipe[1] = -1;
  }
  // The editor must save its page first, which only the normal flow can do.
  // Ctrl+C and Ctrl+\ are keys in raw mode; these come from outside.
  const auto ending = use == TerminalUse::FullScreen ? OnEndingSignal : OnFatalSignal;
  for (int signal : kEndingSignals) Handle(signal, ending);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Handle(signal, ending);
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
}

// The full screen's handlers for the signals from outside wait for its
// first frame: until Start() the terminal is as we found it, and their
// default actions (end, stop, ignore a resize the first frame reads anyway)
// leave it so. Start() holds them back (Blocked) while it takes the terminal
// and the frame goes out; then they are installed and let through, and one
// that came meanwhile is taken as always.
bool gOutsideHandlersWait = false;
bool gOutsideSignalsBlocked = false;

}  // namespace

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
  gOutsideHandlersWait = use == TerminalUse::FullScreen;
  if (!gOutsideHandlersWait) HandleOutsideSignals(use);
}

void FinishSignalHandlers() {
  if (!gOutsideHandlersWait) return;
  gOutsideHandlersWait = false;
  HandleOutsideSignals(gFront.Use);
  if (gOutsideSignalsBlocked) {
    gOutsideSignalsBlocked = false;
    const sigset_t outside = OutsideSignals();
    sigprocmask(SIG_UNBLOCK, &outside, nullptr);
  }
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

namespace {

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

}  // namespace

// Both lazily at the first key wait, so that lines printed before it (the
// syntax text, a refusal) stay on the normal screen.
void Start() {
  if (gFront.Started || gFront.Tty < 0) return;
  gFront.Started = true;
  if (gOutsideHandlersWait && !gOutsideSignalsBlocked) {
    const sigset_t outside = OutsideSignals();
    gOutsideSignalsBlocked = sigprocmask(SIG_BLOCK, &outside, nullptr) == 0;
  }
  EnterRawMode();
  if (gFront.Use == TerminalUse::FullScreen) {
    gFront.NeedEnter = true;
    gFront.NeedClear = true;
    gFront.CursorShown = -1;
  }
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
