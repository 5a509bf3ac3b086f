/*
 * Runs a program on a pseudo-terminal and keeps, through libvterm, the screen a user would see.
 * Nothing reads the pty in the background: Pump reads the master and hands the bytes to Feed,
 * which records them and drives the emulator, whose callbacks update the session's fields. The
 * waits call Pump until a condition holds or a deadline passes, and the screen and cursor getters
 * call it once before they look. closed_ says that no more output will be read, exited_ that there
 * is no child left to reap; either can come first.
 */
#include "pty/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Scrolled-off lines kept: the last this many at least.
constexpr std::size_t kScrollbackLines = 5000;

// Never negative, because poll takes a negative timeout as waiting for ever. Less than a whole
// millisecond counts as none left.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Two, three or four bytes hold six bits in each byte after the first: U+2190 becomes E2 86 90.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The environment of the child: ours, with the terminal's variables set as
// the test asks. LINES and COLUMNS would override the pty's size.
std::vector<std::string> ChildEnvironment(const PtySession::Options& options) {
  std::vector<std::string> removed = {"TERM", "COLORTERM", "LINES", "COLUMNS"};
  std::vector<std::string> added;
  if (!options.Term.empty()) added.push_back("TERM=" + options.Term);
  if (!options.ColorTerm.empty()) added.push_back("COLORTERM=" + options.ColorTerm);
  for (const std::string& entry : options.Env) {
    const std::size_t equals = entry.find('=');
    // A name already in our environment is dropped first, so the child sees one value and not two.
    // An entry without "=" has its whole text taken as the name and is only removed.
    removed.push_back(entry.substr(0, equals));
    if (equals != std::string::npos) added.push_back(entry);
  }
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    bool keep = true;
    for (const std::string& gone : removed) keep = keep && gone != name;
    if (keep) environment.push_back(entry);
  }
  environment.insert(environment.end(), added.begin(), added.end());
  return environment;
}

// The result points into the strings, so they must outlive it and not be changed meanwhile. The
// null at the end is what execve stops at.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The colour is taken by value because the conversion rewrites it in place; the caller's copy
// keeps its palette index.
std::uint32_t Rgb(const VTermScreen* screen, VTermColor colour) {
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return (std::uint32_t{colour.rgb.red} << 16) | (std::uint32_t{colour.rgb.green} << 8) |
         colour.rgb.blue;
}

}  // namespace

// libvterm's callbacks, with access to the session they report to.
struct PtySessionCallbacks {
  static int Damage(VTermRect, void*) { return 1; }

  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) session->altScreen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_MOUSE) session->mouseTracking_ = value->number;
    return 1;
  }

  static int Bell(void* user) {
    ++static_cast<PtySession*>(user)->bells_;
    return 1;
  }

  static int PushLine(int columns, const VTermScreenCell* cells, void* user) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      if (cells[column].chars[0] == 0) {
        if (column == 0 || cells[column - 1].width != 2) line += ' ';
        continue;
      }
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cells[column].chars[i] != 0; ++i)
        AppendUtf8(cells[column].chars[i], line);
    }
    std::vector<std::string>& scrollback = static_cast<PtySession*>(user)->scrollback_;
    // Trimmed only at 10000 lines, down to the newest 5000, so the costly erase at the front comes
    // once in 5000 lines and not with each one.
    if (scrollback.size() >= 2 * kScrollbackLines)
      scrollback.erase(scrollback.begin(), scrollback.end() - kScrollbackLines);
    scrollback.push_back(TrimRight(line));
    return 1;
  }

  // The terminal's answers to the program's queries (cursor position,
  // device attributes) go back to the program.
  static void Output(const char* bytes, std::size_t count, void* user) {
    const int master = static_cast<PtySession*>(user)->master_;
    while (count > 0 && master >= 0) {
      const ssize_t written = write(master, bytes, count);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      bytes += written;
      count -= static_cast<std::size_t>(written);
    }
  }
};

namespace {
// libvterm keeps the pointer to this table and does not copy it, so it has to live as long as any
// session.
const VTermScreenCallbacks kScreenCallbacks = {
    &PtySessionCallbacks::Damage,   // damage
    nullptr,                        // moverect
    nullptr,                        // movecursor
    &PtySessionCallbacks::TermProp, // settermprop
    &PtySessionCallbacks::Bell,     // bell
    nullptr,                        // resize
    &PtySessionCallbacks::PushLine, // sb_pushline
    nullptr,                        // sb_popline
};
}  // namespace

