// What the terminal front sends: bytes per editor cursor step (targets: under
// 32 bytes with 16 colours, under 64 with 24-bit colour), bytes for a full
// repaint of 80 x 50 mixed colours against a plain run-length lower bound,
// and the time a present takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/terminal_output.h"
#include "mixed_picture.h"
#include "support/headless_run.h"

namespace {

using Frame = std::vector<TerminalCell>;

// The editor's own frames while its cursor walks right over an empty page:
// the first is the whole screen, each later one a step of one cell.
std::vector<Frame> EditorCursorWalk(int steps) {
  std::vector<Frame> frames;
  InstallHeadless();
  auto capture = [&frames] {
    Frame frame;
    ComposeFullScreenFrame(TerminalView{}, ScreenRows(), kColumns, frame);
    frames.push_back(std::move(frame));
  };
  HeadlessPushProbe(capture);
  for (int step = 0; step < steps; ++step) {
    HeadlessPushKey(kKeyRight);
    HeadlessPushProbe(capture);
  }
  HeadlessPushKey(kKeyF10);
  HeadlessPushKey('y');
  SetCommandTail("");
  auto state = std::make_unique<EditorState>();
  EndProgram(RunZentile(*state));
  return frames;
}

void CursorStepBytes(benchmark::State& state, ColourDepth depth, double target) {
  static const std::vector<Frame> frames = EditorCursorWalk(40);
  if (frames.size() < 2) {
    state.SkipWithError("the editor drew no frames");
    return;
  }
  std::size_t stepBytes = 0;
  std::size_t largest = 0;
  for (auto _ : state) {
    TerminalModel model;
    ResetTerminalModel(model, static_cast<int>(frames[0].size()) / kColumns, kColumns, true);
    model.Depth = depth;
    std::string out;
    RenderTerminalFrame(model, frames[0], out);
    stepBytes = 0;
    largest = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
      out.clear();
      RenderTerminalFrame(model, frames[i], out);
      stepBytes += out.size();
      largest = std::max(largest, out.size());
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_step"] = static_cast<double>(stepBytes) / static_cast<double>(frames.size() - 1);
  state.counters["largest_step"] = static_cast<double>(largest);
  state.counters["target"] = target;
}

void BM_CursorStepBytes16(benchmark::State& state) { CursorStepBytes(state, ColourDepth::Sixteen, 32); }
void BM_CursorStepBytes24Bit(benchmark::State& state) { CursorStepBytes(state, ColourDepth::TrueColour, 64); }
BENCHMARK(BM_CursorStepBytes16);
BENCHMARK(BM_CursorStepBytes24Bit);

constexpr int kRows = 50;

void DrawMixedScreen() {
  InstallHeadless();
  SetTextLines(kRows);
  const std::vector<Cell> cells = MixedPicture(kRows * kColumns, 0xFF);
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const Cell cell = cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
      PrintAt(Text(1, static_cast<char>(CellCharacter(cell))), row, column, CellAttribute(cell));
    }
}

// No terminal can be brought there with less: every glyph once, and at each
// change of look one SGR of only the parts that change, never a move.
std::size_t RunLengthLowerBound(const Frame& frame, ColourDepth depth) {
  std::size_t bytes = 0;
  TerminalCell pen;
  for (const TerminalCell& cell : frame) {
    std::string glyph;
    AppendUtf8(cell.Glyph, glyph);
    bytes += glyph.size();
    std::string parameters;
    auto add = [&](int colour, bool background) {
      if (!parameters.empty()) parameters += ';';
      AppendColourParameters(depth, colour, background, parameters);
    };
    const bool blank = cell.Glyph == U' ';
    if (!blank && cell.Foreground != pen.Foreground) add(cell.Foreground, false);
    if (cell.Background != pen.Background) add(cell.Background, true);
    if (!blank && cell.Blink != pen.Blink) parameters += parameters.empty() ? "5" : ";5";
    if (!parameters.empty()) bytes += 3 + parameters.size();
    if (!blank) pen.Foreground = cell.Foreground, pen.Blink = cell.Blink;
    pen.Background = cell.Background;
  }
  return bytes;
}

void FullRepaintBytes(benchmark::State& state, ColourDepth depth) {
  DrawMixedScreen();
  Frame frame;
  ComposeFullScreenFrame(TerminalView{}, kRows, kColumns, frame);
  std::size_t bytes = 0;
  for (auto _ : state) {
    TerminalModel model;
    ResetTerminalModel(model, kRows, kColumns, true);
    model.Depth = depth;
    std::string out;
    RenderTerminalFrame(model, frame, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  const std::size_t bound = RunLengthLowerBound(frame, depth);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["run_length_bound"] = static_cast<double>(bound);
  state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(bound);
}

void BM_FullRepaintBytes16(benchmark::State& state) { FullRepaintBytes(state, ColourDepth::Sixteen); }
void BM_FullRepaintBytes24Bit(benchmark::State& state) { FullRepaintBytes(state, ColourDepth::TrueColour); }
BENCHMARK(BM_FullRepaintBytes16);
BENCHMARK(BM_FullRepaintBytes24Bit);

// A present as ReadKey makes it: compose the frame from the display, diff it.
void BM_PresentFullScreen(benchmark::State& state) {
  DrawMixedScreen();
  Frame frame;
  std::string out;
  for (auto _ : state) {
    TerminalModel model;
    ResetTerminalModel(model, kRows, kColumns, true);
    model.Depth = ColourDepth::TrueColour;
    out.clear();
    ComposeFullScreenFrame(TerminalView{}, kRows, kColumns, frame);
    RenderTerminalFrame(model, frame, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_PresentFullScreen);

// The common case: one key changed two cells; the whole screen is compared.
void BM_PresentOneStep(benchmark::State& state) {
  DrawMixedScreen();
  Frame frame;
  TerminalModel model;
  ResetTerminalModel(model, kRows, kColumns, true);
  model.Depth = ColourDepth::TrueColour;
  std::string out;
  ComposeFullScreenFrame(TerminalView{}, kRows, kColumns, frame);
  RenderTerminalFrame(model, frame, out);
  int column = 1;
  for (auto _ : state) {
    column = column % kColumns + 1;
    PrintAt("+", 10, column, kAttrMarker);
    out.clear();
    ComposeFullScreenFrame(TerminalView{}, kRows, kColumns, frame);
    RenderTerminalFrame(model, frame, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PresentOneStep);

}  // namespace
