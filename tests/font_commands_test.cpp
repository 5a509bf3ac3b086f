// The viewer's font commands, run in-process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "formats/formats.h"
#include "support/headless_run.h"

namespace {

// Runs the viewer through RunViewer and checks exit code, standard output and standard error for
// listing fonts and for drawing text with them. The listing tests read the built fonts and a font
// assembled byte by byte. The lettering tests write PlainFontFile's tiny font into a temporary
// directory, name it in the arguments, and turn the binary picture back into text with BlockRows.
// The font must therefore be written before the run, and the output read while the directory
// object still lives.
TEST(FontList, OneLinePerFontWithItsFileNameTypeHeightAndLetters) {
  const ViewerRun run = RunViewer({"--fonts", ZEN_BUILT_FONTS});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stderr, "");
  const std::string letters = "!',-.0123456789:?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  EXPECT_EQ(run.Stdout, std::string(ZEN_BUILT_FONTS) + "/zenblock.tdf\tZEN BLOCK\tblock\t3\t" + letters + "\n" +
                            ZEN_BUILT_FONTS + "/zencolour.tdf\tZEN COLOUR\tcolour\t3\t" + letters + "\n");
}

TEST(FontList, NamesNeverReachTheTerminalAsControlsAndNoFontIsAnError) {
  ScratchDir dir;
  // A font whose name holds ESC, and a file that is none.
  std::string font = "\x13TheDraw FONTS file\x1A";
  // Explicit lengths keep the embedded zero bytes, which would otherwise end the string. The 04 is
  // the name's length, and eight zeros pad its four characters to twelve bytes.
  font += std::string("\x55\xAA\x00\xFF\x04", 5) + std::string("A\x1B]0", 4) + std::string(8, '\0');
  font += std::string(4, '\0') + std::string("\x01\x00", 2) + std::string("\x04\x00", 2);
  // One two-byte offset per character from '!' to '~'; FF FF marks an absent letter. Index 32 is
  // 'A', since 33 + 32 = 65, and its glyph starts at offset 0.
  for (int i = 0; i < 94; ++i) font += i == 32 ? std::string("\x00\x00", 2) : std::string("\xFF\xFF", 2);
  // Width 1, height 1, the character, then the end mark. The literal is split because "\x01A"
  // would be read as the single escape 1A.
  font += std::string("\x01\x01" "A\x00", 4);
  dir.Write("esc.tdf", font);
  const ViewerRun run = RunViewer({"--fonts", dir.Path() + "/esc.tdf"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stdout.find('\x1B'), std::string::npos) << run.Stdout;
  // E2 86 90 is UTF-8 for the left arrow, the glyph code page 437 shows for 1B, so the name stays
  // readable.
  EXPECT_NE(run.Stdout.find("A\xE2\x86\x90]0\tblock\t1\tA"), std::string::npos) << run.Stdout;

  dir.Write("none.tdf", "no font");
  const ViewerRun none = RunViewer({"--fonts", dir.Path() + "/none.tdf"});
  EXPECT_EQ(none.ExitCode, 1);
  EXPECT_EQ(none.Stdout, "");
  EXPECT_EQ(none.Stderr, "zenview: " + dir.Path() + "/none.tdf: not a TheDraw font file\nERROR! No font found.\n");
}

}  // namespace

