// Imports that need more than a fixture case can say: reads past a read's
// size, the status line over the bottom row, read-only and huge files, the
// interpreter's own start. The plain end states are cases under
// tests/cases/import.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/ansi.h"
#include "support/headless_run.h"

using namespace std::string_literals;

namespace {

class Import : public ::testing::Test {
 protected:
  // Runs the editor on FILE.TXT with the options and quits at once.
  std::unique_ptr<EditorState> Run(const std::string& bytes, const std::string& options,
                                   std::initializer_list<KeyCode> keys = {kKeyF10, 'y'}) {
    dir.Write("FILE.TXT", bytes);
    auto state = RunEditorKeys("FILE.TXT " + options, keys);
    EXPECT_FALSE(HeadlessScriptExhausted());
    return state;
  }

  TempDir dir;
};

// Each expected row holds its text in attribute 7 and nothing after it; an
// empty text is a row left untouched. Every row after the last is untouched.
void ExpectRows(EditorState& s, const std::vector<std::string>& rows, const char* name) {
  for (int row = 1; row <= s.Geometry.LineCount; ++row) {
    const std::string text = row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
    for (int column = 1; column <= kColumns; ++column) {
      const Cell expected = column <= static_cast<int>(text.size())
                                ? MakeCell(static_cast<std::uint8_t>(text[column - 1]), kAttrNormal)
                                : Cell{0};
      ASSERT_EQ(PageCell(s, row, column), expected) << name << ": row " << row << " column " << column;
    }
  }
}

// A file for "/A" and the rows it must give.
struct AsciiCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Rows;
};

}  // namespace

TEST_F(Import, AsciiDoesNothingWithoutAFile) {
  auto missing = RunEditorKeys("NONE.TXT /A", {kKeyF10, 'y'});
  ExpectRows(*missing, {}, "missing file");
  auto empty = Run("", "/A");
  ExpectRows(*empty, {}, "empty file");
  EXPECT_EQ(empty->FileName, "FILE.BIN");
  // A wildcard finds a size but names no file to open.
  dir.Write("RO.TXT", "TEXT\r\n");
  for (const char* tail : {"R?.TXT /A", "R?.TXT /N"}) {
    auto unopened = RunEditorKeys(tail, {kKeyF10, 'y'});
    ExpectRows(*unopened, {}, tail);
    EXPECT_EQ(unopened->Clipboard.Width, 0) << tail;
  }
}

// The text is only read: a file nobody may write imports all the same.
TEST_F(Import, AReadOnlyFileImports) {
  // In UTF-8, which is told by reading it too.
  ASSERT_EQ(chmod(dir.Write("RO.TXT", "TEXT \xe2\x94\x80\r\n").c_str(), 0444), 0);
  auto ascii = RunEditorKeys("RO.TXT /A", {kKeyF10, 'y'});
  ExpectRows(*ascii, {"TEXT \xc4"}, "ascii");
  auto ansi = RunEditorKeys("RO.TXT /N", {kKeyF10, 'y'});
  EXPECT_EQ(PageCell(*ansi, 1, 4), MakeCell('T', kAttrNormal));
  EXPECT_EQ(PageCell(*ansi, 1, 6), MakeCell(0xC4, kAttrNormal));
  EXPECT_EQ(ansi->Clipboard.Width, 80);
}

// The first save offers the name with ".BIN", so the text stays; typing the
// text's own name on purpose still replaces it.
TEST_F(Import, TheFirstSaveKeepsTheImportedText) {
  const std::string text = "TEXT\r\n";
  for (const char* options : {"/A", "/N"}) {
    SCOPED_TRACE(options);
    auto s = Run(text, options, {kKeyF9, kKeyF1, kKeyEnter, kKeyEnter, kKeyEnter, 'x', kKeyF10, 'y'});
    EXPECT_EQ(s->FileName, "FILE.BIN");
    EXPECT_EQ(dir.Read("FILE.TXT"), text);
    EXPECT_EQ(dir.Read("FILE.BIN").size(), 4u);
  }
  dir.Write("FILE.TXT", text);
  auto replaced = RunEditorScript(
      [] {
        PushKeys({kKeyF9, kKeyF1});
        PushRepeat(kKeyBackspace, 20);
        PushText("FILE.TXT");
        PushKeys({kKeyEnter, kKeyEnter, kKeyEnter, 'x', kKeyF10, 'y'});
      },
      "FILE.TXT /A");
  EXPECT_EQ(replaced->FileName, "FILE.TXT");
  EXPECT_EQ(dir.Read("FILE.TXT").size(), 4u);
}

