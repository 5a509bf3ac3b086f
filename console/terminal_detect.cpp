// What the terminal is: its size, the colours it shows, and the modes the
// editor may set on it, from terminfo, COLORTERM and TERM's name.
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

// No real terminal is larger; a bigger report would only cost memory.
constexpr int kLargestTerminalSide = 1000;

}  // namespace

void ReadTerminalSize() {
  winsize size{};
  if (gFront.Tty >= 0 && ioctl(gFront.Tty, TIOCGWINSZ, &size) == 0)
    TakeTerminalSize(size.ws_row, size.ws_col, gFront.Rows, gFront.Columns);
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

namespace {

bool ModeWanted(const PrivateMode& mode) {
  switch (mode.Needs) {
    case ModeNeeds::Nothing: return true;
    case ModeNeeds::XtermLike: return gFront.XtermLike;
    case ModeNeeds::Mouse: return gFront.Mouse;
  }
  return false;
}

}  // namespace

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

namespace {

// TERM as a line may show it: printable ASCII, cut at a sane length.
std::string ShownTermName(std::string_view term) {
  std::string shown;
  for (char c : term.substr(0, 64)) shown += c >= 0x20 && c < 0x7F ? c : '?';
  return shown;
}

}  // namespace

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

void TakeTerminalSize(int reportedRows, int reportedColumns, int& rows, int& columns) {
  if (reportedRows <= 0 || reportedColumns <= 0) return;
  rows = std::min(reportedRows, kLargestTerminalSide);
  columns = std::min(reportedColumns, kLargestTerminalSide);
}
