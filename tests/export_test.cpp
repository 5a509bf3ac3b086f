// The viewer's exports run in-process: ANSI files that our own import reads
// back cell for cell, UTF-8 text, the command line's rules and the
// converter's input through the editor's import rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "support/headless_run.h"

namespace {

// The page holds this wherever an ANSI file draws nothing, so an export may skip such cells.
constexpr Cell kConsoleBlank = MakeCell(' ', kAttrNormal);

Picture MakePicture(int width, int height, const std::function<Cell(int, int)>& cellAt) {
  Picture picture = PictureOf(width, height, {});
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) picture.Cells.push_back(cellAt(row, column));
  return picture;
}

// A plain name lands in the current directory, so the test must already hold its TempDir. Cells go
// in from Words[1]; Words[0] is not filled here. A failed ASSERT_EQ leaves just this function: the
// calling test is marked failed but runs on.
void WritePicture(const std::string& name, const Picture& picture) {
  ScreenBlock block;
  SizeBlock(block, picture.Width, picture.Height);
  std::copy(picture.Cells.begin(), picture.Cells.end(), block.Words.begin() + 1);
  ASSERT_EQ(WriteBlockFile(name, block, picture.Width, picture.Height), BlockWriteResult::Ok);
}

// Where the console acts on a code instead of drawing it, and for code 0,
// a blank glyph, the file holds a blank in the cell's colours.
Cell AsAnsiShowsIt(Cell cell) {
  // Only the character is replaced. 0x1B in attribute 0x1E becomes a space in 0x1E, so its
  // background must still survive the round trip.
  const std::uint8_t code = CellCharacter(cell);
  return IsAnsiControlCode(code) || code == 0 ? MakeCell(' ', CellAttribute(cell)) : cell;
}

// The pictures of the round trip; each must fit the 50-line page.
struct RoundTripCase {
  const char* Name;
  ::Picture Picture;
};

std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  cases.push_back({"every code, attributes stepping through all 256",
                   MakePicture(80, 20, [](int r, int c) {
                     // 1600 cells bring every code round at least six times. Adding r changes the
                     // attribute between rounds; with i * 7 alone, cells 256 apart would be alike
                     // in both code and attribute.
                     const int i = r * 80 + c;
                     return MakeCell(static_cast<std::uint8_t>(i), static_cast<Attribute>(i * 7 + r));
                   })});
  cases.push_back({"every attribute after every other one",
                   MakePicture(64, 32, [](int r, int c) {
                     // Even columns take 37 times the pair's number, odd ones the number itself:
                     // pair 1 is 37 then 1, pair 2 is 74 then 2. The attribute thus jumps far at
                     // nearly every cell.
                     return MakeCell('A' + c % 26, static_cast<Attribute>((r * 64 + c) / 2 * ((c & 1) ? 1 : 37)));
                   })});
  // Runs of the console's blank of each length, at the start, the middle and
  // the end of rows, in rows that fill column 80 and rows that do not.
  cases.push_back({"blank runs",
                   MakePicture(80, 12, [](int r, int c) {
                     // Row r repeats r + 1 blanks and two letters, so row 2 is three blanks, "xx",
                     // three blanks and so on. The last column falls on a letter in rows 1, 2 and
                     // 7, which therefore fill column 80.
                     const int run = r + 1;
                     if (r == 5) return kConsoleBlank;  // a whole row of them
                     if (c % (run + 2) < run || (r % 3 == 0 && c >= 70)) return kConsoleBlank;
                     return MakeCell('x', static_cast<Attribute>(0x1E + r));
                   })});
  cases.push_back({"full rows, then a blank row, then a row starting blank",
                   MakePicture(80, 6, [](int r, int c) {
                     // Row 1 fills column 80 and wraps, so the cursor already stands on the blank
                     // row 2 when that row's turn comes; row 3 then starts with four cells that
                     // can be skipped.
                     if (r == 2) return kConsoleBlank;
                     if (r == 3 && c < 4) return kConsoleBlank;
                     return MakeCell(static_cast<std::uint8_t>(0xB0 + c % 4), static_cast<Attribute>(0x9C - r));
                   })});
  cases.push_back({"blanks that are not the console's own",
                   MakePicture(30, 4, [](int r, int c) {
                     // Each differs from kConsoleBlank in code or attribute, so skipping one would
                     // leave the wrong cell on the page. Adding r shifts the order, so each row
                     // starts with a different one.
                     const Cell blanks[] = {Cell{0}, MakeCell(' ', 0x00), MakeCell(' ', 0x70), MakeCell(0xFF, 7),
                                            MakeCell(' ', 0x87), MakeCell(' ', 0x0F)};
                     return blanks[(r + c) % 6];
                   })});
  // Read whole, these bytes are valid UTF-8: the import must not take them so.
  cases.push_back({"CP437 that happens to be UTF-8", MakePicture(12, 3, [](int r, int c) {
                     // C3 A9 and C4 B3 are one character each in UTF-8 but two cells each in
                     // CP437. The attribute changes only between rows, so no colour change splits
                     // the pairs.
                     const std::uint8_t codes[] = {0xC3, 0xA9, 'a', 0xC4, 0xB3, ' '};
                     return MakeCell(codes[c % 6], static_cast<Attribute>(0x07 + r));
                   })});
  cases.push_back({"a narrow block", MakePicture(13, 5, [](int r, int c) {
                     return MakeCell(static_cast<std::uint8_t>('a' + r), static_cast<Attribute>(c * 19));
                   })});
  cases.push_back({"as tall as the page", MakePicture(80, 50, [](int r, int c) {
                     // Fills the page to its last corner, where a wrap or line feed too many would
                     // scroll the first row away.
                     return MakeCell(static_cast<std::uint8_t>(r + c), static_cast<Attribute>(r * 5 + c));
                   })});
  return cases;
}

}  // namespace

