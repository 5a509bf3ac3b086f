// The editor's start against the least a terminal program can do: from exec
// to its first frame read back from a raw pseudo-terminal, beside a small C
// program that loads terminfo and writes the same bytes
// (first_frame_reference.c). Goal: a ratio within 1.1.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Started {
  pid_t Pid = -1;
  int Master = -1;
};

// A program on a pseudo-terminal of 25 x 80 in raw mode, as its own session
// leader with the terminal as its controlling one, in the directory given.
Started StartOnRawPty(const std::vector<std::string>& words, const std::string& directory) {
  Started started;
  int slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&started.Master, &slave, nullptr, nullptr, &size) != 0) return started;
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  // Everything the child needs is made before the fork.
  std::vector<std::string> copies = words;
  std::vector<char*> argv;
  for (std::string& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string term = "TERM=xterm-256color";
  std::string home = std::string("HOME=") + directory;
  char* envp[] = {term.data(), home.data(), nullptr};
  started.Pid = fork();
  if (started.Pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    close(started.Master);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp);
    _exit(127);
  }
  close(slave);
  return started;
}

// Ends the program; its page faults, from the fork on.
long Stop(Started& started) {
  rusage usage{};
  if (started.Pid > 0) {
    kill(started.Pid, SIGKILL);
    wait4(started.Pid, nullptr, 0, &usage);
  }
  if (started.Master >= 0) close(started.Master);
  started = Started{};
  return usage.ru_minflt;
}

// Reads until `enough` bytes came (0: until a quiet of quietMs); false on
// the timeout or when the program ended first.
bool ReadFrom(int master, std::size_t enough, int quietMs, std::string& bytes) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  char buffer[8192];
  while (Clock::now() < deadline) {
    if (enough > 0 && bytes.size() >= enough) return true;
    pollfd ready{master, POLLIN, 0};
    const int polled = poll(&ready, 1, enough > 0 ? 1000 : quietMs);
    if (polled == 0) {
      if (enough == 0 && !bytes.empty()) return true;
      continue;
    }
    if (polled < 0) continue;
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) return false;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return false;
}

// Exec to `bytes` bytes read back, in microseconds; negative on a failure.
double MicrosecondsToFrame(const std::vector<std::string>& words, const std::string& directory, std::size_t bytes,
                           long& faults) {
  const auto start = Clock::now();
  Started started = StartOnRawPty(words, directory);
  if (started.Pid < 0) return -1;
  std::string read;
  const bool shown = ReadFrom(started.Master, bytes, 0, read);
  const auto end = Clock::now();
  faults = Stop(started);
  return shown ? std::chrono::duration<double, std::micro>(end - start).count() : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_EditorStartAgainstC(benchmark::State& state) {
  ScratchDir dir;
  // The editor's first frame on an empty page, as the reference will send it.
  std::string frame;
  {
    Started editor = StartOnRawPty({ZENTILE_BIN}, dir.Path());
    const bool read = ReadFrom(editor.Master, 0, 300, frame);
    Stop(editor);
    if (!read) {
      state.SkipWithError("the editor drew no first frame");
      return;
    }
  }
  dir.Write("frame", frame);
  const std::vector<std::string> editor{ZENTILE_BIN};
  const std::vector<std::string> reference{FIRST_FRAME_REFERENCE_BIN, dir.Path() + "/frame"};
  constexpr int kRuns = 200;
  std::vector<double> editorTimes;
  std::vector<double> referenceTimes;
  long editorFaults = 0;
  long referenceFaults = 0;
  for (auto _ : state) {
    editorTimes.clear();
    referenceTimes.clear();
    // Taken in turns, so that whatever else the machine does falls on both.
    for (int run = 0; run < kRuns; ++run) {
      const double ours = MicrosecondsToFrame(editor, dir.Path(), frame.size(), editorFaults);
      const double theirs = MicrosecondsToFrame(reference, dir.Path(), frame.size(), referenceFaults);
      if (ours < 0 || theirs < 0) {
        state.SkipWithError(ours < 0 ? "the editor's frame did not come" : "the reference's frame did not come");
        return;
      }
      editorTimes.push_back(ours);
      referenceTimes.push_back(theirs);
    }
  }
  const double ours = Median(editorTimes);
  const double theirs = Median(referenceTimes);
  state.counters["zentile_us"] = ours;
  state.counters["c_us"] = theirs;
  state.counters["ratio"] = ours / theirs;
  state.counters["goal_ratio"] = 1.1;
  state.counters["first_frame_bytes"] = static_cast<double>(frame.size());
  state.counters["zentile_faults"] = static_cast<double>(editorFaults);
  state.counters["c_faults"] = static_cast<double>(referenceFaults);
}
BENCHMARK(BM_EditorStartAgainstC)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