PtySession::PtySession(const std::string& binary, const std::vector<std::string>& args,
                       const Options& options)
    : rows_(options.Rows), columns_(options.Columns) {
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, options.AltScreen ? 1 : 0);
  // Comes after the callbacks are set, so that the state the reset establishes, such as a visible
  // cursor, is reported to the session too.
  vterm_screen_reset(screen_, 1);
  vterm_output_set_callback(vterm_, &PtySessionCallbacks::Output, this);
  if (!options.Preamble.empty())
    vterm_input_write(vterm_, options.Preamble.data(), options.Preamble.size());

  // Everything the child needs is built before the fork: after it, only
  // async-signal-safe calls.
  std::vector<std::string> argvStrings = {binary};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<std::string> envStrings = ChildEnvironment(options);
  std::vector<char*> argv = Pointers(argvStrings);
  std::vector<char*> envp = Pointers(envStrings);
  const char* workDir = options.WorkDir.empty() ? nullptr : options.WorkDir.c_str();

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // The size goes in with the fork, so the program finds it right from its first look and needs no
  // resize signal.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    // Blocked and ignored signals survive an exec. Without this the program would inherit whatever
    // the test runner had set, and might not react to a hangup or a resize.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    // The calls for SIGKILL and SIGSTOP fail, which does no harm: those two always have their
    // default action.
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &fallback, nullptr);
    // 126 tells a missing directory from a program that could not be started, which gives 127.
    if (workDir != nullptr && chdir(workDir) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid_ < 0) {
    // With no child and no terminal, both flags are set so that the waits return at once and the
    // destructor has nothing to kill.
    exited_ = true;
    closed_ = true;
    master_ = -1;
    return;
  }
  // Pump reads until nothing is left and Type writes until the pty is full; on a blocking
  // descriptor either could hang the test.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // A program started by a later session must not hold this master open, or closing it here would
  // not hang up the terminal.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  if (pid_ > 0 && !exited_) {
    // forkpty makes the child the leader of its own group, so the negative pid also reaches what
    // it started in that group. The second kill covers a child that has not become leader yet.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    // The blocking wait leaves no zombie behind; after SIGKILL it is short.
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

// The one way in for the program's output, so the raw record and the screen stay in step. The
// preamble goes straight to the emulator and is not in the record.
void PtySession::Feed(const char* bytes, std::size_t count) {
  raw_.append(bytes, count);
  vterm_input_write(vterm_, bytes, count);
}

// Waits up to waitMs for output and takes in what is there. False means the terminal is closed,
// not that nothing came: a timeout, an interrupted poll and a pause all give true.
bool PtySession::Pump(int waitMs) {
  if (closed_) return false;
  if (paused_) {
    // Sleeps without reading, so unread output piles up in the pty until the program's writes no
    // longer go through.
    poll(nullptr, 0, waitMs);
    return true;
  }
  pollfd ready{master_, POLLIN, 0};
  const int polled = poll(&ready, 1, waitMs);
  if (polled < 0 && errno != EINTR) {
    closed_ = true;
    return false;
  }
  if (polled <= 0) return true;
  char buffer[4096];
  // Bounded, so that a program that never stops writing cannot keep a wait
  // from looking at its clock.
  for (int reads = 0; reads < 16; ++reads) {
    // At most 16 reads of 4096 bytes, 64 KiB, in one call; what remains waits for the next.
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      Feed(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return true;
    // EIO (or 0): every slave end is closed.
    closed_ = true;
    return false;
  }
  return true;
}

// True once the child has ended. The status can be collected only once, so it is kept in exitCode_
// and later calls return early. A child ended by a signal gives 128 plus its number, as in a
// shell: SIGHUP, 1, gives 129.
bool PtySession::Reap(bool block) {
  if (exited_) return true;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  exited_ = true;
  if (got < 0) {
    exitCode_ = -1;
  } else if (WIFEXITED(status)) {
    exitCode_ = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    exitCode_ = 128 + WTERMSIG(status);
  }
  return true;
}

// Writes all the bytes, however many writes that takes, but gives up quietly after five seconds or
// once the terminal is closed.
void PtySession::Type(const std::string& bytes) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  std::size_t at = 0;
  while (at < bytes.size() && master_ >= 0) {
    const ssize_t written = write(master_, bytes.data() + at, bytes.size() - at);
    if (written > 0) {
      at += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return;
    // The program is not reading; its output must not fill up meanwhile.
    if (MillisecondsLeft(deadline) == 0) return;
    if (!Pump(0)) return;
    pollfd writable{master_, POLLOUT, 0};
    // Waits 10 ms at most, so that the loop soon gets back to draining the output.
    poll(&writable, 1, 10);
  }
}

// The condition is tested again after each batch of output, so it should be cheap and may itself
// call the getters.
bool PtySession::WaitFor(const std::function<bool()>& ready, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  Pump(0);
  while (!ready()) {
    const int left = MillisecondsLeft(deadline);
    // One last look: the final batch may have brought what was awaited just as the time ran out or
    // the terminal closed.
    if (left == 0 || !Pump(left)) return ready();
  }
  return true;
}

bool PtySession::WaitForText(int row, int column, const std::string& utf8, int timeoutMs) {
  return WaitFor([&] { return RowTextFrom(row, column).starts_with(utf8); }, timeoutMs);
}

// True after quietMs without a new byte, or when the terminal closes; false when the timeout comes
// first. With 100 ms of quiet asked and 40 ms left it waits those 40 and returns false.
bool PtySession::WaitQuiet(int quietMs, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const std::size_t before = raw_.size();
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    const Clock::time_point start = Clock::now();
    if (!Pump(std::min(quietMs, left))) return true;
    // The clock is checked as well, because an interrupted poll returns early without output and
    // would pass for quiet.
    if (raw_.size() == before && Clock::now() - start >= std::chrono::milliseconds(quietMs))
      return true;
  }
}

