// The formats layer: SAUCE, XBin and BinaryText against files made by hand,
// the detection order, and pictures through every pair of formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "display/display.h"
#include "support/art_bytes.h"
#include "support/headless_run.h"

namespace {

// The blank both sides of the tests agree on: a space in the normal attribute. RandomPicture mixes
// it in, and the BinaryText test expects it in the column that evens out an odd width.
constexpr Cell kConsoleBlank = MakeCell(' ', kAttrNormal);

// Starts at the highest byte and shifts down: the bytes 34h 12h with a count of 2 give 12h, then
// 1234h. The cast keeps a byte of 80h or more from spreading its sign bit over the value. The
// caller sees to it that at + count lies within the string and that count is at most 4.
std::uint32_t ReadLittle(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Cuts first and fills after, so the result has exactly the length asked for. Record and Comments
// depend on that, since one byte too many would move every field behind it.
std::string Padded(const std::string& text, std::size_t length, char fill = ' ') {
  std::string out = text.substr(0, length);
  out.resize(length, fill);
  return out;
}

// A SAUCE record written out here byte by byte, not by the program.
struct RecordFields {
  // The defaults make a record of data type 1, file type 1, so a test sets only what it is about.
  // Comments is just the number stored in the record; the block it announces must be added by the
  // test, which lets a test make the two disagree.
  std::string Title, Author, Group, Date = "19960815";
  std::uint32_t FileSize = 0;
  std::uint8_t DataType = 1, FileType = 1;
  std::uint16_t TInfo1 = 0, TInfo2 = 0;
  std::uint8_t Comments = 0, Flags = 0;
  std::string FontName = "IBM VGA";
  char Pad = ' ';
};
// The parts add up to 128 bytes, and the tests read single fields by these offsets: title 7,
// author 42, group 62, date 82, file size 90, data type 94, file type 95, the two TInfo values 96
// and 98, comment count 104, flags 105, font name 106. Pad fills only the first three text fields;
// the font name is filled with NULs whatever Pad says.
std::string Record(const RecordFields& f) {
  std::string r = "SAUCE00" + Padded(f.Title, 35, f.Pad) + Padded(f.Author, 20, f.Pad) + Padded(f.Group, 20, f.Pad) +
                  Padded(f.Date, 8) + Little(f.FileSize, 4);
  r += static_cast<char>(f.DataType);
  r += static_cast<char>(f.FileType);
  r += Little(f.TInfo1, 2) + Little(f.TInfo2, 2) + Little(0, 4);
  r += static_cast<char>(f.Comments);
  r += static_cast<char>(f.Flags);
  r += Padded(f.FontName, 22, '\0');
  return r;
}

// Makes 5 + 64 bytes for each line and stores no count of its own. A reader finds its start only
// by counting back from the record, so the record's Comments has to match the number of lines
// here.
std::string Comments(const std::vector<std::string>& lines) {
  std::string out = "COMNT";
  for (const std::string& line : lines) out += Padded(line, 64);
  return out;
}

// Cells of every code and attribute, blanks of the console's own among them.
Picture RandomPicture(std::mt19937& random, int width, int height) {
  Picture picture;
  SizePicture(picture, width, height);
  // About one cell in seven is the console's blank, and the others take any 16-bit value, control
  // codes and code 0 included. The generator is passed by reference, so the order of calls in a
  // test decides which pictures a seed gives.
  for (Cell& cell : picture.Cells)
    cell = random() % 7 == 0 ? kConsoleBlank : static_cast<Cell>(random() & 0xFFFF);
  return picture;
}

// What an ANSI file can hold of a cell: the console acts on control codes
// and code 0 is written as the blank it shows.
Cell AsAnsiShowsIt(Cell cell) {
  // Only the code is replaced and the attribute stays: code 0 on 1Eh becomes a space on 1Eh, which
  // still shows its background.
  const std::uint8_t code = CellCharacter(cell);
  return IsAnsiControlCode(code) || code == 0 ? MakeCell(' ', CellAttribute(cell)) : cell;
}

// A failed write is reported with EXPECT, because gtest's ASSERT macros need a function that
// returns nothing. The test therefore goes on with whatever the string holds.
std::string BlockBytes(const Picture& picture) {
  std::string bytes;
  Text error;
  EXPECT_TRUE(WriteBlockPicture(picture, bytes, error)) << error;
  return bytes;
}

// Reads without stopping the test on failure, so a caller may get a picture that was never filled;
// checking its size first keeps later cell reads in range. Without a read argument the details go
// to a local that is dropped.
Picture ReadBack(const std::string& name, PictureRead* read = nullptr) {
  Picture picture;
  PictureRead ignored;
  Text error;
  EXPECT_TRUE(ReadPictureFile(name, nullptr, picture, read ? *read : ignored, error)) << name << ": " << error;
  return picture;
}

::testing::AssertionResult SameCells(const Picture& actual, const Picture& expected, bool throughAnsi) {
  // The sizes are compared first because the loops run over the expected size and would otherwise
  // reach past a smaller actual picture. The first differing cell ends the comparison, with its
  // row and column counted from 0 and its value in hex.
  if (actual.Width != expected.Width || actual.Height != expected.Height)
    return ::testing::AssertionFailure() << "size " << actual.Width << " x " << actual.Height << ", expected "
                                         << expected.Width << " x " << expected.Height;
  for (int row = 0; row < expected.Height; ++row)
    for (int column = 0; column < expected.Width; ++column) {
      // Only the expected cell goes through the ANSI rule. The actual one must already hold the
      // space, so a control code that slipped through is still reported.
      const Cell want = throughAnsi ? AsAnsiShowsIt(PictureCell(expected, row, column)) : PictureCell(expected, row, column);
      if (PictureCell(actual, row, column) != want)
        return ::testing::AssertionFailure() << "cell " << row << "," << column << " is " << std::hex
                                             << PictureCell(actual, row, column) << ", expected " << want;
    }
  return ::testing::AssertionSuccess();
}

// The formats a picture can be written in and read back from.
struct Way {
  const char* Flag;
  const char* Extension;
  bool Ansi;
};
// The order matters: SauceFieldsSurviveEveryPair takes entries 1 to 3 by index. Two ways share
// .BIN, and a file of that name is read as BinaryText only when its SAUCE record says so.
constexpr Way kWays[] = {
    {"--block", ".BIN", false}, {"--ansi", ".ANS", true}, {"--xbin", ".XB", false}, {"--bin", ".BIN", false}};

}  // namespace

// ---------------------------------------------------------------------------
// SAUCE
// ---------------------------------------------------------------------------

TEST(Sauce, ReadsEveryFieldAndTheComments) {
  // Text fields end in blanks or in NULs depending on the program that wrote them, and both kinds
  // of padding must be gone from what is read.
  struct Case {
    const char* Name;
    char Pad;
  } cases[] = {{"blank padding", ' '}, {"NUL padding", '\0'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordFields fields;
    fields.Title = "Harbour";
    fields.Author = "Mira";
    fields.Group = "\xC2\xB4group";  // CP437, whatever UTF-8 it makes
    fields.FileSize = 5;
    fields.TInfo1 = 40;
    fields.TInfo2 = 7;
    fields.Comments = 2;
    fields.Flags = 0x13;
    fields.Pad = c.Pad;
    // The file is 5 bytes of content, the Ctrl-Z, 5 + 2 * 64 bytes of comments and the 128-byte
    // record. The content's end must come out as 5, so the Ctrl-Z belongs to the tail and not to
    // the picture.
    const std::string bytes = "ABCDE\x1a" + Comments({"first", "second"}) + Record(fields);
    Sauce sauce;
    std::size_t end = 0;
    Text error;
    ASSERT_TRUE(ReadSauce(bytes, sauce, end, error)) << error;
    EXPECT_TRUE(sauce.Present);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(sauce.Title, "Harbour");
    EXPECT_EQ(sauce.Author, "Mira");
    EXPECT_EQ(sauce.Group, "\xC2\xB4group");
    EXPECT_EQ(sauce.Date, "19960815");
    EXPECT_EQ(sauce.FileSize, 5u);
    EXPECT_EQ(sauce.DataType, 1);
    EXPECT_EQ(sauce.FileType, 1);
    EXPECT_EQ(sauce.TInfo1, 40);
    EXPECT_EQ(sauce.TInfo2, 7);
    EXPECT_EQ(sauce.Flags, 0x13);
    EXPECT_EQ(sauce.FontName, "IBM VGA");
    EXPECT_EQ(sauce.Comments, (std::vector<Text>{"first", "second"}));
  }
}

TEST(Sauce, ShortFilesBadCountsAndMissingBlocks) {
  RecordFields fields;
  Text error;
  Sauce sauce;
  std::size_t end = 0;
  // A file shorter than a record holds none, whatever it starts with.
  const std::string shortFile = "SAUCE00 too short";
  // Having no record is no error: the call succeeds, Present is false and the end is the file's
  // full size, so the whole file counts as content.
  ASSERT_TRUE(ReadSauce(shortFile, sauce, end, error));
  EXPECT_FALSE(sauce.Present);
  EXPECT_EQ(end, shortFile.size());
  // Comments that would start before the file: refused.
  fields.Comments = 3;
  // Three comments need 5 + 3 * 64 = 197 bytes ahead of the record, and only 5 are there. The
  // message left in error is used again below as the text the viewer must print.
  EXPECT_FALSE(ReadSauce("tiny\x1a" + Record(fields), sauce, end, error));
  EXPECT_EQ(error, "Invalid file format: the SAUCE comments reach before the start of the file.");
  // Through the converter and the viewer: one line, exit code 1, for every
  // format that carries a record.
  {
    TempDir dir;
    for (const char* name : {"BAD.ANS", "BAD.XB", "BAD.ART"}) {
      RecordFields bad = fields;
      // The data type follows the name, so that each file goes to the reader of its own format.
      // BAD.ART reaches the BinaryText reader through its record.
      bad.DataType = std::string(name) == "BAD.ART" ? kSauceBinaryText : std::string(name) == "BAD.XB" ? kSauceXbin : 1;
      dir.Write(name, "tiny\x1a" + Record(bad));
      const ViewerRun run = RunViewer({"--ansi", name});
      EXPECT_EQ(run.ExitCode, 1) << name;
      EXPECT_EQ(run.Stderr, "ERROR! " + error + "\n") << name;
    }
  }
  // A count with no comment block where it points: the bytes are content.
  fields.Comments = 1;
  // One comment would start 69 bytes before the record. The file reaches back that far, but x's
  // stand there instead of COMNT, so the count is ignored and only the Ctrl-Z is taken off the
  // content.
  const std::string noBlock = std::string(100, 'x') + "\x1a" + Record(fields);
  ASSERT_TRUE(ReadSauce(noBlock, sauce, end, error)) << error;
  EXPECT_TRUE(sauce.Comments.empty());
  EXPECT_EQ(end, 100u);
}

TEST(Sauce, WrittenRecordReadsBackWithoutTheKnownFaults) {
  Sauce sauce;
  sauce.Title = std::string(40, 'T');  // cut at 35
  sauce.Author = "\xC2\xB4";           // two CP437 codes, kept as they are
  sauce.Group = "Group";
  sauce.Date = "20010203";
  sauce.DataType = kSauceCharacter;
  sauce.FileType = kSauceFileTypeAnsi;
  sauce.TInfo1 = 132;
  sauce.TInfo2 = 4000;
  sauce.Flags = 0x15;
  sauce.FontName = "IBM VGA50";
  sauce.Comments = {"one", std::string(70, 'c')};
  const std::string content = "content\x1a!";  // a Ctrl-Z inside the content is content
  const std::string bytes = content + SauceTail(sauce, content.size());
  // One Ctrl-Z, then the comments, then the record: 128 bytes at the end.
  EXPECT_EQ(bytes.size(), content.size() + 1 + 5 + 2 * 64 + 128);
  EXPECT_EQ(bytes[content.size()], '\x1a');
  const std::string record = bytes.substr(bytes.size() - 128);
  // 90 is the file size's offset in the record: 7 + 35 + 20 + 20 + 8.
  EXPECT_EQ(ReadLittle(record, 90, 4), content.size()) << "FileSize counts the content alone";
  EXPECT_EQ(record.substr(42, 20), Padded("\xC2\xB4", 20)) << "no text field written as UTF-8";
  Sauce read;
  std::size_t end = 0;
  Text error;
  ASSERT_TRUE(ReadSauce(bytes, read, end, error)) << error;
  // The content is 9 bytes with a Ctrl-Z at index 7. An end of 9 shows that the reader takes off
  // the Ctrl-Z in front of the comments and doesn't stop at the first one it meets.
  EXPECT_EQ(end, content.size());
  EXPECT_EQ(read.Title, std::string(35, 'T'));
  EXPECT_EQ(read.Author, sauce.Author);
  EXPECT_EQ(read.Group, sauce.Group);
  EXPECT_EQ(read.Date, sauce.Date);
  EXPECT_EQ(read.TInfo1, 132);
  EXPECT_EQ(read.TInfo2, 4000);
  EXPECT_EQ(read.Flags, 0x15);
  EXPECT_EQ(read.FontName, "IBM VGA50");
  // The second comment was 70 characters long and comes back as 64, the fixed width of a comment
  // line.
  EXPECT_EQ(read.Comments, (std::vector<Text>{"one", std::string(64, 'c')}));
  // Without a date of its own the record is dated today.
  sauce.Date.clear();
  const std::string dated = SauceTail(sauce, 0);
  EXPECT_EQ(dated.substr(dated.size() - 128 + 82, 8), TodayAsSauceDate());
}

TEST(Sauce, AConversionWritesOneRecordAndAnXbinCountsItsWholeContent) {
  TempDir dir;
  RecordFields fields;
  fields.Title = "Old";
  fields.TInfo1 = 80;
  fields.TInfo2 = 1;
  const std::string body = "\x1b[1;31mred";
  dir.Write("ART.ANS", body + "\x1a" + Record(fields));
  for (const char* flag : {"--ansi", "--xbin", "--bin"}) {
    const ViewerRun run = RunViewer({flag, "ART.ANS", "-o", "OUT"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::string out = dir.Read("OUT");
    std::size_t records = 0;
    // The search moves on one byte after each hit, so a second record is found wherever it stands,
    // also when the old one was carried along as content.
    for (std::size_t at = out.find("SAUCE00"); at != std::string::npos; at = out.find("SAUCE00", at + 1)) ++records;
    EXPECT_EQ(records, 1u) << flag;
    // 129 is the Ctrl-Z plus the record. This holds because the source has no comments; a comment
    // block would have to be taken off as well. For XBin the remaining count includes the header.
    EXPECT_EQ(ReadLittle(out, out.size() - 128 + 90, 4), out.size() - 129) << flag;
  }
}

// ---------------------------------------------------------------------------
// XBin
// ---------------------------------------------------------------------------

TEST(Xbin, ReadsEachRunTypeOfAHandMadeFile) {
  // Row 1: two raw cells, a character run, an attribute run, one repeated
  // cell; row 2: one cell repeated eight times.
  std::string file = XbinHeader(8, 2, 16, 0x04);
  // The top two bits of a run's first byte give its type and the low six its count less one: 42h
  // is type 01 with 2 + 1 = 3 cells. The strings are split after an escape because a letter such
  // as A would otherwise be read as one more hex digit. The first four runs fill row 1 with 2 + 3
  // + 2 + 1 = 8 cells.
  file += "\x01" "A\x1f" "B\x2e";                  // 00: count 2
  file += "\x42" "C\x01\x02\x03";                   // 01: count 3, character C
  file += "\x81" "\x4e" "DE";                        // 10: count 2, attribute 4Eh
  file += "\xc0" "F\x70";                           // 11: count 1
  file += "\xc7" "Z\x1e";                           // 11: count 8
  Picture picture;
  // Starts as true so that the check below proves the reader clears it.
  bool cut = true;
  Text error;
  ASSERT_TRUE(ReadXbin(file, picture, cut, error)) << error;
  EXPECT_FALSE(cut);
  ASSERT_EQ(picture.Width, 8);
  ASSERT_EQ(picture.Height, 2);
  const std::vector<Cell> expected = {
      MakeCell('A', 0x1F), MakeCell('B', 0x2E), MakeCell('C', 0x01), MakeCell('C', 0x02), MakeCell('C', 0x03),
      MakeCell('D', 0x4E), MakeCell('E', 0x4E), MakeCell('F', 0x70)};
  for (int column = 0; column < 8; ++column) {
    EXPECT_EQ(PictureCell(picture, 0, column), expected[column]) << column;
    EXPECT_EQ(PictureCell(picture, 1, column), MakeCell('Z', 0x1E)) << column;
  }
  EXPECT_FALSE(picture.Ice);
  EXPECT_FALSE(picture.HasPalette);
  // The header names a font height of 16, but without the font flag no font follows, and the
  // picture reports height 0.
  EXPECT_EQ(picture.FontHeight, 0);
}

TEST(Xbin, ReadsPaletteFontAndIce) {
  std::string palette;
  for (int i = 0; i < 48; ++i) palette += static_cast<char>(i + 10);
  std::string font;
  for (int i = 0; i < 256 * 8; ++i) font += static_cast<char>(i * 7);
  // Flag 01h announces the palette, 02h the font and 08h iCE, and the data follow the header in
  // that order. 04h is not set, so the cells are plain pairs of character and attribute.
  const std::string file = XbinHeader(2, 1, 8, 0x01 | 0x02 | 0x08) + palette + font + "a\x9f" "b\x07";
  Picture picture;
  bool cut = false;
  Text error;
  ASSERT_TRUE(ReadXbin(file, picture, cut, error)) << error;
  EXPECT_TRUE(picture.Ice);
  ASSERT_TRUE(picture.HasPalette);
  EXPECT_EQ(std::string(picture.Palette.begin(), picture.Palette.end()), palette);
  EXPECT_EQ(picture.FontHeight, 8);
  EXPECT_EQ(std::string(picture.Font.begin(), picture.Font.end()), font);
  EXPECT_EQ(picture.Cells, (std::vector<Cell>{MakeCell('a', 0x9F), MakeCell('b', 0x07)}));
}

TEST(Xbin, MalformedFilesGetOneErrorLineAndExitCode1) {
  TempDir dir;
  // Each case breaks one rule. C4h asks for 5 cells in a row of 4. In the next case C3h fills row
  // 1 exactly, then 03h asks for 4 pairs where one is left, so the error names row 2.
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Error;
  } cases[] = {
      {"a run passes its row", XbinHeader(4, 1, 16, 0x04) + "\xc4" "A\x07",
       "ERROR! Invalid XBin file: a run passes the end of row 1 or of the file.\n"},
      {"a run passes the file", XbinHeader(4, 2, 16, 0x04) + "\xc3" "A\x07" "\x03" "AB",
       "ERROR! Invalid XBin file: a run passes the end of row 2 or of the file.\n"},
      {"raw cells cut short", XbinHeader(4, 2, 16, 0) + "A\x07" "B\x07",
       "ERROR! Invalid XBin file: the image is cut off.\n"},
      {"a font flag with FontSize 0", XbinHeader(1, 1, 0, 0x02) + "A\x07",
       "ERROR! Invalid XBin file: a font of no height, or over 32.\n"},
      {"a font cut short", XbinHeader(1, 1, 8, 0x02) + std::string(100, 'f'),
       "ERROR! Invalid XBin file: the font is cut off.\n"},
      {"512 characters", XbinHeader(1, 1, 16, 0x12) + std::string(512 * 16 + 2, 'f'),
       "ERROR! XBin fonts of 512 characters are not supported.\n"},
      {"no height", XbinHeader(1, 0, 16, 0), "ERROR! Invalid XBin file: no width or no height.\n"},
      {"a header cut short", "XBIN\x1a\x01", "ERROR! Invalid XBin file: no XBin header.\n"},
      {"a 0-byte file", "", "ERROR! Invalid XBin file: no XBin header.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    dir.Write("BAD.XB", c.Bytes);
    // Both a conversion and --info must refuse the file, and standard output must stay empty so
    // that no half picture gets out.
    for (const char* flag : {"--ansi", "--info"}) {
      const ViewerRun run = RunViewer({flag, "BAD.XB"});
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_EQ(run.Stderr, c.Error);
      EXPECT_EQ(run.Stdout, "");
    }
  }
}

TEST(Xbin, CompressesOnlyWhereThatSavesBytes) {
  std::mt19937 random(7);
  Picture noise = RandomPicture(random, 37, 9);
  // Every cell is drawn anew to get rid of the repeated blanks RandomPicture puts in, which could
  // make runs worth packing.
  for (Cell& cell : noise.Cells) cell = static_cast<Cell>(random());  // no runs to speak of
  Picture runs;
  SizePicture(runs, 80, 25);
  // The pattern needs all four run types. On even rows the left half repeats one cell and the
  // right half keeps B0h while the attribute alternates. On odd rows columns 20 to 39 change the
  // letter under a fixed attribute, and from column 40 on both change.
  for (int i = 0; i < 80 * 25; ++i) runs.Cells[i] = MakeCell(i % 160 < 100 ? 0xB0 : 'a' + i % 3, i % 80 < 40 ? 0x1E : 0x07 + i % 2);
  struct Case {
    const char* Name;
    const Picture& Source;
    bool Compressed;
  } cases[] = {{"noise", noise, false}, {"runs", runs, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = WriteXbin(c.Source, false);
    // Byte 10 is the flags byte, the last of the 11-byte header, and 04h marks compression. Stored
    // plainly, the noise takes 11 + 2 * 333 = 677 bytes. The runs must come out at less than one
    // byte a cell after the header.
    EXPECT_EQ((file[10] & 0x04) != 0, c.Compressed);
    if (c.Compressed) EXPECT_LT(file.size(), 11 + c.Source.Cells.size());
    else EXPECT_EQ(file.size(), 11 + 2 * c.Source.Cells.size());
    Picture back;
    bool cut = false;
    Text error;
    ASSERT_TRUE(ReadXbin(file, back, cut, error)) << error;
    EXPECT_TRUE(SameCells(back, c.Source, false));
  }
  // Every run type at every length a row allows, against the reader.
  for (int width = 1; width <= 130; width += 3) {
    Picture mixed = RandomPicture(random, width, 4);
    for (int column = 0; column < width; ++column) {
      PictureCell(mixed, 0, column) = MakeCell('x', 0x1F);
      PictureCell(mixed, 1, column) = MakeCell('y', static_cast<Attribute>(column));
      PictureCell(mixed, 2, column) = MakeCell(static_cast<std::uint8_t>(column), 0x4E);
    }
    Picture back;
    bool cut = false;
    Text error;
    ASSERT_TRUE(ReadXbin(WriteXbin(mixed, true), back, cut, error)) << error;
    ASSERT_TRUE(SameCells(back, mixed, false)) << "width " << width;
  }
}

TEST(Xbin, XbinToXbinKeepsThePaletteTheFontAndIce) {
  TempDir dir;
  std::string palette;
  for (int i = 0; i < 48; ++i) palette += static_cast<char>(63 - i);
  std::string font;
  for (int i = 0; i < 256 * 10; ++i) font += static_cast<char>(i * 13);
  dir.Write("OWN.XB", XbinHeader(3, 2, 10, 0x0B) + palette + font + "a\x9f" "b\x8f" "c\x07" "d\x70" "e\xf1" "f\x01");
  const ViewerRun run = RunViewer({"--xbin", "OWN.XB", "-o", "COPY.XB"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const std::string copy = dir.Read("COPY.XB");
  // Checked with ASSERT because the substr calls below throw when they start past the end of the
  // string.
  ASSERT_GT(copy.size(), 11u + 48 + 2560);
  EXPECT_EQ(copy[9], 10);
  // Only the palette, font and iCE bits are compared. The compression bit is masked out, since the
  // writer is free to set it or not.
  EXPECT_EQ(copy[10] & 0x0B, 0x0B);
  EXPECT_EQ(copy.substr(11, 48), palette);
  EXPECT_EQ(copy.substr(59, 2560), font);
}

// ---------------------------------------------------------------------------
// BinaryText
// ---------------------------------------------------------------------------

TEST(BinaryText, WidthFromSauceOr160) {
  RecordFields fields;
  fields.DataType = kSauceBinaryText;
  fields.FileType = 20;  // 40 columns
  std::string cells;
  // The attribute counts up with the cell, so cell 1 must read as b with attribute 1, which fails
  // if the two bytes are swapped or the width is wrong for the data. The 240 bytes make 3 rows of
  // 40 columns; with 80 more they are 320, one row of 160.
  for (int i = 0; i < 40 * 3; ++i) cells += Little(MakeCell('a' + i % 26, i), 2);
  struct Case {
    const char* Name;
    std::string Bytes;
    int Width, Height;
  } cases[] = {
      {"SAUCE says 40", cells + "\x1a" + Record(fields), 40, 3},
      {"no SAUCE: 160", cells + cells.substr(0, 40 * 2 * 1), 160, 1},
  };
  for (const Case& c : cases) {
    Picture picture;
    bool cut = false;
    Text error;
    ASSERT_TRUE(ReadBinaryText(c.Bytes, picture, cut, error)) << c.Name << ": " << error;
    EXPECT_EQ(picture.Width, c.Width) << c.Name;
    EXPECT_EQ(picture.Height, c.Height) << c.Name;
    EXPECT_EQ(PictureCell(picture, 0, 1), MakeCell('b', 1)) << c.Name;
  }
}

TEST(BinaryText, MalformedFilesGetOneErrorLine) {
  TempDir dir;
  RecordFields fields;
  fields.DataType = kSauceBinaryText;
  // The record stores half the width, so 2 means 4 columns. The 12 bytes of the first case are one
  // and a half rows. The empty file has no record, falls back to 160 columns and is refused
  // although 0 divides evenly.
  fields.FileType = 2;  // 4 columns, 8 bytes a row
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Error;
  } cases[] = {
      {"no whole number of rows", std::string(12, 'x') + "\x1a" + Record(fields),
       "ERROR! Invalid BinaryText file: 12 bytes are no whole number of rows of 4 cells.\n"},
      {"a 0-byte file", "", "ERROR! Invalid BinaryText file: 0 bytes are no whole number of rows of 160 cells.\n"},
  };
  for (const Case& c : cases) {
    dir.Write("BAD.BIN", c.Bytes);
    // The format is forced because a .BIN without a BinaryText record would be read as a block.
    const ViewerRun run = RunViewer({"--from=bin", "--ansi", "BAD.BIN"});
    EXPECT_EQ(run.ExitCode, 1) << c.Name;
    EXPECT_EQ(run.Stderr, c.Error) << c.Name;
    EXPECT_EQ(run.Stdout, "") << c.Name;
  }
}

TEST(BinaryText, WrittenWithDataType5AndAnEvenWidth) {
  TempDir dir;
  std::mt19937 random(3);
  for (const int width : {40, 13}) {
    SCOPED_TRACE(width);
    const Picture source = RandomPicture(random, width, 3);
    dir.Write("PIC.BIN", BlockBytes(source));
    const ViewerRun run = RunViewer({"--bin", "PIC.BIN", "-o", "ART.BIN"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::string art = dir.Read("ART.BIN");
    // An odd width gets one more column, because the record can hold only half of an even one: 13
    // becomes 14, stored as 7, and the file has 14 * 3 * 2 + 1 + 128 = 213 bytes.
    const int even = width + width % 2;
    ASSERT_EQ(art.size(), static_cast<std::size_t>(even) * 3 * 2 + 1 + 128);
    const std::string record = art.substr(art.size() - 128);
    EXPECT_EQ(record[94], 5);
    EXPECT_EQ(static_cast<std::uint8_t>(record[95]), even / 2);
    EXPECT_EQ(ReadLittle(record, 90, 4), static_cast<std::uint32_t>(even * 3 * 2));
    const Picture back = ReadBack("ART.BIN");
    ASSERT_EQ(back.Width, even);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < even; ++column)
        EXPECT_EQ(PictureCell(back, row, column), column < width ? PictureCell(source, row, column) : kConsoleBlank);
  }
  const Picture wide = RandomPicture(random, 80, 1);
  Picture tooWide;
  // Half the width has to fit one byte, so 255 * 2 = 510 is the limit and 512 is the next even
  // width but one that must be refused.
  SizePicture(tooWide, 512, 1);
  std::string out;
  Text error;
  EXPECT_FALSE(WriteBinaryText(tooWide, true, out, error));
  EXPECT_EQ(error, "BinaryText holds at most 510 columns; this picture is 512 x 1.");
  EXPECT_TRUE(WriteBinaryText(wide, true, out, error));
}

// ---------------------------------------------------------------------------
// Detection
// ---------------------------------------------------------------------------

TEST(Detect, HeaderThenSauceThenExtensionThenBlock) {
  RecordFields ansi, text, bin, xbin;
  text.FileType = kSauceFileTypeAscii;
  bin.DataType = kSauceBinaryText;
  bin.FileType = 40;
  xbin.DataType = kSauceXbin;
  // The cases pit the rules against each other. An XBin header wins over the name .ans, and a text
  // record wins over .xb. A .BIN heeds a BinaryText record alone and is otherwise a block. Upper
  // and lower case in an extension make no difference, and a dot in a folder's name, as in
  // dir.ans/PIC, is no extension.
  struct Case {
    const char* Name;
    std::string Bytes;
    FileFormat Format;
  } cases[] = {
      {"art.ans", XbinHeader(1, 1, 16, 0) + "A\x07", FileFormat::Xbin},
      {"PIC.BIN", std::string(160, 'x') + "\x1a" + Record(bin), FileFormat::BinaryText},
      {"pic.bin", "abc\x1a" + Record(ansi), FileFormat::Block},  // a .BIN is ours unless BinaryText
      {"ART", "abc\x1a" + Record(ansi), FileFormat::Ansi},
      {"notes.xb", "abc\x1a" + Record(text), FileFormat::Text},
      {"PIC.BIN", "abc\x1a" + Record(xbin), FileFormat::Block},
      {"art.dat", "abc\x1a" + Record(xbin), FileFormat::Xbin},
      {"art.ans", "\x1b[31mred", FileFormat::Ansi},
      {"ART.ASC", "x", FileFormat::Ansi},
      {"dir.x/file.nfo", "x", FileFormat::Ansi},
      {"FILE_ID.DIZ", "x", FileFormat::Ansi},
      {"logo.Ice", "x", FileFormat::Ansi},
      {"logo.XB", "x", FileFormat::Xbin},
      {"PIC.BIN", "\x01\x01" "A\x07", FileFormat::Block},
      {"notes.txt", "x", FileFormat::Block},
      {"dir.ans/PIC", "x", FileFormat::Block},
      {"PIC.BIN", std::string(200, 'x'), FileFormat::Block},
  };
  // The titles are compared instead of the enum values so that a failure prints readable format
  // names.
  for (const Case& c : cases)
    EXPECT_EQ(FormatTitle(DetectFormat(c.Name, c.Bytes)), std::string(FormatTitle(c.Format))) << c.Name;
}

TEST(Detect, FromForcesAFormat) {
  TempDir dir;
  std::string cells;
  // The first cell is stored as the bytes 61h 1Eh. Read as a block header they mean height 97 and
  // width 30, the size --info reports below. As BinaryText the 320 bytes are one row of 160 cells.
  for (int i = 0; i < 160; ++i) cells += Little(MakeCell('a' + i % 26, 0x1E), 2);
  dir.Write("RAW.BIN", cells);
  // Without SAUCE a .BIN is ours: its first cell is taken for the header.
  EXPECT_NE(RunViewer({"--info", "RAW.BIN"}).Stdout.find("Format: block\nWidth: 30\nHeight: 97\n"), std::string::npos);
  const ViewerRun forced = RunViewer({"--info", "--from=bin", "RAW.BIN"});
  ASSERT_EQ(forced.ExitCode, 0) << forced.Stderr;
  EXPECT_NE(forced.Stdout.find("Format: BinaryText\nWidth: 160\nHeight: 1\n"), std::string::npos) << forced.Stdout;
  dir.Write("ART.ANS", "\x01\x01" "A\x07");
  const ViewerRun block = RunViewer({"--info", "--from=block", "ART.ANS"});
  EXPECT_NE(block.Stdout.find("Format: block\nWidth: 1\nHeight: 1\n"), std::string::npos) << block.Stdout;
}

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

TEST(RoundTrip, BlockThroughEachFormatAndEveryPairGivesTheSameCells) {
  TempDir dir;
  std::mt19937 random(22);
  for (int trial = 0; trial < 6; ++trial) {
    // Even widths, so that BinaryText holds them as they are.
    const int width = 2 * static_cast<int>(1 + random() % 40);
    // The height is held to what a page can take at this width, so that width times height never
    // passes kPageCells, and to 60 at most.
    const int height = static_cast<int>(1 + random() % std::min(60, kPageCells / width));
    const Picture source = RandomPicture(random, width, height);
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    dir.Write("SOURCE.BIN", BlockBytes(source));
    for (const Way& first : kWays)
      for (const Way& second : kWays) {
        SCOPED_TRACE(std::string(first.Flag) + " then " + second.Flag);
        const std::string one = std::string("ONE") + first.Extension;
        const std::string two = std::string("TWO") + second.Extension;
        // ONE, TWO and BACK are written again for every pair. ASSERT stops at a failed step, since
        // going on would compare files left over from the pair before.
        ASSERT_EQ(RunViewer({first.Flag, "SOURCE.BIN", "-o", one}).ExitCode, 0) << HeadlessStderr();
        ASSERT_EQ(RunViewer({second.Flag, one, "-o", two}).ExitCode, 0) << HeadlessStderr();
        ASSERT_EQ(RunViewer({"--block", two, "-o", "BACK.BIN"}).ExitCode, 0) << HeadlessStderr();
        // One ANSI step anywhere on the way is enough to turn control codes and code 0 into
        // spaces, so the looser comparison applies if either way is ANSI.
        ASSERT_TRUE(SameCells(ReadBack("BACK.BIN"), source, first.Ansi || second.Ansi));
      }
  }
}

TEST(RoundTrip, AnsiThroughXbinGivesTheSameCells) {
  TempDir dir;
  dir.Write("ART.ANS",
            "\x1b[2J\x1b[1;33;44m Harbour \x1b[0m\r\n\x1b[5C\x1b[31;47m\xdb\xdb\xb0\x1b[5;42m!\x1b[10;70H\x1b[1;36mend"
            "\r\n\x1b[0;37m\xc9\xcd\xcd\xbb");
  const Picture original = ReadBack("ART.ANS");
  ASSERT_EQ(RunViewer({"--xbin", "ART.ANS", "-o", "ART.XB"}).ExitCode, 0) << HeadlessStderr();
  ASSERT_EQ(RunViewer({"--ansi", "ART.XB", "-o", "BACK.ANS"}).ExitCode, 0) << HeadlessStderr();
  // The strict comparison is right here although the way ends in ANSI: the original was itself
  // read from an ANSI file, so it already holds only what such a file can show.
  EXPECT_TRUE(SameCells(ReadBack("BACK.ANS"), original, false));
  // The cursor is sent to row 10 for the last word but one, and the line break after it puts the
  // final characters on row 11.
  EXPECT_EQ(original.Height, 11);
}

TEST(RoundTrip, SauceFieldsSurviveEveryPair) {
  TempDir dir;
  RecordFields fields;
  fields.Title = "Harbour at night";
  fields.Author = "Mira";
  fields.Group = "Tide";
  fields.Date = "19941224";
  fields.TInfo1 = 6;
  fields.TInfo2 = 2;
  fields.Comments = 2;
  fields.Flags = 0x01 | 0x04 | 0x10;  // iCE, 9-pixel spacing, square pixels
  fields.FontName = "IBM VGA 437";
  // The exclamation mark fills column 6, the last of a picture 6 wide. Saving the cursor before it
  // and restoring it after brings the cursor back to that column on the same row, so the line
  // break leads to row 2 and the height stays 2.
  const std::string art = "\x1b[0;5;44mHello\x1b[s!\x1b[u\r\nWorld\x1b[s!\x1b[u";
  dir.Write("SOURCE.ANS", art + "\x1a" + Comments({"made for the tests", "second line"}) + Record(fields));
  // The block way is left out because these three are the formats that carry a record. The width
  // of 6 is even, so BinaryText adds no column and the size can be checked for every pair.
  const Way* sauced[] = {&kWays[1], &kWays[2], &kWays[3]};
  for (const Way* first : sauced)
    for (const Way* second : sauced) {
      SCOPED_TRACE(std::string(first->Flag) + " then " + second->Flag);
      const std::string one = std::string("ONE") + first->Extension;
      const std::string two = std::string("TWO") + second->Extension;
      ASSERT_EQ(RunViewer({first->Flag, "SOURCE.ANS", "-o", one}).ExitCode, 0) << HeadlessStderr();
      ASSERT_EQ(RunViewer({second->Flag, one, "-o", two}).ExitCode, 0) << HeadlessStderr();
      const Picture back = ReadBack(two);
      EXPECT_EQ(back.Sauce.Title, fields.Title);
      EXPECT_EQ(back.Sauce.Author, fields.Author);
      EXPECT_EQ(back.Sauce.Group, fields.Group);
      EXPECT_EQ(back.Sauce.Date, fields.Date);
      EXPECT_EQ(back.Sauce.Flags, fields.Flags);
      EXPECT_EQ(back.Sauce.FontName, fields.FontName);
      EXPECT_EQ(back.Sauce.Comments, (std::vector<Text>{"made for the tests", "second line"}));
      // Flag 01h must reach the picture's own Ice setting too, not just come back in the copied
      // flags.
      EXPECT_TRUE(back.Ice);
      EXPECT_EQ(back.Width, 6);
      EXPECT_EQ(back.Height, 2);
    }
}
