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

#include "console/terminal_state.h"

namespace {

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

  const bool trueColour = ColourTermSaysTrueColour();
  const int colours = FindColours().Colours;
  const char* term = std::getenv("TERM");
  gFront.XtermLike = term != nullptr && TerminalNameIsXtermLike(term);
  gFront.Depth = trueColour ? ColourDepth::TrueColour
                 : colours >= 256 ? ColourDepth::Indexed256
                                  : ColourDepth::Sixteen;

  gFront.Mouse = use == TerminalUse::FullScreen && TerminalReportsMouse(gFront.Tty);
  gFront.Titles = use == TerminalUse::FullScreen && gFront.Tty >= 0 &&
                  (gFront.XtermLike || gFront.Terminfo.StatusLine);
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