std::string PtySession::CellsText(int row, int firstColumn, int lastColumn) {
  Pump(0);
  std::string text;
  if (row < 1 || row > rows_) return text;
  bool afterWide = false;
  // Rows and columns count from 1 here and from 0 in libvterm. Columns beyond the edges are
  // clipped, while a row off the screen gives an empty text.
  for (int column = std::max(firstColumn, 1); column <= std::min(lastColumn, columns_); ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    if (cell.chars[0] == 0) {
      if (!afterWide) text += ' ';
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        AppendUtf8(cell.chars[i], text);
    }
    afterWide = cell.width == 2;
  }
  return text;
}

std::string PtySession::RowText(int row) { return CellsText(row, 1, columns_); }

std::string PtySession::RowTextFrom(int row, int column) { return CellsText(row, column, columns_); }

std::string PtySession::TrimmedRowText(int row) { return TrimRight(RowText(row)); }

std::string PtySession::ScreenText() {
  std::string text;
  // Every row pumps again, so output that arrives during the loop can show in the lower rows only.
  for (int row = 1; row <= rows_; ++row) text += TrimmedRowText(row) + "\n";
  return text;
}

PtyCell PtySession::CellAt(int row, int column) {
  Pump(0);
  PtyCell shown{U' ', 0, 0, false};
  // A position off the screen gives a blank cell, not an error.
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return shown;
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  shown.Character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  shown.Foreground = Rgb(screen_, cell.fg);
  shown.Background = Rgb(screen_, cell.bg);
  shown.Blink = cell.attrs.blink != 0;
  // Still the colour as the program set it, since Rgb converted a copy. A 24-bit colour has no
  // index and gives -1.
  shown.ForegroundIndex = VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -1;
  shown.BackgroundIndex = VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -1;
  shown.DefaultForeground = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  shown.DefaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  shown.Bold = cell.attrs.bold != 0;
  shown.Reverse = cell.attrs.reverse != 0;
  return shown;
}

int PtySession::CursorRow() {
  Pump(0);
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtySession::CursorColumn() {
  Pump(0);
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

bool PtySession::CursorVisible() {
  Pump(0);
  return cursorVisible_;
}

int PtySession::MouseTracking() {
  Pump(0);
  return mouseTracking_;
}

bool PtySession::AltScreen() {
  Pump(0);
  return altScreen_;
}

void PtySession::Resize(int rows, int columns) {
  // What was written for the old size is drawn at the old size first.
  Pump(0);
  rows_ = rows;
  columns_ = columns;
  // The emulator changes before the pty does, because the ioctl makes the kernel send SIGWINCH and
  // the new frame must find a grid of the new size. Setting the size it already has sends no
  // signal.
  vterm_set_size(vterm_, rows, columns);
  if (master_ < 0) return;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::Signal(int sig) {
  // Once reaped, the pid may belong to another process, so it is not signalled any more.
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

void PtySession::CloseTerminal() {
  // Takes in the last output, which would be lost with the descriptor. Closing the master then
  // hangs up the terminal, and the program gets SIGHUP if it leads the session.
  Pump(0);
  if (master_ >= 0) close(master_);
  master_ = -1;
  closed_ = true;
}

// Gives the exit code, or -1 if the child is still running at the timeout. It may be called again:
// a short wait can serve as a pause that keeps output flowing.
int PtySession::WaitExit(int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!Reap(false)) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return -1;
    // Short slices: the child may end without closing the pty (a grandchild
    // keeps it), and output must keep flowing so it never blocks writing.
    if (!Pump(std::min(left, 10))) {
      // A closed terminal makes Pump return at once, so this sleep keeps the loop from spinning
      // until the child ends.
      pollfd none{-1, 0, 0};
      poll(&none, 0, std::min(left, 10));
    }
  }
  // What it wrote before it ended is still in the pty; a grandchild that
  // keeps it open may add more for a short while.
  while (Pump(0) && MillisecondsLeft(deadline) > 0) {
    // Draining stops after 20 ms without a new byte or at the deadline, whichever is first.
    const std::size_t before = raw_.size();
    Pump(20);
    if (raw_.size() == before) break;
  }
  return exitCode_;
}

const std::string& PtySession::RawOutput() {
  Pump(0);
  return raw_;
}

// On Linux the master reports the modes the program set on its side. After the terminal is closed
// they are all zero, so Cooked is then false.
termios PtySession::Termios() {
  termios modes{};
  if (master_ >= 0) tcgetattr(master_, &modes);
  return modes;
}

bool PtySession::Stopped() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The line reads "pid (name) state ...", and the name may itself hold spaces and brackets. The
  // last ")" ends it, and the state letter stands two characters on: in "7 (a) b) T 1" that finds
  // the T.
  const std::size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
}

bool PtySession::Cooked() {
  const termios modes = Termios();
  // Both line editing and echo must be on; a program that restored only one of them does not pass.
  return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}
