// The viewer's whole run, from exec to exit, drawing a full 80 x 50 block in a
// pseudo-terminal, against `cat` of a file that holds the same screen as
// UTF-8 with the fewest SGR colour changes. Target: within 1.5x of cat.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/terminal_output.h"
#include "mixed_picture.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kRows = 50;

std::string BlockFileBytes(const std::vector<Cell>& cells) {
  std::string bytes{static_cast<char>(kRows), static_cast<char>(kColumns)};
  for (Cell cell : cells) {
    bytes += static_cast<char>(cell & 0xFF);
    bytes += static_cast<char>(cell >> 8);
  }
  return bytes;
}

// The screen as a file for cat: clear, then each row with an SGR only where
// the colour changes, and only for the half that changes.
std::string ScreenStream(const std::vector<Cell>& cells, ColourDepth colours) {
  std::string out = "\x1b[H\x1b[2J";
  int foreground = -1;
  int background = -1;
  for (int row = 0; row < kRows; ++row) {
    if (row > 0) out += "\r\n";
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = cells[row * kColumns + column];
      const int fg = CellAttribute(cell) & 15;
      const int bg = CellAttribute(cell) >> 4 & 7;
      if (fg != foreground || bg != background) {
        out += "\x1b[";
        if (fg != foreground) AppendColourParameters(colours, fg, false, out);
        if (fg != foreground && bg != background) out += ';';
        if (bg != background) AppendColourParameters(colours, bg, true, out);
        out += 'm';
        foreground = fg;
        background = bg;
      }
      AppendUtf8(Cp437ToUnicode(CellCharacter(cell)), out);
    }
  }
  out += "\x1b[m";
  return out;
}

struct Files {
  std::string Directory;
  std::string Block;
  std::string Sixteen;
  std::string TrueColour;
};

const Files& BenchFiles() {
  static const ScratchDir directory;  // taken away, files and all, when the benchmarks end
  static const Files files = [] {
    Files made;
    made.Directory = directory.Path();
    made.Block = made.Directory + "/FULL.BIN";
    made.Sixteen = made.Directory + "/screen16.txt";
    made.TrueColour = made.Directory + "/screen24.txt";
    const std::vector<Cell> cells = MixedPicture(kColumns * kRows, 0x7F);
    std::ofstream(made.Block, std::ios::binary) << BlockFileBytes(cells);
    std::ofstream(made.Sixteen, std::ios::binary) << ScreenStream(cells, ColourDepth::Sixteen);
    std::ofstream(made.TrueColour, std::ios::binary) << ScreenStream(cells, ColourDepth::TrueColour);
    return made;
  }();
  return files;
}

struct Run {
  double Seconds = 0;
  std::size_t Bytes = 0;
  int Status = -1;
};

// Starts the program on the slave side of a fresh 80 x 50 pty, as its
// controlling terminal, drains the master until the program is gone and
// answers a cursor-position query should one come.
Run RunInPty(const std::string& directory, const std::vector<std::string>& args, ColourDepth colours) {
  Run run;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  const std::string slaveName = ptsname(master);
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  ioctl(master, TIOCSWINSZ, &size);

  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0) _exit(127);
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    close(master);
    if (chdir(directory.c_str()) != 0) _exit(127);
    setenv("TERM", colours == ColourDepth::TrueColour ? "xterm-256color" : "xterm", 1);
    if (colours == ColourDepth::TrueColour) {
      setenv("COLORTERM", "truecolor", 1);
    } else {
      unsetenv("COLORTERM");
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::array<char, 65536> buffer;
  std::string tail;
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;
    const ssize_t got = read(master, buffer.data(), buffer.size());
    if (got <= 0) break;  // EIO: the last holder of the slave has gone
    run.Bytes += static_cast<std::size_t>(got);
    tail.append(buffer.data(), static_cast<std::size_t>(got));
    if (tail.find("\x1b[6n") != std::string::npos) {
      const char answer[] = "\x1b[1;1R";
      if (write(master, answer, sizeof answer - 1) < 0) break;
      tail.clear();
    }
    if (tail.size() > 8) tail.erase(0, tail.size() - 8);
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  close(master);
  return run;
}

ColourDepth ColoursOf(const benchmark::State& state) {
  return state.range(0) == 24 ? ColourDepth::TrueColour : ColourDepth::Sixteen;
}

// The file for cat that holds the same screen in those colours.
const std::string& ScreenFile(const Files& files, ColourDepth colours) {
  return colours == ColourDepth::TrueColour ? files.TrueColour : files.Sixteen;
}

// Times every run of the program alone and counts what it wrote; a run that
// does not end with exit code 0 fails the benchmark.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& args) {
  const Files& files = BenchFiles();
  std::size_t bytes = 0;
  int failures = 0;
  for (auto _ : state) {
    const Run run = RunInPty(files.Directory, args, ColoursOf(state));
    state.SetIterationTime(run.Seconds);
    bytes = run.Bytes;
    failures += run.Status != 0;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  if (failures > 0) state.SkipWithError("the program did not end with exit code 0");
}

void BM_ZenviewFullScreen(benchmark::State& state) { TimeRuns(state, {ZENVIEW_BIN, "FULL", "/50"}); }

void BM_CatSameScreen(benchmark::State& state) {
  TimeRuns(state, {"/bin/cat", ScreenFile(BenchFiles(), ColoursOf(state))});
}

// Both in turn, so that the ratio compares runs under the same load.
void BM_ZenviewOverCat(benchmark::State& state) {
  const Files& files = BenchFiles();
  const ColourDepth colours = ColoursOf(state);
  const std::string& screen = ScreenFile(files, colours);
  double zenview = 0;
  double cat = 0;
  for (auto _ : state) {
    const Run viewed = RunInPty(files.Directory, {ZENVIEW_BIN, "FULL", "/50"}, colours);
    const Run catted = RunInPty(files.Directory, {"/bin/cat", screen}, colours);
    state.SetIterationTime(viewed.Seconds + catted.Seconds);
    zenview += viewed.Seconds;
    cat += catted.Seconds;
  }
  state.counters["ratio"] = cat > 0 ? zenview / cat : 0;
  state.counters["target"] = 1.5;
}

}  // namespace

// Argument: 16 for the 16 SGR colours, 24 for 24-bit colour.
BENCHMARK(BM_ZenviewFullScreen)->Arg(16)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatSameScreen)->Arg(16)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZenviewOverCat)->Arg(16)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond);
