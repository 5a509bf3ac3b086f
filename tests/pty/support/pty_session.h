// A real program in a pseudo-terminal, watched through libvterm: the test
// types what a terminal would send and reads the screen a user would see.
// Every wait has a timeout; nothing here can hang a test.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

// One cell as the terminal shows it. Colours are 0xRRGGBB as libvterm
// resolves them (its own palette for the indexed colours).
struct PtyCell {
  char32_t Character;        // U' ' for a cell nothing was written to
  std::uint32_t Foreground;
  std::uint32_t Background;
  bool Blink;
  int ForegroundIndex = -1;  // the palette index when set by index, else -1
  int BackgroundIndex = -1;
  bool DefaultForeground = false;  // the terminal's own colour (SGR 39)
  bool DefaultBackground = false;  // the terminal's own colour (SGR 49)
  bool Bold = false;
  bool Reverse = false;
};

class PtySession {
 public:
  struct Options {
    int Rows = 25;
    int Columns = 80;
    std::string Term = "xterm-256color";  // empty: TERM unset
    std::string ColorTerm;                // empty: COLORTERM unset
    std::string WorkDir;                  // empty: the test's own
    // "NAME=value" sets a variable in the child, a bare "NAME" removes it.
    std::vector<std::string> Env;
    // Bytes the terminal shows before the program starts: earlier screen
    // content, the cursor position.
    std::string Preamble;
    // False: a terminal without an alternate screen (the Linux console,
    // screen with altscreen off), on which ESC [ ? 1049 h changes nothing.
    bool AltScreen = true;
  };

  PtySession(const std::string& binary, const std::vector<std::string>& args, const Options& options);
  // Kills the child (and its process group) if still running.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // What the terminal sends, as the keyboard would.
  void Type(const std::string& bytes);
  // Pumps output into the terminal until ready() holds. False on timeout, or
  // at once when the program can write nothing more.
  bool WaitFor(const std::function<bool()>& ready, int timeoutMs = 5000);
  // Until the row shows utf8 starting at the column.
  bool WaitForText(int row, int column, const std::string& utf8, int timeoutMs = 5000);
  // Until no output came for quietMs (or the program can write no more).
  bool WaitQuiet(int quietMs = 100, int timeoutMs = 5000);

  // Rows and columns count from 1.
  std::string RowText(int row);                 // UTF-8, every column
  std::string RowTextFrom(int row, int column);  // UTF-8, from the column to the end
  std::string TrimmedRowText(int row);          // without trailing blanks
  std::string ScreenText();                     // trimmed rows, one per line, for messages
  PtyCell CellAt(int row, int column);
  int CursorRow();
  int CursorColumn();
  bool CursorVisible();
  bool AltScreen();
  // The mouse reports asked for: 0 none, 1 clicks (?1000), 2 with drags
  // (?1002), 3 all motion (?1003).
  int MouseTracking();
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // Lines scrolled off the top of the normal screen, oldest first, trimmed
  // (the last 5000 at least).
  const std::vector<std::string>& Scrollback() const { return scrollback_; }
  int Bells() const { return bells_; }

  // Sets the pty's size; the kernel sends the program SIGWINCH.
  void Resize(int rows, int columns);
  void Signal(int sig);
  // Closes the terminal's side, as closing a terminal window does: the
  // kernel hangs up the program's terminal.
  void CloseTerminal();
  // While paused the terminal reads nothing the program writes, as a
  // terminal that stopped reading; waits only pass the time.
  void PauseOutput(bool paused) { paused_ = paused; }
  // The exit code, 128 + the signal if one killed it, -1 on timeout. Keeps
  // pumping output meanwhile and drains it at the end.
  int WaitExit(int timeoutMs = 5000);
  bool Exited() const { return exited_; }
  pid_t Pid() const { return pid_; }

  // Every byte the program wrote to the terminal.
  const std::string& RawOutput();
  // The pty's line discipline as the program left it.
  termios Termios();
  // Whether it is back to canonical input with echo.
  bool Cooked();
  // Whether the process is stopped (by SIGTSTP or its own SIGSTOP); a
  // SIGCONT sent before the stop takes hold would be lost to it.
  bool Stopped() const;

 private:
  // Reads what the program wrote within waitMs into the terminal; false
  // once it can write nothing more.
  bool Pump(int waitMs);
  void Feed(const char* bytes, std::size_t count);
  bool Reap(bool block);
  std::string CellsText(int row, int firstColumn, int lastColumn);

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool closed_ = false;  // every slave end is closed: no more output
  bool paused_ = false;  // nothing is read from the program
  int exitCode_ = -1;
  int rows_ = 0;
  int columns_ = 0;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int mouseTracking_ = 0;
  int bells_ = 0;
  std::string raw_;
  std::vector<std::string> scrollback_;

  friend struct PtySessionCallbacks;
};