namespace {

// "H" 2 x 2 and "I" 1 x 2, drawn in their own letters, in a block font.
std::string PlainFontFile() {
  TheDrawFont font;
  font.Name = "PLAIN";
  font.Type = FontType::Block;
  font.Spacing = 1;
  const auto put = [&](char letter, int width, const std::vector<std::uint8_t>& characters) {
    FontGlyph& glyph = font.Letters[static_cast<std::size_t>(letter - '!')];
    glyph.Present = true;
    glyph.Width = width;
    glyph.Height = 2;
    // A zero stands for an empty cell, kept in the list so that later cells hold their row-major
    // places.
    for (const std::uint8_t c : characters) glyph.Cells.push_back(c == 0 ? Cell{0} : MakeCell(c, 0));
  };
  put('H', 2, {'H', 'H', 'H', 0});
  put('I', 1, {'I', 'I'});
  const auto bytes = FontFileBytes({font});
  return std::string(bytes.begin(), bytes.end());
}

// Reads a height byte, a width byte, then character and attribute pairs by row; attributes are
// skipped. At width 6, row 1, column 2 is read from byte 2 + 2 * 8 = 18. Output too short for the
// header gives no rows, so the comparison fails instead of reading past the end.
std::vector<std::string> BlockRows(const std::string& bytes) {
  std::vector<std::string> rows;
  if (bytes.size() < 2) return rows;
  const int height = static_cast<std::uint8_t>(bytes[0]);
  const int width = static_cast<std::uint8_t>(bytes[1]);
  for (int r = 0; r < height; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) {
      const char character = bytes[2 + 2 * static_cast<std::size_t>(r * width + c)];
      row += character == 0 ? '.' : character;
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(Lettering, ATextInAFontIsAPictureInAnyFormat) {
  TempDir dir;
  dir.Write("plain.tdf", PlainFontFile());
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> rows;
  };
  // "HI" takes 2 + 1 + 1 = 4 columns, the middle one being the font's spacing. Width 6 leaves two
  // spare: both go left with --right, one to each side with --center.
  const Case cases[] = {
      {{"--width=6"}, {"HH.I..", "H..I.."}},
      {{"--width=6", "--right"}, {"..HH.I", "..H..I"}},
      {{"--width=6", "--center"}, {".HH.I.", ".H..I."}},
      // A line wider than --width goes on below, broken at the blank.
      {{"--width=4", "--text=HI IH"}, {"HH.I", "H..I", "I.HH", "I.H."}},
  };
  for (const Case& c : cases) {
    // The case's options come last, so a second --text replaces "HI". The lower-case "plain" also
    // has to find the font named "PLAIN".
    std::vector<std::string> arguments = {"--font=plain.tdf:plain", "--text=HI", "--block", "-o", "OUT.BIN"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ViewerRun run = RunViewer(arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(BlockRows(dir.Read("OUT.BIN")), c.rows) << c.options.front();
  }
  // The same picture through another writer.
  const ViewerRun utf8 = RunViewer({"--font=plain.tdf", "--text=HI", "--utf8", "--colors=16", "--width=4"});
  EXPECT_EQ(utf8.ExitCode, 0);
  EXPECT_NE(utf8.Stdout.find("HH I"), std::string::npos) << utf8.Stdout;
}

TEST(Lettering, WhatIsMissingOrWrongIsOneErrorLine) {
  TempDir dir;
  dir.Write("plain.tdf", PlainFontFile());
  const std::string needs = "ERROR! Lettering needs --font=FILE[:NAME] and --text=TEXT, and no file to read.\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string stderrLine;
  };
  const Case cases[] = {
      {{"--font=plain.tdf", "--ansi"}, needs},
      {{"--text=HI", "--ansi"}, needs},
      {{"--font=plain.tdf", "--text=HI", "--ansi", "PIC.BIN"}, needs},
      {{"--font=plain.tdf:BOLD", "--text=HI", "--ansi"}, "ERROR! plain.tdf: holds no font named \"BOLD\"\n"},
      {{"--font=none.tdf", "--text=HI", "--ansi"}, "ERROR! none.tdf: cannot be read\n"},
      {{"--font=plain.tdf", "--text=HI", "--ansi", "--width=0"}, "ERROR! Bad value for --width: 0\n"},
  };
  for (const Case& c : cases) {
    const ViewerRun run = RunViewer(c.arguments);
    EXPECT_EQ(run.ExitCode, 1) << c.arguments.front();
    EXPECT_EQ(run.Stderr, c.stderrLine);
    EXPECT_EQ(run.Stdout, "");
  }
}

}  // namespace