// Each picture goes through three steps: a block file, the viewer's ANSI export, then the editor's
// /N import, whose page is compared cell by cell.
TEST(ExportAnsi, OurOwnImportGivesBackTheSameCells) {
  TempDir dir;
  for (const RoundTripCase& c : RoundTripCases()) {
    SCOPED_TRACE(c.Name);
    WritePicture("PIC.BIN", c.Picture);
    const ViewerRun run = RunViewer({"--ansi", "PIC.BIN", "-o", "ART.ANS"});
    // Each case reuses both file names, so stop here on a failed export, or the editor could read
    // the previous case's ART.ANS.
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;

    auto s = RunEditorKeys("ART.ANS /N /50", {kKeyF10, 'y'});
    for (int row = 1; row <= 50; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        // Cells outside the picture are checked too, so stray text, spilled colour or a scrolled
        // page fails. PageCell counts from 1, Cells from 0.
        const bool inside = row <= c.Picture.Height && column <= c.Picture.Width;
        const Cell expected =
            inside ? AsAnsiShowsIt(c.Picture.Cells[(row - 1) * c.Picture.Width + column - 1]) : kConsoleBlank;
        ASSERT_EQ(PageCell(*s, row, column), expected) << "row " << row << " column " << column;
      }
  }
}

TEST(ExportAnsi, UsesOnlyTheDosDriversSequencesAndCrLf) {
  for (const RoundTripCase& c : RoundTripCases()) {
    SCOPED_TRACE(c.Name);
    const std::string ansi = WriteAnsi(c.Picture, true);
    // The Ctrl-Z stands at end, followed by the 128 bytes of the SAUCE record.
    const std::size_t end = ansi.size() - 129;
    ASSERT_EQ(ansi.substr(end - 4, 5), "\x1b[0m\x1a");
    for (std::size_t i = 0; i < end; ++i) {
      if (ansi[i] == '\n') {
        ASSERT_EQ(ansi[i - 1], '\r') << "a lone LF at " << i;
      }
      if (ansi[i] == '\r') {
        ASSERT_EQ(ansi[i + 1], '\n') << "a lone CR at " << i;
      }
      ASSERT_NE(ansi[i], '\x1a') << "Ctrl-Z inside the picture at " << i;
      if (ansi[i] != '\x1b') continue;
      ASSERT_EQ(ansi[i + 1], '[');
      // The wrap goes off only for the last cell of a row, which then ends
      // in CR LF or ends the picture.
      if (ansi.compare(i, 5, "\x1b[=7l") == 0) {
        // The switch-off takes 5 bytes, the cell 1 and the switch-on 5, so the row ends at i + 11.
        // The other ending is the closing 4-byte ESC[0m before the Ctrl-Z.
        EXPECT_EQ(ansi.substr(i + 6, 5), "\x1b[=7h");
        EXPECT_TRUE(ansi.compare(i + 11, 2, "\r\n") == 0 || i + 11 + 4 == end) << "at " << i;
        i += 10;
        continue;
      }
      // In a narrower picture the last cell of a row stands between a
      // cursor save and restore, and the row then ends.
      if (ansi.compare(i, 3, "\x1b[s") == 0) {
        // Here the group is 3 + 1 + 3 bytes; at the full 80 columns only the wrap switch above may
        // be used.
        EXPECT_LT(c.Picture.Width, kColumns);
        EXPECT_EQ(ansi.substr(i + 4, 3), "\x1b[u");
        EXPECT_TRUE(ansi.compare(i + 7, 2, "\r\n") == 0 || i + 7 + 4 == end) << "at " << i;
        i += 6;
        continue;
      }
      // Walks over digits and semicolons to the byte that names the command; for ESC[0;32m that is
      // the m.
      std::size_t final = i + 2;
      while (final < end && (std::isdigit(static_cast<unsigned char>(ansi[final])) || ansi[final] == ';')) ++final;
      const std::string parameters = ansi.substr(i + 2, final - i - 2);
      if (ansi[final] == 'C') continue;  // cursor forward over blanks
      ASSERT_EQ(ansi[final], 'm') << "sequence at " << i;
      std::size_t at = 0;
      // "0;1;33;44" is 9 long and is read at 0, 2, 4 and 7; the next start, 10, ends the loop. min
      // turns npos into the end of the text, and an empty field makes stoi throw, which fails the
      // test.
      while (at <= parameters.size()) {
        const std::size_t semicolon = std::min(parameters.find(';', at), parameters.size());
        const int code = std::stoi(parameters.substr(at, semicolon - at));
        // No code here switches off just bright or blink, so dropping either takes a 0 and then
        // the colours again.
        EXPECT_TRUE(code == 0 || code == 1 || code == 5 || (code >= 30 && code <= 37) || (code >= 40 && code <= 47))
            << "SGR " << code;
        at = semicolon + 1;
      }
    }
  }
}

