// Writes to the terminal and to stdout and stderr that a terminal which
// takes nothing, or a stop in the middle, cannot hold for long.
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

}  // namespace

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

namespace {

// Whether the descriptor is our terminal, which may have stopped reading.
bool IsOurTerminal(int fd) {
  struct stat ours {};
  struct stat theirs {};
  return gFront.Tty >= 0 && fstat(gFront.Tty, &ours) == 0 && fstat(fd, &theirs) == 0 &&
         S_ISCHR(theirs.st_mode) && theirs.st_rdev == ours.st_rdev;
}

}  // namespace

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

void FrontBell() { WriteTty("\a"); }

bool FrontWriteStream(OutputStream stream, const char* bytes, std::size_t count) {
  // Written into the alternate screen it would be gone at exit.
  if (stream == OutputStream::Stderr && gRestoreKind == 2 && isatty(2)) {
    gFront.HeldErrors.append(bytes, count);
    return true;
  }
  return WriteWithin(stream == OutputStream::Stdout ? 1 : 2, bytes, count, kStallMilliseconds);
}

bool FrontStdoutIsTerminal() { return isatty(1) == 1; }

bool WriteWithin(int fd, const char* bytes, std::size_t count, int stallMilliseconds) {
  return WriteUnlessStopped(fd, bytes, count, stallMilliseconds, -1) == Written::All;
}
