// The keyboard: the terminal in raw mode, read into the key reader, with
// the signals noted meanwhile taken between reads.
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

// Keys typed ahead that ReadKey throws away at most, in reads: a terminal
// that never stops sending cannot hold it.
constexpr int kMostDiscardReads = 1024;
// Reads taken at once when a wait ends, at most.
constexpr int kMostReadsAtOnce = 64;
// How long the rest of a mouse report is waited for once its start came.
// No key starts ESC [ <, so the wait costs no key anything, and a report
// that a slow line cuts in two is still not typed as characters.
constexpr int kMouseReportTimeout = 1000;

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

}  // namespace

InputEvent FrontReadInput() {
  if (gHangupSignal != 0) Hangup(gHangupSignal);
  if (gFront.Tty < 0 || gFront.Gone) Hangup(SIGHUP);
  Start();
  DiscardWaitingInput();
  Present();
  FinishSignalHandlers();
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