TEST_F(Import, AsciiFillsTheBottomRowUnderTheStatusLine) {
  std::string bytes;
  std::vector<std::string> rows;
  for (int i = 1; i <= 30; ++i) {
    bytes += "LINE" + std::to_string(i) + "\r\n";
    if (i <= 25) rows.push_back("LINE" + std::to_string(i));
  }
  dir.Write("FILE.TXT", bytes);
  InstallHeadless();
  std::string underStatus, afterToggle;
  HeadlessPushProbe([&] { underStatus = ScreenRowText(25, 1, 6); });
  HeadlessPushKey(kKeyAltF1);
  HeadlessPushProbe([&] { afterToggle = ScreenRowText(25, 1, 6); });
  HeadlessPushKey(kKeyF10);
  HeadlessPushKey('y');
  SetCommandTail("FILE.TXT /A");
  EditorState s;
  EndProgram(RunZentile(s));
  EXPECT_FALSE(HeadlessScriptExhausted());
  ExpectRows(s, rows, "30 lines on 25 rows");
  EXPECT_NE(underStatus, "LINE25");
  EXPECT_EQ(afterToggle, "LINE25");
}

TEST_F(Import, AsciiWorksInTheGraphicsForms) {
  std::string bytes;
  std::vector<std::string> rows;
  for (int i = 1; i <= 32; ++i) {
    bytes += "ROW" + std::to_string(i) + "\n";
    if (i <= 30) rows.push_back("ROW" + std::to_string(i));
  }
  auto s = Run(bytes, "/A /30");
  EXPECT_TRUE(s->GraphicsMode);
  ASSERT_EQ(s->Geometry.LineCount, 30);
  ExpectRows(*s, rows, "/A /30");
}

namespace {

// What the page must hold after an ANSI import: the cells given, blanks in
// attribute 7 wherever the text did not write.
void ExpectScreenPage(EditorState& s, const std::vector<std::pair<int, std::pair<int, Cell>>>& written,
                      const char* name) {
  for (int row = 1; row <= s.Geometry.LineCount; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      Cell expected = MakeCell(' ', kAttrNormal);
      for (const auto& [r, cell] : written)
        if (r == row && cell.first == column) expected = cell.second;
      ASSERT_EQ(PageCell(s, row, column), expected) << name << ": row " << row << " column " << column;
    }
  }
}

}  // namespace

TEST_F(Import, AnsiReadsTextsOfAnySize) {
  std::string art = "\x1b[2J";
  art += std::string(65535 - art.size() - 2, 'x');
  art += "\x1b[1;34m";  // its third byte is the first of the second read
  art += std::string(5000, 'y');
  art += "\x1b[H\x1b[31mEND";
  auto s = Run(art, "/N");
  // Bold from the sequence that straddled the reads is still on.
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('E', 0x0C));
  EXPECT_EQ(PageCell(*s, 1, 3), MakeCell('D', 0x0C));
  EXPECT_EQ(PageCell(*s, 1, 4), MakeCell('y', 0x09));
  // 70529 characters from the top left: the last one lands in column 49 of
  // the bottom row, which came in blank when the screen last scrolled.
  EXPECT_EQ(PageCell(*s, 24, 1), MakeCell('y', 0x09));
  EXPECT_EQ(PageCell(*s, 25, 49), MakeCell('y', 0x09));
  EXPECT_EQ(PageCell(*s, 25, 50), MakeCell(' ', kAttrNormal));
}

TEST_F(Import, AsciiPassesOverAHugeLineAndGoesOn) {
  // 256 MiB of NULs without a line end, then two lines; sparse, so cheap.
  const std::string path = dir.Write("HUGE.TXT", "");
  const off_t length = off_t{256} << 20;
  ASSERT_EQ(truncate(path.c_str(), length), 0);
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << "\nSECOND\r\nTHIRD";
  }
  auto s = RunEditorKeys("HUGE.TXT /A", {kKeyF10, 'y'});
  ExpectRows(*s, {std::string(80, '\0'), "SECOND", "THIRD"}, "huge line");
}

