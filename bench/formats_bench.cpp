// The converter against ansilove, and XBin's own speed. Each converter
// figure is a ratio: our time, or our PNG's bytes, over ansilove's for the
// same file, exec to exit, over pictures of 25, 200 and 1,000 rows.
// Goals: at most 0.5 of its time at 1,000 rows, at most 1.0 of its bytes;
// XBin read and write at 100 MB/s or more.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "display/display.h"
#include "mixed_picture.h"
#include "pty/support/no_terminal_run.h"
#include "support/scratch_dir.h"

namespace {

constexpr char kAnsilove[] = "/usr/bin/ansilove";

// Art of that many rows: runs of blocks and shades in a few colours, as
// drawn art has, with letters between.
Picture ArtPicture(int rows) {
  Picture picture;
  SizePicture(picture, kColumns, rows);
  const std::vector<Cell> mixed = MixedPicture(kColumns * rows, 0x7F);
  picture.Cells = mixed;
  return picture;
}

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Args: rows, and 0 for an ANSI source, 1 for an XBin one.
void BM_PngAgainstAnsilove(benchmark::State& state) {
  if (access(kAnsilove, X_OK) != 0) {
    state.SkipWithError("ansilove is not installed");
    return;
  }
  const int rows = static_cast<int>(state.range(0));
  const bool xbin = state.range(1) == 1;
  const std::string name = xbin ? "art.xb" : "art.ans";
  ScratchDir directory;
  const Picture picture = ArtPicture(rows);
  directory.Write(name, xbin ? WriteXbin(picture, true) : WriteAnsi(picture, true));
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const NoTerminalRun run = RunWithoutTerminal(ZENVIEW_BIN, {"--png", name, "-o", "ours.png"}, directory.Path());
    const auto middle = std::chrono::steady_clock::now();
    const NoTerminalRun oracle = RunWithoutTerminal(kAnsilove, {"-q", "-S", "-o", "theirs.png", name}, directory.Path());
    const auto end = std::chrono::steady_clock::now();
    if (run.ExitCode != 0 || oracle.ExitCode != 0) {
      state.SkipWithError("a converter failed (console-data installed?)");
      return;
    }
    ours += Seconds(middle - start);
    theirs += Seconds(end - middle);
    state.SetIterationTime(Seconds(middle - start));
  }
  state.counters["time_vs_ansilove"] = ours / theirs;
  state.counters["png_bytes_vs_ansilove"] =
      static_cast<double>(directory.Read("ours.png").size()) / static_cast<double>(directory.Read("theirs.png").size());
}
BENCHMARK(BM_PngAgainstAnsilove)
    ->ArgsProduct({{25, 200, 1000}, {0, 1}})
    ->ArgNames({"rows", "xbin"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

constexpr int kXbinRows = 10000;

void BM_XbinWrite(benchmark::State& state) {
  const Picture picture = ArtPicture(kXbinRows);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = WriteXbin(picture, true);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  // Measured by the cells' raw size, as a reader of the picture sees it.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(picture.Cells.size() * 2));
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_XbinWrite)->Unit(benchmark::kMillisecond);

void BM_XbinRead(benchmark::State& state) {
  const Picture source = ArtPicture(kXbinRows);
  const std::string file = WriteXbin(source, true);
  for (auto _ : state) {
    Picture picture;
    bool cut = false;
    Text error;
    if (!ReadXbin(file, picture, cut, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(picture.Cells.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.Cells.size() * 2));
}
BENCHMARK(BM_XbinRead)->Unit(benchmark::kMillisecond);

}  // namespace
