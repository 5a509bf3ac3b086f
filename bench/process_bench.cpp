// Whole-program figures: peak memory of each program, the CPU the editor
// uses while it waits for a key (it must be none), and ANSI import speed.
#include <benchmark/benchmark.h>

#include "drag_steps.h"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "ansi_art.h"
#include "console/ansi.h"
#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"
#include "support/headless_run.h"

namespace {

// utime + stime of a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

PtySession::Options TallTerminal() {
  PtySession::Options options;
  options.Rows = 50;
  return options;
}

void BM_PeakMemoryZentile(benchmark::State& state) {
  long peak = 0;
  for (auto _ : state) {
    peak = PeakKibOf([] {
      PtySession editor(ZENTILE_BIN, {"/50"}, TallTerminal());
      editor.WaitQuiet(100, 5000);
      QuitEditor(editor);
      return true;
    });
  }
  state.counters["peak_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_PeakMemoryZentile)->Iterations(1)->Unit(benchmark::kMillisecond);

// Sends a key and waits for the frame the editor draws for it, which it does
// only once it waits again: the next key is not typed ahead. A frame may come
// in more than one read, so a short quiet follows. A key can show nothing (an
// undo of a cell under the cursor's marker, or one that only beeps); false
// then, and the caller goes on.
bool SendKeyAndWait(PtySession& editor, const std::string& bytes) {
  const std::size_t before = editor.RawOutput().size();
  editor.Type(bytes);
  const bool shown = editor.WaitFor([&] { return editor.RawOutput().size() > before; }, 300);
  editor.WaitQuiet(3, 1000);
  return shown;
}

// The editor's peak memory after 10,000 random steps over a full page:
// typing, the pen (whose arrows move the cursor about), pastes of nearly the
// whole page at the cursor, and some undos and redos.
// The pastes fill the history to its limit, so the oldest steps are being
// dropped long before the end.
void BM_PeakMemoryZentileAfterRandomSteps(benchmark::State& state) {
  ScratchDir directory;
  {
    ScreenBlock block;
    SizeBlock(block, 80, 50);
    for (std::size_t i = 1; i < block.Words.size(); ++i) block.Words[i] = MakeCell('A' + i % 26, i * 37 % 255 + 1);
    WriteBlockFile(directory.Path() + "/FULL.BIN", block, 80, 50);
  }
  long peak = 0;
  for (auto _ : state) {
    peak = PeakKibOf([&] {
      PtySession editor(ZENTILE_BIN, {"FULL.BIN", "/50"}, OptionsIn(directory, 50));
      if (!FirstFrameShown(editor, 10000)) return false;
      std::mt19937 random(11);
      int unanswered = 0;
      const auto send = [&](const std::string& bytes) {
        if (!SendKeyAndWait(editor, bytes)) ++unanswered;
      };
      // The clipboard takes the page's top 49 rows.
      for (const char* key : {xterm::kF3, xterm::kF3, xterm::kEnter, xterm::kCtrlEnd, xterm::kEnter}) send(key);
      const char* const arrows[] = {xterm::kUp, xterm::kDown, xterm::kLeft, xterm::kRight};
      for (int step = 0; step < 10000 && !editor.Exited(); ++step) {
        const unsigned kind = random() % 20;
        if (kind < 14) {
          send(std::string(1, static_cast<char>(33 + random() % 94)));
        } else if (kind < 16) {
          for (const char* key : {xterm::kF3, xterm::kF4, xterm::kEnter}) send(key);
        } else if (kind < 18) {
          for (const char* key : {xterm::kPageDown, arrows[random() % 4], xterm::kPageUp}) send(key);
        } else {
          send(kind == 19 ? xterm::kAltY : xterm::kAltZ);
        }
      }
      // A few keys may go unseen on a busy machine; many mean the editor
      // stopped answering.
      return unanswered < 200 && QuitEditor(editor, 10000);
    });
  }
  state.counters["peak_KiB"] = static_cast<double>(peak);
  if (peak < 0) state.SkipWithError("the editor stopped answering, or did not quit");
}
BENCHMARK(BM_PeakMemoryZentileAfterRandomSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryZenview(benchmark::State& state) {
  ScratchDir directory;
  ScreenBlock block;
  SizeBlock(block, 80, 50);
  for (std::size_t i = 1; i < block.Words.size(); ++i) block.Words[i] = MakeCell('A' + i % 26, i % 256);
  WriteBlockFile(directory.Path() + "/FULL.BIN", block, 80, 50);
  long peak = 0;
  for (auto _ : state) {
    peak = PeakKibOf([&] {
      PtySession viewer(ZENVIEW_BIN, {directory.Path() + "/FULL.BIN", "/50"}, TallTerminal());
      viewer.WaitExit(5000);
      return true;
    });
  }
  state.counters["peak_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_PeakMemoryZenview)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ticks of CPU the waiting editor uses in one second; anything but 0 means a
// busy loop.
void BM_IdleCpuWhileWaiting(benchmark::State& state) {
  long ticks = 0;
  for (auto _ : state) {
    PtySession editor(ZENTILE_BIN, {}, PtySession::Options{});
    editor.WaitQuiet(200, 5000);
    const long before = CpuTicks(editor.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ticks = CpuTicks(editor.Pid()) - before;
    if (!QuitEditor(editor)) state.SkipWithError("the editor did not quit with exit code 0");
  }
  state.counters["idle_cpu_ticks"] = static_cast<double>(ticks);
}
BENCHMARK(BM_IdleCpuWhileWaiting)->Iterations(1)->Unit(benchmark::kMillisecond);

// The interpreter alone, as the import feeds it.
void BM_AnsiInterpreter(benchmark::State& state) {
  const std::string art = AnsiArt(1 << 20);
  InstallHeadless();
  for (auto _ : state) {
    AnsiReset();
    ConsoleWrite(art);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}
BENCHMARK(BM_AnsiInterpreter)->Unit(benchmark::kMillisecond);

void BM_AnsiInterpreterUtf8(benchmark::State& state) {
  const std::string art = AnsiArt(1 << 20, true);
  InstallHeadless();
  for (auto _ : state) {
    AnsiReset();
    AnsiSetTextForm(true, kColumns);
    ConsoleWrite(art);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}
BENCHMARK(BM_AnsiInterpreterUtf8)->Unit(benchmark::kMillisecond);

// The whole "/N" start-up: read the file, tell whether it is UTF-8, render
// it, take the page. Argument 1: the same size of art in UTF-8.
void BM_AnsiImportStartUp(benchmark::State& state) {
  TempDir directory;
  const std::string art = AnsiArt(1 << 20, state.range(0) == 1);
  directory.Write("ART.ANS", art);
  for (auto _ : state) {
    InstallHeadless();
    HeadlessPushKey(kKeyF10);
    HeadlessPushKey('y');
    SetCommandTail("ART.ANS /N");
    auto editor = std::make_unique<EditorState>();
    EndProgram(RunZentile(*editor));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}
BENCHMARK(BM_AnsiImportStartUp)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