// One-row pictures with the exact bytes expected. A change is sent as extra codes or as a reset:
// from 0x1E to 0x07 ESC[0m does it all, while from 0x0A to 0x02 the reset must be followed by 32
// to keep the green.
TEST(ExportAnsi, SendsTheFewestBytesForEachChange) {
  const Cell blank = kConsoleBlank;
  // Skipping five blanks costs 4 bytes, ESC[5C, against 5 spaces; three would cost 4 against 3, so
  // they are written. Between two 0x1E cells one blank is skipped with ESC[C, as writing it would
  // mean a reset and the colours anew.
  struct Case {
    const char* Name;
    std::vector<Cell> Row;
    std::string Picture;  // what comes before the final ESC[0m
  } cases[] = {
      {"the first cell resets whatever the console had", {MakeCell('A', 0x07)}, "\x1b[0mA"},
      {"one colour changes", {MakeCell('A', 0x07), MakeCell('B', 0x02)}, "\x1b[0mA\x1b[32mB"},
      {"bright on", {MakeCell('A', 0x02), MakeCell('B', 0x0A)}, "\x1b[0;32mA\x1b[1mB"},
      {"bright off needs the reset", {MakeCell('A', 0x0A), MakeCell('B', 0x02)}, "\x1b[0;1;32mA\x1b[0;32mB"},
      {"blink off to the defaults", {MakeCell('A', 0x87), MakeCell('B', 0x07)}, "\x1b[0;5mA\x1b[0mB"},
      {"a reset is shorter than three changes back",
       {MakeCell('A', 0x1E), MakeCell('B', 0x07)}, "\x1b[0;1;33;44mA\x1b[0mB"},
      {"two blanks are written", {MakeCell('A', 0x07), blank, blank, MakeCell('B', 0x07)}, "\x1b[0mA  B"},
      {"three blanks are written too", {MakeCell('A', 0x07), blank, blank, blank, MakeCell('B', 0x07)},
       "\x1b[0mA   B"},
      {"five blanks are skipped", {MakeCell('A', 0x07), blank, blank, blank, blank, blank, MakeCell('B', 0x07)},
       "\x1b[0mA\x1b[5CB"},
      {"one blank between colours is skipped",
       {MakeCell('A', 0x1E), blank, MakeCell('B', 0x1E)}, "\x1b[0;1;33;44mA\x1b[CB"},
      {"blanks at the end are left out", {MakeCell('A', 0x07), blank, blank}, "\x1b[0mA"},
      {"control codes are blanks", {MakeCell(0x1B, 0x07), MakeCell(0x0A, 0x07), MakeCell(0x1A, 0x07)},
       "\x1b[0m   "},
  };
  for (const Case& c : cases) {
    // A full-width row: its blank tail is left to the console.
    std::vector<Cell> row = c.Row;
    row.resize(kColumns, blank);
    const Picture picture = PictureOf(kColumns, 1, row);
    const std::string ansi = WriteAnsi(picture, true);
    // The 133 bytes cut off are the 4 of ESC[0m, the Ctrl-Z and the 128-byte record.
    EXPECT_EQ(ansi.substr(0, ansi.size() - 133), c.Picture) << c.Name;
  }
}