// The interpreter starts fresh whatever the console held before.
TEST(ImportAnsiDirect, StartsAtTheTopLeftOfABlankScreenInColourSeven) {
  TempDir dir;
  dir.Write("ART.ANS", "A\x1b[uB");
  InstallHeadless();
  ConsoleWrite("\x1b[10;10H\x1b[s\x1b[44mjunk\x1b[3");
  EditorState s;
  s.FileName = "ART.ANS";
  ImportAnsi(s);
  EXPECT_EQ(PageCell(s, 1, 1), MakeCell('B', kAttrNormal));  // saved cursor forgotten: home
  EXPECT_EQ(PageCell(s, 10, 10), MakeCell(' ', kAttrNormal));
  EXPECT_EQ(PageCell(s, 10, 11), MakeCell(' ', kAttrNormal));
}

namespace {

// A SAUCE record for character data of the file type and width given, with
// comment lines before it and the Ctrl-Z that ends the text.
std::string Sauce(int fileType, int width, int comments = 0) {
  std::string tail = "\x1a";
  if (comments > 0) {
    tail += "COMNT";
    for (int i = 0; i < comments; ++i) tail += std::string(64, static_cast<char>('0' + i));
  }
  std::string record = "SAUCE00";
  record += std::string(35, 'T') + std::string(20, 'A') + std::string(20, 'G') + "20261221";
  record += std::string("\x84\x99\x0d\x0a", 4);  // a file size no text would hold
  record += '\x01';                              // character data
  record += static_cast<char>(fileType);
  record += static_cast<char>(width & 0xFF);
  record += static_cast<char>(width >> 8);
  record += std::string(6, '\0');
  record += static_cast<char>(comments);
  record += '\0';
  record += std::string(22, '\0');
  return tail + record;
}

// A file for "/N" and the cells it must write; every other cell is a blank in 7.
using Cells = std::vector<std::pair<int, std::pair<int, Cell>>>;
struct AnsiCase {
  const char* Name;
  std::string Bytes;
  Cells Written;
};

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

}  // namespace

// Text files of today's systems: UTF-8 when all of the text is, one cell a
// character through the front's table; every other file byte for byte.
TEST_F(Import, AsciiReadsUtf8TextAsCp437Cells) {
  const AsciiCase cases[] = {
      {"UTF-8 text", "Caf\xc3\xa9 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x80\xe2\x94\x90\r\nna\xc3\xafve\n",
       {"Caf\x82 \xda\xc4\xc4\xbf", "na\x8bve"}},
      {"UTF-8 art with boxes and blocks",
       "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n\xe2\x95\x91\xe2\x96\x88\xe2\x95\x91\n"
       "\xe2\x95\x9a\xe2\x95\x90\xe2\x95\x9d\n\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\xe2\x96\x80\xe2\x96\x84\n",
       {"\xc9\xcd\xbb", "\xba\xdb\xba", "\xc8\xcd\xbc", "\xb0\xb1\xb2\xdf\xdc"}},
      {"CP437 art holding one valid pair among invalid bytes", "\xc9\xcd\xbb\r\n\xc3\xa9\xb0\r\n",
       {"\xc9\xcd\xbb", "\xc3\xa9\xb0"}},
      {"CP437 art made of valid pairs alone is read as it always was", "plain\r\n\xdb\xdb\r\n",
       {"plain", "\xdb\xdb"}},
      {"a BOM is dropped", "\xef\xbb\xbftitle \xe2\x80\x94 one\r\n", {"title - one"}},
      {"characters CP437 lacks, wide ones and combining marks",
       "\xe2\x82\xac 5 \xe4\xb8\xad\xe6\x96\x87 e\xcc\x81q\xcc\x81!\r\n", {"? 5 ?? \x82q!"}},
      {"blocks and boxes CP437 lacks take the glyph that draws them closely",
       "\u2582\u2583\u2586\u2587\u2594\u259D\u259A\u25E4 \u250F\u2501\u2513 \U0001FB02 \u21D2\r\n",
       {"\xdc\xdc\xdb\xdb\xdf\xde\xb1\xdf \xda\xc4\xbf \xdf \x1a"}},
      {"a mark at a line's start composes with nothing", "e\r\n\xcc\x81" "a\xcc\x80\r\n", {"e", "\x85"}},
      {"control pictures are their codes", "\xe2\x98\xba\xe2\x99\xaa\xe2\x86\x90\xe2\x86\x92\xe2\x8c\x82\n",
       {"\x01\x0d\x1b\x1a\x7f"}},
      {"control bytes stay characters", "\t\xc3\xa9\x1b[31m\n", {"\t\x82\x1b[31m"}},
      {"a trailing Ctrl-Z byte is dropped", "\xc3\xa9\r\n\x1a", {"\x82"}},
      // 80 box characters take 240 bytes, more than the line buffer holds.
      {"a long UTF-8 line is cut at 80 cells", Repeat("\xe2\x94\x80", 100) + "\r\nNEXT\r\n",
       {std::string(80, '\xc4'), "NEXT"}},
      {"a character cut between two buffers", "A" + Repeat("\xe2\x94\x80", 60) + "\r\nNEXT\r\n",
       {"A" + std::string(60, '\xc4'), "NEXT"}},
      {"a SAUCE record and its comments never show",
       "\xdb art\r\nlast" + Sauce(0, 80, 2), {"\xdb art", "last"}},
      // The scene's record says CP437, however valid the bytes are as UTF-8.
      {"a file with a record is CP437: \xc2\xb4 is two corners, no accent",
       "\xc2\xb4\xc2\xb4 \xe2\x96\x88\r\n" + Sauce(0, 80), {"\xc2\xb4\xc2\xb4 \xe2\x96\x88"}},
      {"nor in a CP437 file", "\xdb art\r\n" + Sauce(1, 132, 1), {"\xdb art"}},
      {"a record without its Ctrl-Z", "line\r\n" + Sauce(0, 80).substr(1), {"line"}},
  };
  for (const AsciiCase& c : cases) {
    auto s = Run(c.Bytes, "/A");
    ExpectRows(*s, c.Rows, c.Name);
  }
}

