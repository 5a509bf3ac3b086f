// Frames: the virtual display mirrored on the terminal with the least
// output, one write a frame, through the view when the terminal is small.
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

// Where the terminal shows the display's cursor, or false when out of view.
bool CursorOnTerminal(int& row, int& column) {
  const VirtualDisplay& display = Screen();
  row = 0;
  for (int r = 1; r <= gFront.Rows && row == 0; ++r)
    if (ViewRow(gFront.View, gFront.Rows, ScreenRows(), r) == display.CursorRow) row = r;
  column = display.CursorColumn - ViewLeftColumn(gFront.View, ScreenRows(), display.CursorRow) + 1;
  return row > 0 && column >= 1 && column <= gFront.Columns;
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

}  // namespace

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

void FrontPresent() { Present(); }