TEST(ExportAnsi, EndsRowsWithCrLfUnlessColumn80WrappedAlready) {
  Picture picture = MakePicture(80, 3, [](int r, int c) {
    if (r == 1) return c == 0 ? MakeCell('B', 7) : kConsoleBlank;
    return MakeCell('A', 7);
  });
  const std::string ansi = WriteAnsi(picture, true);
  // Row 1 wraps by itself; row 2 ends in CR LF; the last row ends the picture.
  // The last cell of all is written with the DOS driver's wrap off.
  EXPECT_EQ(ansi.substr(0, ansi.size() - 128),
            "\x1b[0m" + std::string(80, 'A') + "B\r\n" + std::string(79, 'A') + "\x1b[=7lA\x1b[=7h\x1b[0m\x1a");
  // A row after a wrap starts with a character, even a blank one.
  picture.Cells[80] = kConsoleBlank;
  // Offset 84 is past the first ESC[0m and 80 letters. Without the space, a terminal that puts off
  // the wrap until the next character would take the CR LF as the end of row 1 and lose the blank
  // row.
  const std::string blankStart = WriteAnsi(picture, true);
  EXPECT_EQ(blankStart.substr(84, 3), " \r\n");
}

// The fields of the last 128 bytes are checked by offset, the text fields each beginning where the
// one before ends: 7 + 35 = 42 for the author and 42 + 20 = 62 for the group.
TEST(ExportAnsi, SauceRecordSaysWhatTheOptionsGave) {
  TempDir dir;
  WritePicture("PIC.BIN", MakePicture(40, 7, [](int, int) { return MakeCell('#', 0x9F); }));
  struct Case {
    // Both spellings are covered, --title=T and --author A as two words. Too long a title is cut:
    // 50 letters leave 35. A control code or a character without a close CP437 glyph, such as the
    // euro sign, becomes a question mark.
    std::vector<std::string> Options;
    std::string Title, Author, Group;
    std::uint8_t Flags;
  } cases[] = {
      {{}, "", "", "", 0},
      {{"--title=Harbour at night", "--author", "Mira", "--group=ACiD-like", "--ice"},
       "Harbour at night", "Mira", "ACiD-like", 1},
      {{"--title", std::string(50, 'T'), "--author=Caf\xC3\xA9 \xE2\x94\x8C"}, std::string(35, 'T'),
       "Caf\x82 \xDA", "", 0},
      {{"--title=bell\a and escape\x1b"}, "bell? and escape?", "", "", 0},
      // Decomposed accents compose, and what CP437 draws closely is that glyph.
      {{"--title=\xE2\x80\x9C" "Cafe\xCC\x81\xE2\x80\x9D \xE2\x94\x8F\xE2\x94\x81 \xE2\x82\xAC"}, "\"Caf\x82\" \xDA\xC4 ?", "", "", 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--ansi", "PIC.BIN"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const ViewerRun run = RunViewer(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::string& ansi = run.Stdout;
    ASSERT_GT(ansi.size(), 129u);
    const std::string sauce = ansi.substr(ansi.size() - 128);
    EXPECT_EQ(ansi[ansi.size() - 129], '\x1a');
    EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
    auto padded = [](const std::string& text, std::size_t length) { return text + std::string(length - text.size(), ' '); };
    EXPECT_EQ(sauce.substr(7, 35), padded(c.Title, 35));
    EXPECT_EQ(sauce.substr(42, 20), padded(c.Author, 20));
    EXPECT_EQ(sauce.substr(62, 20), padded(c.Group, 20));
    // The date changes from day to day, so just its eight digits are checked.
    EXPECT_TRUE(std::all_of(sauce.begin() + 82, sauce.begin() + 90, ::isdigit)) << sauce.substr(82, 8);
    // Low byte first: the width's bytes 0x28 0x00 give 40. The cast stops sign extension of bytes
    // above 0x7F.
    auto word = [&sauce](std::size_t at, int bytes) {
      std::uint32_t value = 0;
      for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(sauce[at + i]);
      return value;
    };
    EXPECT_EQ(word(90, 4), ansi.size() - 129);  // the picture up to its Ctrl-Z
    EXPECT_EQ(sauce[94], 1);                    // character data
    EXPECT_EQ(sauce[95], 1);                    // ANSi
    EXPECT_EQ(word(96, 2), 40u);
    EXPECT_EQ(word(98, 2), 7u);
    EXPECT_EQ(static_cast<std::uint8_t>(sauce[105]), c.Flags);
    EXPECT_EQ(sauce.substr(106), std::string("IBM VGA") + std::string(15, '\0'));
  }
}

// UTF-8 output draws control codes instead of blanking them: 0x1B shows as an arrow, U+2190.
// Colours are sent only on a change, and each line starts with both afresh, since the line before
// ended in a reset.
TEST(ExportUtf8, ShowsTheFrontsGlyphsWithAResetAtEachLineEnd) {
  Picture picture = MakePicture(3, 2, [](int r, int c) {
    // The space in 0x40 changes both colours, but just the background is sent, since a space shows
    // no foreground.
    const Cell cells[2][3] = {{MakeCell(0xC9, 0x1E), MakeCell(0x01, 0x1E), MakeCell(' ', 0x40)},
                              {MakeCell('A', 0x8C), MakeCell('B', 0x0C), MakeCell(0x1B, 0x07)}};
    return cells[r][c];
  });
  // In the 256-colour case blue 0x0000AA becomes 19 = 16 + 3, the nearest blue in the palette's
  // cube. With ice, bit 7 of 0x8C gives background 100 in place of 40, and blink is not sent.
  struct Case {
    ColourDepth Depth;
    bool Ice;
    std::string Text;
  } cases[] = {
      {ColourDepth::TrueColour, false,
       "\x1b[38;2;255;255;85;48;2;0;0;170m\u2554\u263A\x1b[48;2;170;0;0m \x1b[0m\n"
       "\x1b[38;2;255;85;85;48;2;0;0;0;5mA\x1b[25mB\x1b[38;2;170;170;170m\u2190\x1b[0m\n"},
      {ColourDepth::Sixteen, false,
       "\x1b[93;44m\u2554\u263A\x1b[41m \x1b[0m\n\x1b[91;40;5mA\x1b[25mB\x1b[37m\u2190\x1b[0m\n"},
      {ColourDepth::Indexed256, false,
       "\x1b[38;5;227;48;5;19m\u2554\u263A\x1b[48;5;124m \x1b[0m\n"
       "\x1b[38;5;203;48;5;16;5mA\x1b[25mB\x1b[38;5;248m\u2190\x1b[0m\n"},
      {ColourDepth::Sixteen, true,
       "\x1b[93;44m\u2554\u263A\x1b[41m \x1b[0m\n\x1b[91;100mA\x1b[40mB\x1b[37m\u2190\x1b[0m\n"},
  };
  for (const Case& c : cases) {
    picture.Ice = c.Ice;
    EXPECT_EQ(WriteUtf8(picture, c.Depth), c.Text) << static_cast<int>(c.Depth);
  }
}

TEST(ExportCommand, ErrorsGoToStderrWithExitCode1) {
  TempDir dir;
  WritePicture("PIC.BIN", MakePicture(4, 2, [](int, int) { return MakeCell('x', 7); }));
  dir.Write("EMPTY.BIN", "");
  dir.Write("WIDE.BIN", std::string("\x01\x00", 2));
  dir.Write("BIG.BIN", std::string(9603, '\x01'));
  struct Case {
    // Bad options are paired with the readable PIC.BIN, so the message cannot come from the file.
    std::vector<std::string> Arguments;
    std::string Error;
  } cases[] = {
      {{"--ansi", "MISSING.BIN"}, "ERROR! File not found.\n"},
      {{"--ansi", "MISSING"}, "ERROR! File not found.\n"},
      {{"--from=ansi", "--utf8", "missing.ans"}, "ERROR! File not found.\n"},
      {{"--ansi", "EMPTY.BIN"}, "ERROR! Error reading file.\n"},
      {{"--utf8", "WIDE.BIN"}, "ERROR! Invalid file format.\n"},
      {{"--png", "BIG.BIN", "-o", "x.png"}, "ERROR! Invalid file format.\n"},
      {{"--ansi", "--utf8", "PIC.BIN"}, "ERROR! Choose one of --ansi, --utf8, --png, --xbin, --bin and --block.\n"},
      {{"--ice", "PIC.BIN"}, "ERROR! Choose one of --ansi, --utf8, --png, --xbin, --bin and --block.\n"},
      {{"--ansi"}, "ERROR! Give one file to export.\n"},
      {{"--ansi", "PIC.BIN", "PIC.BIN"}, "ERROR! Give one file to export.\n"},
      {{"--ansi", "--bold", "PIC.BIN"}, "ERROR! Unknown option: --bold\n"},
      {{"--utf8", "--colors=88", "PIC.BIN"}, "ERROR! Bad value for --colors: 88\n"},
      {{"--png", "--font-width=10", "PIC.BIN"}, "ERROR! Bad value for --font-width: 10\n"},
      {{"--ansi", "--from=pdf", "PIC.BIN"}, "ERROR! Bad value for --from: pdf\n"},
      {{"--ansi", "--lines=24", "PIC.BIN"}, "ERROR! Bad value for --lines: 24\n"},
      {{"--ansi", "PIC.BIN", "-o"}, "ERROR! Option -o needs a value.\n"},
      {{"--ansi", "PIC.BIN", "-o", "no/such/dir/out.ans"}, "ERROR! Error writing file.\n"},
  };
  for (const Case& c : cases) {
    const ViewerRun run = RunViewer(c.Arguments);
    EXPECT_EQ(run.ExitCode, 1) << c.Arguments[0];
    EXPECT_EQ(run.Stderr, c.Error) << c.Arguments.back();
    EXPECT_EQ(run.Stdout, "") << c.Arguments.back();
  }
}

TEST(ExportCommand, NeedsNoTerminalAndWritesStdoutOrTheFile) {
  TempDir dir;
  const Picture picture = MakePicture(5, 3, [](int r, int c) { return MakeCell('a' + c, 0x10 * r + 0x0F); });
  // The name is in lower case, and the runs below call it pic, leaving the viewer to supply the
  // extension.
  WritePicture("pic.bin", picture);
  const std::string ansi = WriteAnsi(picture, true);
  // Display code 1: no terminal, or one without colours.
  const ViewerRun toStdout = RunViewer({"--utf8", "pic"}, 1);
  EXPECT_EQ(toStdout.ExitCode, 0) << toStdout.Stderr;
  EXPECT_EQ(toStdout.Stdout, WriteUtf8(picture, ColourDepth::TrueColour));

  const ViewerRun toFile = RunViewer({"--ansi", "-o", "out.ans", "pic"}, 1);
  EXPECT_EQ(toFile.ExitCode, 0) << toFile.Stderr;
  EXPECT_EQ(toFile.Stdout, "");
  const std::string written = dir.Read("out.ans");
  // The same file but for its date.
  ASSERT_EQ(written.size(), ansi.size());
  // The two exports may fall on either side of midnight, so bytes 82 to 89 of the record are left
  // out.
  EXPECT_EQ(written.substr(0, written.size() - 128 + 82), ansi.substr(0, ansi.size() - 128 + 82));
  EXPECT_EQ(written.substr(written.size() - 128 + 90), ansi.substr(ansi.size() - 128 + 90));
}

TEST(ExportCommand, PngGoesToStdoutOnlyWhenItIsNoTerminal) {
  TempDir dir;
  WritePicture("PIC.BIN", MakePicture(2, 1, [](int, int) { return MakeCell('x', 7); }));
  // Checked before the font is loaded: the refusal needs none, so it is tested even where the rest
  // is skipped.
  const ViewerRun terminal = RunViewer({"--png", "PIC.BIN"}, 7, true);
  EXPECT_EQ(terminal.ExitCode, 1);
  EXPECT_EQ(terminal.Stderr, "ERROR! A PNG picture needs -o OUT.png, or stdout sent to a file or pipe.\n");
  EXPECT_EQ(terminal.Stdout, "");
  ConsoleFont font;
  Text error;
  if (!LoadConsoleFont(kConsoleFontPath, font, error)) GTEST_SKIP() << error;
  const ViewerRun pipe = RunViewer({"--png", "PIC.BIN"}, 7, false);
  EXPECT_EQ(pipe.ExitCode, 0) << pipe.Stderr;
  EXPECT_EQ(pipe.Stdout.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(ExportCommand, HelpAddsTheExportOptionsBelowTheSyntax) {
  for (const char* option : {"--help", "-h"}) {
    const ViewerRun run = RunViewer({option});
    EXPECT_EQ(run.ExitCode, 0);
    // rfind with start 0 can match only at offset 0, so this tests how the text begins.
    EXPECT_EQ(run.Stdout.rfind("Syntax  : ZENView filename [row,col] [mode]\r\n", 0), 0u) << run.Stdout;
    for (const char* text : {"--ansi", "--utf8", "--png", "--colors=16|256|24bit", "--font-width=8|9", "--ice",
                             "--from=ansi", "--lines=N", "-o out", "--title=T", "--author=A", "--group=G"})
      EXPECT_NE(run.Stdout.find(text), std::string::npos) << option << ": " << text;
  }
}

// The converter takes text and ANSI files as the editor's /A and /N do: its
// ANSI of a file gives the editor the page its own import of it gives.
TEST(ExportFrom, GivesTheEditorsOwnImport) {
  TempDir dir;
  struct Case {
    const char* Name;
    const char* From;
    const char* EditorOption;
    // The ANSI bytes carry on after the Ctrl-Z that ends the art; the text has a tab, both kinds
    // of line end, a line of 96 characters and no final line end.
    std::string Bytes;
  } cases[] = {
      {"ANSI art", "--from=ansi", "/N",
       "\x1b[2J\x1b[1;33;44mHello\x1b[0m\r\n\x1b[5C\x1b[31;47mred\x1b[5;42m!\x1b[10;70H\x1b[1;36mthere\x1b[K\x1a"
       "SAUCE00 ignored"},
      {"text", "--from=text", "/A", "first line\r\nsecond\tline\nthird " + std::string(90, '=') + "\r\nlast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    dir.Write("SOURCE.TXT", c.Bytes);
    auto original = RunEditorKeys(std::string("SOURCE.TXT ") + c.EditorOption, {kKeyF10, 'y'});
    // The editor's page is 25 rows; the picture alone is as tall as its text.
    const ViewerRun run = RunViewer({c.From, "--lines=25", "--ansi", "SOURCE.TXT", "-o", "COPY.ANS"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // /N in both cases: the copy is ANSI even when the source was text.
    auto copy = RunEditorKeys("COPY.ANS /N", {kKeyF10, 'y'});
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        Cell expected = PageCell(*original, row, column);
        // The page's empty cells are black on black; an ANSI file draws blanks.
        if (expected == 0) expected = MakeCell(0, 0);
        ASSERT_EQ(PageCell(*copy, row, column), AsAnsiShowsIt(expected)) << "row " << row << " column " << column;
      }
  }
}

TEST(ExportFrom, FilesTallerThanThePageKeepTheirHeight) {
  TempDir dir;
  std::string tall;
  // The colour digit is row % 8, so row 40 is sent as 1;30. Its CR LF moves on to row 41, which
  // must not count as part of the picture.
  for (int row = 1; row <= 40; ++row) tall += "\x1b[1;3" + std::to_string(row % 8) + "mrow " + std::to_string(row) + "\r\n";
  dir.Write("TALL.ANS", tall);
  std::string text;
  for (int row = 1; row <= 300; ++row) text += "line " + std::to_string(row) + "\n";
  dir.Write("LONG.TXT", text);
  dir.Write("SHORT.TXT", "one\ntwo\n");
  struct Case {
    std::vector<std::string> Arguments;
    // --lines sets the least height, not a limit: 40 rows stay 40 with 25 and become 50 with 50.
    int Height;
  } cases[] = {
      {{"--from=ansi", "TALL.ANS"}, 40},
      {{"--from=ansi", "--lines=50", "TALL.ANS"}, 50},
      {{"--from=ansi", "--lines=25", "TALL.ANS"}, 40},
      {{"--from=text", "SHORT.TXT"}, 2},
      {{"--from=text", "--lines", "43", "SHORT.TXT"}, 43},
      {{"--from=text", "LONG.TXT"}, 300},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--utf8"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const ViewerRun run = RunViewer(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(std::count(run.Stdout.begin(), run.Stdout.end(), '\n'), c.Height) << c.Arguments.back();
  }
  // The rows are all there, the 40th last.
  const ViewerRun run = RunViewer({"--utf8", "--from=ansi", "TALL.ANS"});
  const std::size_t last = run.Stdout.rfind("row 40");
  EXPECT_NE(last, std::string::npos);
  // No line ends in the blanks on black that a terminal shows by itself.
  EXPECT_NE(run.Stdout.find("row 1\x1b[0m\n"), std::string::npos);
  // The first LF after the last row is the final byte, so nothing follows row 40.
  EXPECT_EQ(run.Stdout.find('\n', last), run.Stdout.size() - 1);
}
