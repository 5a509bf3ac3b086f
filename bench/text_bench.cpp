// Reading text and art: the ANSI import and rendering, and the UTF-8 test,
// in MB/s. Each prints goal_ratio, its speed over the goal (1 or more is met):
// the ANSI import at 300 MB/s over a 100 MB file, the UTF-8 test at 1 GB/s.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ansi_art.h"
#include "console/ansi.h"
#include "console/cp437.h"
#include "console/program.h"
#include "support/headless_run.h"
#include "support/scratch_dir.h"

namespace {

constexpr double kAnsiGoal = 300e6;  // bytes a second
constexpr double kUtf8Goal = 1e9;

void Goal(benchmark::State& state, double bytesPerRun, double goal) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytesPerRun));
  state.counters["goal_ratio"] =
      benchmark::Counter(bytesPerRun / goal, benchmark::Counter::kIsIterationInvariantRate);
}

// The whole import of a 100 MB file as /N and the converter read it: the
// file read, its form examined, the text rendered on the 204-row screen.
void BM_AnsiImport100MB(benchmark::State& state) {
  ScratchDir directory;
  const std::string art = AnsiArt(100 << 20, state.range(0) == 1);
  const std::string path = directory.Write("ART.ANS", art);
  InstallHeadless();
  std::vector<Cell> cells;
  for (auto _ : state) {
    if (!RenderAnsiFile(path, kImportRowsMost, cells)) state.SkipWithError("the file did not import");
    benchmark::DoNotOptimize(cells.data());
  }
  Goal(state, static_cast<double>(art.size()), kAnsiGoal);
}
BENCHMARK(BM_AnsiImport100MB)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The interpreter alone on a rendering, as the formats layer feeds it: a
// picture of some 7,000 rows, short of the cut.
void BM_AnsiRendering(benchmark::State& state) {
  const std::string art = AnsiArt(1 << 20, state.range(0) == 1);
  for (auto _ : state) {
    AnsiRendering rendering;
    StartAnsiRendering(rendering, state.range(0) == 1, kColumns, 10000);
    FeedAnsiRendering(rendering, art);
    FinishAnsiRendering(rendering);
    benchmark::DoNotOptimize(rendering.Cells.data());
  }
  Goal(state, static_cast<double>(art.size()), kAnsiGoal);
}
BENCHMARK(BM_AnsiRendering)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The UTF-8 test over text (mostly ASCII) and over UTF-8 art (mostly
// three-byte blocks), 64 KiB a piece as the file is read.
void BM_Utf8Check(benchmark::State& state) {
  const std::string text = state.range(0) == 0 ? Utf8Prose(16 << 20) : AnsiArt(16 << 20, true);
  constexpr std::size_t kPiece = 65535;
  for (auto _ : state) {
    Utf8Check check;
    for (std::size_t at = 0; at < text.size(); at += kPiece)
      Utf8CheckBytes(check, text.data() + at, std::min(kPiece, text.size() - at));
    if (!Utf8CheckPassed(check)) state.SkipWithError("the text is no UTF-8");
  }
  Goal(state, static_cast<double>(text.size()), kUtf8Goal);
}
BENCHMARK(BM_Utf8Check)->ArgName("art")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