TEST_F(Import, AnsiReadsUtf8ArtAndTodaysColours) {
  const std::string full80 = Repeat("\xe2\x96\x88", 80);
  const AnsiCase cases[] = {
      {"UTF-8 art in colour", "\x1b[1;33;44m\xe2\x95\x94\xe2\x95\x90\x1b[0m\r\n\xe2\x96\x91" "Caf\xc3\xa9",
       {{1, {1, MakeCell(0xC9, 0x1E)}}, {1, {2, MakeCell(0xCD, 0x1E)}}, {2, {1, MakeCell(0xB0, 0x07)}},
        {2, {2, MakeCell('C', 0x07)}}, {2, {3, MakeCell('a', 0x07)}}, {2, {4, MakeCell('f', 0x07)}},
        {2, {5, MakeCell(0x82, 0x07)}}}},
      // A UTF-8 screen of full rows followed by CR LF is not double-spaced.
      {"UTF-8 rows of 80 then CR LF", full80 + "\r\n" + full80 + "\r\nX", [&] {
         Cells cells;
         for (int row = 1; row <= 2; ++row)
           for (int column = 1; column <= 80; ++column) cells.push_back({row, {column, MakeCell(0xDB, 0x07)}});
         cells.push_back({3, {1, MakeCell('X', 0x07)}});
         return cells;
       }()},
      // CP437 art keeps the DOS console's wrap at once.
      {"CP437 rows of 80 then CR LF", std::string(80, '\xdb') + "\r\nX", [&] {
         Cells cells;
         for (int column = 1; column <= 80; ++column) cells.push_back({1, {column, MakeCell(0xDB, 0x07)}});
         cells.push_back({3, {1, MakeCell('X', 0x07)}});
         return cells;
       }()},
      {"CP437 art with a valid pair next to invalid bytes", "\xc3\xa9\xdb",
       {{1, {1, MakeCell(0xC3, 0x07)}}, {1, {2, MakeCell(0xA9, 0x07)}}, {1, {3, MakeCell(0xDB, 0x07)}}}},
      {"a BOM and characters CP437 lacks", "\xef\xbb\xbf\xe2\x82\xac\xe4\xb8\xadx\xcc\x88",
       {{1, {1, MakeCell('?', 0x07)}}, {1, {2, MakeCell('?', 0x07)}}, {1, {3, MakeCell('x', 0x07)}}}},
      {"256 colours", "\x1b[38;5;203mA\x1b[48;5;63mB\x1b[38;5;2;48;5;0mC",
       {{1, {1, MakeCell('A', 0x0C)}}, {1, {2, MakeCell('B', 0x9C)}}, {1, {3, MakeCell('C', 0x02)}}}},
      {"24-bit colours, both forms", "\x1b[38;2;170;85;0mA\x1b[38:2::85:255:255;48:2::170:0:170mB",
       {{1, {1, MakeCell('A', 0x06)}}, {1, {2, MakeCell('B', 0x5B)}}}},
      {"a bright 24-bit background is bit 7", "\x1b[30;48;2;255;255;255mA",
       {{1, {1, MakeCell('A', 0xF0)}}}},
      {"a title without its end swallows only itself", "A\x1b]0;title\r\nline two",
       {{1, {1, MakeCell('A', 0x07)}}, {2, {1, MakeCell('l', 0x07)}}, {2, {2, MakeCell('i', 0x07)}},
        {2, {3, MakeCell('n', 0x07)}}, {2, {4, MakeCell('e', 0x07)}}, {2, {6, MakeCell('t', 0x07)}},
        {2, {7, MakeCell('w', 0x07)}}, {2, {8, MakeCell('o', 0x07)}}}},
      {"a title with its end", "\x1b]2;t\x07" "A\x1b]0;t\x1b\\B",
       {{1, {1, MakeCell('A', 0x07)}}, {1, {2, MakeCell('B', 0x07)}}}},
      {"a UTF-8 text ends at a Ctrl-Z byte", "\xe2\x96\x88\x1a\xe2\x96\x88", {{1, {1, MakeCell(0xDB, 0x07)}}}},
      {"close glyphs and composed accents in colour", "\x1b[1;34m\u2586\u259D\x1b[0mCafe\xcc\x81",
       {{1, {1, MakeCell(0xDB, 0x09)}}, {1, {2, MakeCell(0xDE, 0x09)}}, {1, {3, MakeCell('C', 0x07)}},
        {1, {4, MakeCell('a', 0x07)}}, {1, {5, MakeCell('f', 0x07)}}, {1, {6, MakeCell(0x82, 0x07)}}}},
      {"a file with a SAUCE record is CP437: \xc2\xb4 is two corners", "\x1b[1m\xc2\xb4\xc2\xb4" + Sauce(1, 80),
       {{1, {1, MakeCell(0xC2, 0x0F)}}, {1, {2, MakeCell(0xB4, 0x0F)}}, {1, {3, MakeCell(0xC2, 0x0F)}},
        {1, {4, MakeCell(0xB4, 0x0F)}}}},
  };
  for (const AnsiCase& c : cases) {
    auto s = Run(c.Bytes, "/N");
    ExpectScreenPage(*s, c.Written, c.Name);
  }
}

