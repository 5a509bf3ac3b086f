// The viewer's exports: throughput of each format on an 80 x 50 picture, and
// the whole converter run `zenview --from=ansi --png` of a 50-line ANSI file,
// from exec to exit, the figure to hold against other ANSI-to-PNG renderers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "display/display.h"
#include "mixed_picture.h"
#include "pty/support/no_terminal_run.h"
#include "support/headless_run.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kRows = 50;

::Picture MixedPage() { return PictureOf(kColumns, kRows, MixedPicture(kColumns * kRows, 0xFF)); }

void BM_ExportAnsi(benchmark::State& state) {
  const ::Picture picture = MixedPage();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string ansi = WriteAnsi(picture, true);
    bytes = ansi.size();
    benchmark::DoNotOptimize(ansi.data());
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportAnsi)->Unit(benchmark::kMicrosecond);

// Arg: 16, 256 or 24 (bit) colours.
void BM_ExportUtf8(benchmark::State& state) {
  const ::Picture picture = MixedPage();
  const ColourDepth depth = state.range(0) == 16    ? ColourDepth::Sixteen
                            : state.range(0) == 256 ? ColourDepth::Indexed256
                                                    : ColourDepth::TrueColour;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = WriteUtf8(picture, depth);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportUtf8)->Arg(16)->Arg(256)->Arg(24)->Unit(benchmark::kMicrosecond);

// Arg: the cell width, 8 or 9 pixels. The font is loaded once, outside.
void BM_ExportPng(benchmark::State& state) {
  ConsoleFont font;
  Text error;
  if (!LoadConsoleFont(kConsoleFontPath, font, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const ::Picture picture = MixedPage();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string png;
    if (!ExportPng(picture, font, static_cast<int>(state.range(0)), png, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    bytes = png.size();
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportPng)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

// The 50-line ANSI file: our own ANSI export of the mixed picture.
std::string AnsiFile() { return WriteAnsi(MixedPage(), true); }

// In-process: read the file, render it through the interpreter, load the
// font, draw and encode, write the PNG.
void BM_AnsiToPngInProcess(benchmark::State& state) {
  TempDir directory;
  directory.Write("art.ans", AnsiFile());
  for (auto _ : state) {
    InstallHeadless();
    SetCommandTail("--from=ansi --png art.ans -o art.png");
    if (RunZenview() != 0) {
      state.SkipWithError(HeadlessStderr().c_str());
      return;
    }
  }
}
BENCHMARK(BM_AnsiToPngInProcess)->Unit(benchmark::kMillisecond);

// The real binary, exec to exit, as a script runs it.
void BM_AnsiToPngProcess(benchmark::State& state) {
  ScratchDir directory;
  directory.Write("art.ans", AnsiFile());
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const NoTerminalRun run =
        RunWithoutTerminal(ZENVIEW_BIN, {"--from=ansi", "--png", "art.ans", "-o", "art.png"}, directory.Path());
    const auto end = std::chrono::steady_clock::now();
    if (run.ExitCode != 0) {
      state.SkipWithError("zenview --from=ansi --png failed (console-data installed?)");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["png_bytes"] = static_cast<double>(directory.Read("art.png").size());
}
BENCHMARK(BM_AnsiToPngProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
