// The real viewer's exports: UTF-8 text that cat shows in a terminal as the
// block's own cells, and exports run with no terminal at all or beside one
// they leave untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/terminal_output.h"
#include "pty/support/block_file.h"
#include "pty/support/editor_session.h"
#include "pty/support/no_terminal_run.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 8;

// Every code and a spread of attributes, blinking ones among them.
std::vector<std::pair<std::uint8_t, std::uint8_t>> PictureCells() {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> cells;
  for (int i = 0; i < kWidth * kHeight; ++i)
    cells.emplace_back(static_cast<std::uint8_t>(i * 5 + 1), static_cast<std::uint8_t>(i * 29 + 0x1E));
  return cells;
}

TerminalCell Expected(std::uint8_t character, std::uint8_t attribute) {
  ShownCell shown{character, static_cast<std::uint8_t>(attribute & 15), static_cast<std::uint8_t>((attribute >> 4) & 7),
                  (attribute & 0x80) != 0};
  return TerminalCellFor(shown);
}

// cat of the text in a terminal of its own.
std::unique_ptr<PtySession> Cat(const ScratchDir& dir, const std::string& name) {
  PtySession::Options options = OptionsIn(dir, kHeight + 2, 80);
  return std::make_unique<PtySession>("/bin/cat", std::vector<std::string>{name}, options);
}

}  // namespace

TEST(ExportPty, CatOfTheUtf8TextShowsTheSameCells) {
  ScratchDir dir;
  const auto cells = PictureCells();
  dir.Write("pic.bin", BlockFile(kHeight, kWidth, BlockCells(cells)));
  struct Depth {
    const char* Option;
    bool Indexed;
  } depths[] = {{"--colors=24bit", false}, {"--colors=256", true}};
  for (const Depth& depth : depths) {
    SCOPED_TRACE(depth.Option);
    const NoTerminalRun run = RunWithoutTerminal(ZENVIEW_BIN, {"--utf8", depth.Option, "pic.bin", "-o", "pic.txt"},
                                                 dir.Path());
    ASSERT_EQ(run.ExitCode, 0);
    auto cat = Cat(dir, "pic.txt");
    ASSERT_EQ(cat->WaitExit(), 0) << cat->ScreenText();
    for (int row = 1; row <= kHeight; ++row) {
      for (int column = 1; column <= kWidth; ++column) {
        const auto [character, attribute] = cells[(row - 1) * kWidth + column - 1];
        const TerminalCell want = Expected(character, attribute);
        const PtyCell shown = cat->CellAt(row, column);
        ASSERT_EQ(shown.Character, want.Glyph) << "row " << row << " column " << column;
        if (depth.Indexed) {
          ASSERT_EQ(shown.BackgroundIndex, NearestXterm256(want.Background)) << row << "," << column;
        } else {
          ASSERT_EQ(shown.Background, VgaColour(want.Background)) << row << "," << column;
        }
        if (want.Glyph == U' ') continue;  // a blank shows no foreground
        if (depth.Indexed) {
          ASSERT_EQ(shown.ForegroundIndex, NearestXterm256(want.Foreground)) << row << "," << column;
        } else {
          ASSERT_EQ(shown.Foreground, VgaColour(want.Foreground)) << row << "," << column;
        }
        ASSERT_EQ(shown.Blink, want.Blink) << row << "," << column;
        ASSERT_FALSE(shown.Bold);
      }
      // The line's reset: nothing of its colours runs on past its end.
      const PtyCell after = cat->CellAt(row, kWidth + 1);
      EXPECT_TRUE(after.DefaultBackground) << "row " << row;
    }
    EXPECT_EQ(cat->TrimmedRowText(kHeight + 1), "");
  }
}

TEST(ExportPty, ExportsNeedNoTerminal) {
  ScratchDir dir;
  dir.Write("pic.bin", BlockFile(2, 3, BlockCells("ABCDEF", 0x1E)));
  const NoTerminalRun ansi = RunWithoutTerminal(ZENVIEW_BIN, {"--ansi", "pic.bin"}, dir.Path());
  EXPECT_EQ(ansi.ExitCode, 0);
  EXPECT_EQ(ansi.Stdout.substr(0, 14), "\x1b[0;1;33;44mAB");
  const NoTerminalRun png = RunWithoutTerminal(ZENVIEW_BIN, {"--png", "pic.bin", "--font-width=9"}, dir.Path());
  if (png.ExitCode == 1) GTEST_SKIP() << "no console font (install console-data)";
  EXPECT_EQ(png.ExitCode, 0);
  EXPECT_EQ(png.Stdout.substr(0, 8), "\x89PNG\r\n\x1a\n");
  const NoTerminalRun missing = RunWithoutTerminal(ZENVIEW_BIN, {"--utf8", "missing.bin"}, dir.Path());
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Stdout, "");
}

// Run in a terminal, an export to a file sends the terminal nothing: what it
// showed stays, and so does the cursor.
TEST(ExportPty, AnExportToAFileLeavesTheTerminalAlone) {
  ScratchDir dir;
  dir.Write("pic.bin", BlockFile(2, 3, BlockCells("ABCDEF", 0x1E)));
  PtySession::Options options = OptionsIn(dir);
  options.Preamble = "\x1b[3;1Hearlier text\x1b[10;7H";
  for (const char* format : {"--ansi", "--utf8", "--png"}) {
    PtySession view(ZENVIEW_BIN, {format, "pic.bin", "-o", "out"}, options);
    const int code = view.WaitExit();
    EXPECT_TRUE(code == 0 || (code == 1 && std::string(format) == "--png")) << format;
    EXPECT_EQ(view.RawOutput(), "") << format;
    EXPECT_EQ(view.TrimmedRowText(3), "earlier text");
    EXPECT_EQ(view.CursorRow(), 10);
    EXPECT_EQ(view.CursorColumn(), 7);
    EXPECT_TRUE(view.Cooked());
  }
}