// A SAUCE record's width of 132 columns: each line wraps there, and the
// page shows its first 80 columns.
TEST_F(Import, AnsiWrapsAtTheWidthOfASauceRecord) {
  const std::string wide = std::string(80, 'a') + std::string(52, 'b');
  Cells twoRows;
  for (int row = 1; row <= 2; ++row)
    for (int column = 1; column <= 80; ++column) twoRows.push_back({row, {column, MakeCell('a', 0x07)}});
  const AnsiCase cases[] = {
      {"132 columns", wide + wide + Sauce(1, 132, 1), twoRows},
      // Valid UTF-8, but the record makes it CP437: the wrap at once leaves
      // a row after each full line, and the block's bytes are three cells.
      {"132 columns of what reads as UTF-8, with CR LF", wide + "\r\n" + wide + "\r\n\xe2\x96\x88" + Sauce(1, 132),
       [&] {
         Cells cells;
         for (const int row : {1, 3})
           for (int column = 1; column <= 80; ++column) cells.push_back({row, {column, MakeCell('a', 0x07)}});
         cells.push_back({5, {1, MakeCell(0xE2, 0x07)}});
         cells.push_back({5, {2, MakeCell(0x96, 0x07)}});
         cells.push_back({5, {3, MakeCell(0x88, 0x07)}});
         return cells;
       }()},
      {"a record without its Ctrl-Z is no text", "AB" + Sauce(1, 80).substr(1),
       {{1, {1, MakeCell('A', 0x07)}}, {1, {2, MakeCell('B', 0x07)}}}},
      {"a width for data that is no character data is not taken",
       wide + [] {
         std::string record = Sauce(1, 132);
         record[1 + 94] = 5;  // binary text
         return record;
       }(),
       [&] {
         Cells cells;
         for (int column = 1; column <= 80; ++column) cells.push_back({1, {column, MakeCell('a', 0x07)}});
         for (int column = 1; column <= 52; ++column) cells.push_back({2, {column, MakeCell('b', 0x07)}});
         return cells;
       }()},
  };
  for (const AnsiCase& c : cases) {
    auto s = Run(c.Bytes, "/N");
    ExpectScreenPage(*s, c.Written, c.Name);
  }
}
