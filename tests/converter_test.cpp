// zenview as the converter: --info, the output's kinds, the options that
// change what is written, and art drawn in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "display/display.h"
#include "support/art_bytes.h"
#include "support/headless_run.h"

namespace {

// What the editor's page holds outside an imported picture: a space in the normal attribute. A
// colour that ran past the end of a row would differ from it.
constexpr Cell kConsoleBlank = MakeCell(' ', kAttrNormal);

// The cell bytes go in as given, unchecked against the size, so a caller can pass run-coded rows
// with flag 0x04 or an image that is cut short on purpose.
std::string XbinFile(int width, int height, const std::string& cells, int flags = 0) {
  return XbinHeader(width, height, 16, flags) + cells;
}

// EXPECT_TRUE does not stop the caller: a failed write is reported here with its error text, and
// the test goes on with the bytes there are.
std::string BlockFile(const Picture& picture) {
  std::string bytes;
  Text error;
  EXPECT_TRUE(WriteBlockPicture(picture, bytes, error)) << error;
  return bytes;
}

// Detects the format through the program's own reader, so a test that compares pictures checks
// writer and reader together. Like BlockFile it reports a failure and still returns the picture.
Picture ReadBack(const std::string& name) {
  Picture picture;
  PictureRead read;
  Text error;
  EXPECT_TRUE(ReadPictureFile(name, nullptr, picture, read, error)) << name << ": " << error;
  return picture;
}

// A SAUCE record is the last 128 bytes of a file. Only the length is tested here, not the SAUCE
// mark. The tests below read TFlags at offset 105 of it: bit 0 is iCE, bits 1 and 2 the letter
// spacing.
std::string Record(const std::string& file) { return file.size() >= 128 ? file.substr(file.size() - 128) : ""; }

// The ANSI file our own export writes of a picture, with a SAUCE record.
std::string AnsiOf(const Picture& picture) { return WriteAnsi(picture, true); }

}  // namespace

TEST(Converter, InfoPrintsEveryFieldAndTheComments) {
  TempDir dir;
  Picture picture;
  SizePicture(picture, 4, 2);
  picture.Sauce.Title = "Harbour";
  picture.Sauce.Author = "Mira \xE9";  // CP437 Theta
  picture.Sauce.Date = "19990101";
  picture.Sauce.Comments = {"a comment", "CONTROLS"};
  // The spacing bits and the iCE bit share one byte in the record, so 0x04 here and Ice below come
  // out as TFlags 5.
  picture.Sauce.Flags = 0x04;
  picture.Ice = true;
  // Control codes in a field are shown as their glyphs, never sent.
  std::string file = WriteXbin(picture, true);
  // The new text is eight bytes, as long as CONTROLS, so the comment block and the record behind
  // it stay where they were. It is patched in after writing so that the raw bytes reach the
  // reader: ESC, BEL, 9Bh and CR must come out as an arrow, a bullet, a cent sign and a note.
  file.replace(file.find("CONTROLS"), 8, "\x1b]0;x\x07\x9b\x0d");
  dir.Write("ART.XB", file);
  const ViewerRun run = RunViewer({"--info", "ART.XB"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // The XBin header takes 11 bytes, and a run of equal cells takes three: count, character,
  // attribute. That makes 17, without the comments and the record.
  const std::string size = std::to_string(11 + 2 * 3);  // two rows of one run each
  EXPECT_EQ(run.Stdout,
            "Format: XBin\nWidth: 4\nHeight: 2\niCE: yes\nSAUCE: yes\nTitle: Harbour\nAuthor: Mira \u0398\nGroup: \n"
            "Date: 19990101\nFileSize: " + size + "\nDataType: 6\nFileType: 0\nTInfo1: 4\nTInfo2: 2\nTInfo3: 0\n"
            "TInfo4: 0\nComments: 2\nTFlags: 5\nTInfoS: \nComment: a comment\nComment: \u2190]0;x\u2022\u00a2\u266a\n");
  EXPECT_EQ(run.Stderr, "");
  // A file without a record shows the fields empty.
  dir.Write("PIC.BIN", BlockFile(picture));
  // The picture still has Ice and its SAUCE fields set, but a block file brings none of them back.
  // Width and height are still known.
  const ViewerRun block = RunViewer({"--info", "PIC.BIN"});
  EXPECT_EQ(block.Stdout,
            "Format: block\nWidth: 4\nHeight: 2\niCE: no\nSAUCE: no\nTitle: \nAuthor: \nGroup: \nDate: \nFileSize: 0\n"
            "DataType: 0\nFileType: 0\nTInfo1: 0\nTInfo2: 0\nTInfo3: 0\nTInfo4: 0\nComments: 0\nTFlags: 0\nTInfoS: \n");
  // A name with an extension and one without must fail alike, with nothing on standard output that
  // a script could take for an answer.
  for (const char* missing : {"NONE.XB", "NONE"}) {
    const ViewerRun none = RunViewer({"--info", missing});
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_EQ(none.Stderr, "ERROR! File not found.\n");
    EXPECT_EQ(none.Stdout, "");
  }
}

TEST(Converter, OutputMayReplaceTheInputOnceWhole) {
  TempDir dir;
  Picture picture;
  SizePicture(picture, 20, 3);
  for (std::size_t i = 0; i < picture.Cells.size(); ++i) picture.Cells[i] = MakeCell('a' + i % 26, 0x1E);
  dir.Write("art.ans", AnsiOf(picture));
  // The input must be read to its end before the output takes its name. Truncating art.ans first
  // would leave nothing to convert, and the cell comparison below would fail.
  const ViewerRun run = RunViewer({"--ansi", "--title=Harbour", "art.ans", "-o", "art.ans"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const Picture back = ReadBack("art.ans");
  EXPECT_EQ(back.Sauce.Title, "Harbour");
  EXPECT_EQ(back.Cells, picture.Cells);
}

TEST(Converter, WritesIntoAFifoOrADeviceWithoutReplacingIt) {
  TempDir dir;
  Picture picture;
  SizePicture(picture, 3, 1);
  dir.Write("PIC.BIN", BlockFile(picture));
  const std::string fifo = dir.Path() + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for reading blocks until a writer opens it, and the other way round, so the
  // reader needs a thread of its own. Its loop ends when read returns 0, once the writer has
  // closed the pipe.
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    if (fd >= 0) close(fd);
  });
  const ViewerRun run = RunViewer({"--xbin", "--no-sauce", "PIC.BIN", "-o", "pipe"});
  // Joining comes before the look at received, which the thread fills without a lock.
  reader.join();
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(received, WriteXbin(picture, false));
  struct stat status {};
  ASSERT_EQ(stat(fifo.c_str(), &status), 0);
  // A converter that wrote a temporary file and renamed it over the name would leave a regular
  // file here.
  EXPECT_TRUE(S_ISFIFO(status.st_mode));

  // A file the shell opened, named through /proc/self/fd as /dev/stdout
  // names it: written into, so that the open file gets the bytes.
  const std::string opened = dir.Path() + "/opened.xb";
  // The path /proc/self/fd/N leads to this open descriptor, so it must stay open until the run is
  // over and is closed only then.
  const int fd = open(opened.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ASSERT_EQ(fstat(fd, &before), 0);
  const ViewerRun proc = RunViewer({"--xbin", "--no-sauce", "PIC.BIN", "-o", "/proc/self/fd/" + std::to_string(fd)});
  close(fd);
  EXPECT_EQ(proc.ExitCode, 0) << proc.Stderr;
  EXPECT_EQ(dir.Read("opened.xb"), WriteXbin(picture, false));
  ASSERT_EQ(stat(opened.c_str(), &status), 0);
  // The same inode before and after shows that the bytes went into the file already open. A rename
  // would have put a new inode under the name and left the descriptor with an empty file.
  EXPECT_EQ(status.st_ino, before.st_ino) << "the open file was replaced";

  // A null device of our own, never the machine's.
  const std::string null = dir.Path() + "/null";
  // Device 1,3 is the null device on Linux. The skip comes last, so the FIFO and descriptor checks
  // have run even without root.
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod needs root";
  const ViewerRun device = RunViewer({"--ansi", "PIC.BIN", "-o", "null"});
  EXPECT_EQ(device.ExitCode, 0) << device.Stderr;
  ASSERT_EQ(stat(null.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  // Being a character device is not enough; the numbers must be unchanged as well.
  EXPECT_EQ(status.st_rdev, makedev(1, 3));
}

TEST(Converter, BlockRefusesWhatABlockCannotHold) {
  TempDir dir;
  // Each limit is met or broken by itself: 80 x 60 is exactly 4800 cells and 1 x 255 the full
  // height. 100 x 3 has only 300 cells but is too wide, 80 x 61 makes 4880 cells, and 10 x 256 has
  // 2560 cells but one row too many.
  struct Case {
    int Width, Height;
    bool Fits;
  } cases[] = {{80, 60, true}, {1, 255, true}, {100, 3, false}, {80, 61, false}, {10, 256, false}};
  for (const Case& c : cases) {
    // Two bytes for each cell, character and attribute, both 'x'.
    dir.Write("ART.XB", XbinFile(c.Width, c.Height, std::string(2 * c.Width * c.Height, 'x')));
    const ViewerRun run = RunViewer({"--block", "ART.XB", "-o", "OUT.BIN"});
    const std::string size = std::to_string(c.Width) + " x " + std::to_string(c.Height);
    EXPECT_EQ(run.ExitCode, c.Fits ? 0 : 1) << size;
    EXPECT_EQ(run.Stderr, c.Fits ? "" :
              "ERROR! A block file holds at most 80 columns, 255 rows and 4800 cells; this picture is " + size + ".\n");
  }
}

TEST(Converter, OptionValuesInErrorLinesAreEscaped) {
  TempDir dir;
  // Sent raw, these bytes would set the title of the user's terminal. ESC and BEL must appear as
  // the text \x1b and \x07, while the printable part stays readable.
  const std::string hostile = "\x1b]0;PWN\x07";
  for (const char* option : {"--colors", "--font-width", "--lines", "--from"}) {
    // PIC.BIN does not exist in this directory, yet the bad option is the one thing reported.
    const ViewerRun run = RunViewer({"--utf8", std::string(option) + "=" + hostile, "PIC.BIN"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Stderr, std::string("ERROR! Bad value for ") + option + ": \\x1b]0;PWN\\x07\n");
  }
}

TEST(Converter, AnEmptyTextOrAnsiFileIsAnEmptyPicture) {
  TempDir dir;
  dir.Write("EMPTY.TXT", "");
  for (const char* from : {"--from=text", "--from=ansi"}) {
    const ViewerRun utf8 = RunViewer({from, "--utf8", "EMPTY.TXT"});
    EXPECT_EQ(utf8.ExitCode, 0) << utf8.Stderr;
    EXPECT_EQ(utf8.Stdout, "");
    const ViewerRun ansi = RunViewer({from, "--ansi", "EMPTY.TXT"});
    EXPECT_EQ(ansi.ExitCode, 0) << ansi.Stderr;
    // After four bytes of ANSI text come the 1Ah that ends the text and the 128-byte record, which
    // is written even for a picture without rows.
    ASSERT_EQ(ansi.Stdout.size(), 4u + 1 + 128);
    // Offset 98 of the record is TInfo2, the number of rows, as two bytes.
    EXPECT_EQ(ansi.Stdout.substr(ansi.Stdout.size() - 128 + 98, 2), std::string(2, '\0'));  // no rows
  }
}

TEST(Converter, PicturesTallerThan10000RowsAreCutWithALine) {
  TempDir dir;
  // One cell repeated: a run of one row each.
  std::string rows;
  // C0h is an XBin run with both character and attribute repeated, and its low six bits hold the
  // count less one, so 0 means one cell. The literal is split because \xc0A would be read as a
  // single escape.
  for (int row = 0; row < 10001; ++row) rows += "\xc0" "A\x07";
  dir.Write("TALL.XB", XbinFile(1, 10001, rows, 0x04));
  const ViewerRun run = RunViewer({"--xbin", "TALL.XB", "-o", "CUT.XB"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stderr, "The picture is taller than 10000 rows; the rows below are cut.\n");
  EXPECT_EQ(ReadBack("CUT.XB").Height, 10000);
  // Dropping three bytes drops one row, which leaves exactly 10000: the limit itself is kept whole
  // and gives no message.
  dir.Write("FULL.XB", XbinFile(1, 10000, rows.substr(3), 0x04));
  const ViewerRun full = RunViewer({"--xbin", "FULL.XB", "-o", "KEPT.XB"});
  EXPECT_EQ(full.Stderr, "");
  EXPECT_EQ(ReadBack("KEPT.XB").Height, 10000);
}

TEST(Converter, CodeZeroIsWrittenAsABlank) {
  TempDir dir;
  // An 80 x 3 block with one A in column 41 and empty cells around it.
  Picture picture;
  SizePicture(picture, 80, 3);
  // Rows and columns count from 0 here, so this is the second row, column 41.
  PictureCell(picture, 1, 40) = MakeCell('A', 0x0E);
  dir.Write("PIC.BIN", BlockFile(picture));
  for (const char* flag : {"--ansi", "--utf8"}) {
    const ViewerRun run = RunViewer({flag, "PIC.BIN"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // The last 129 bytes are the 1Ah and the SAUCE record, whose binary fields may hold zeros, so
    // only the art before them is searched.
    const std::string picture = flag == std::string("--ansi") ? run.Stdout.substr(0, run.Stdout.size() - 129) : run.Stdout;
    EXPECT_EQ(picture.find('\0'), std::string::npos) << flag;
  }
  ASSERT_EQ(RunViewer({"--ansi", "PIC.BIN", "-o", "ART.ANS"}).ExitCode, 0);
  const Picture back = ReadBack("ART.ANS");
  EXPECT_EQ(PictureCell(back, 1, 40), MakeCell('A', 0x0E));
  // The empty cell before the A comes back as a space, with its attribute 0 kept.
  EXPECT_EQ(PictureCell(back, 1, 39), MakeCell(' ', 0x00));
  // The UTF-8 line: blanks on black up to the A, nothing after it.
  const ViewerRun utf8 = RunViewer({"--utf8", "--colors=16", "PIC.BIN"});
  // Attribute 0Eh gives 93, bright yellow. The black background is already set by the blanks, so
  // 40 is not sent again. The empty rows above and below shrink to a reset and a line end.
  EXPECT_EQ(utf8.Stdout, "\x1b[0m\n\x1b[40m" + std::string(40, ' ') + "\x1b[93mA\x1b[0m\n\x1b[0m\n");
}

TEST(Converter, Utf8WritesThePicturesOwnRows) {
  TempDir dir;
  std::string logo;
  // Row n holds n marks in bold colour n, so the rows differ in length and any padding would show
  // as spaces.
  for (int row = 1; row <= 7; ++row) logo += "\x1b[1;3" + std::to_string(row) + "m" + std::string(row, '#') + "\r\n";
  dir.Write("LOGO.ANS", logo);
  const ViewerRun run = RunViewer({"--utf8", "--colors=16", "LOGO.ANS"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // The CR LF after the last row must not add an eighth, and the picture is not filled up to a
  // screen's height.
  EXPECT_EQ(std::count(run.Stdout.begin(), run.Stdout.end(), '\n'), 7);
  EXPECT_EQ(run.Stdout.find(' '), std::string::npos) << run.Stdout;
  // Bold with colour 31 becomes the single bright code 91, and the colours are reset before the
  // line end.
  EXPECT_EQ(run.Stdout.substr(0, 16), "\x1b[91;40m#\x1b[0m\n\x1b[");
}

TEST(Converter, IceAsTheFileSaysOrTheOptions) {
  TempDir dir;
  Picture picture;
  SizePicture(picture, 2, 1);
  // Bit 7 of 9Fh has two readings. With iCE the background is 9, bright blue; without it the
  // background is 1, blue, and the character blinks. The foreground is 15 either way.
  picture.Cells = {MakeCell('a', 0x9F), MakeCell('b', 0x07)};
  Picture ice = picture;
  ice.Ice = true;
  dir.Write("BLINK.ANS", WriteAnsi(picture, true));
  dir.Write("ICE.ANS", WriteAnsi(ice, true));
  dir.Write("ICE.XB", WriteXbin(ice, false));
  dir.Write("BLINK.XB", WriteXbin(picture, false));
  // The first four cases follow what the file says, ANSI by its record and XBin by its header. The
  // last two show that an option wins over the file in both directions.
  struct Case {
    std::vector<std::string> Arguments;
    bool Ice;
  } cases[] = {
      {{"BLINK.ANS"}, false}, {{"ICE.ANS"}, true},  {{"ICE.XB"}, true},
      {{"BLINK.XB"}, false},  {{"--ice", "BLINK.ANS"}, true}, {{"--no-ice", "ICE.XB"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--utf8", "--colors=16"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const ViewerRun run = RunViewer(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // Bright white on a bright blue, or blinking on blue.
    const std::string expected = c.Ice ? "\x1b[97;104ma" : "\x1b[97;44;5ma";
    EXPECT_EQ(run.Stdout.substr(0, expected.size()), expected) << c.Arguments.back();
    std::vector<std::string> toAnsi{"--ansi"};
    toAnsi.insert(toAnsi.end(), c.Arguments.begin(), c.Arguments.end());
    // What was decided for display must also reach the iCE bit of a newly written record, or the
    // next reader would show other colours.
    EXPECT_EQ(Record(RunViewer(toAnsi).Stdout)[105] & 1, c.Ice ? 1 : 0) << c.Arguments.back();
  }
}

// The interpreter tells whether a file asked for a bright background and
// never for blink.
TEST(Converter, IceWhenTheFileAsksForABrightBackgroundAndNeverForBlink) {
  TempDir dir;
  dir.Write("BRIGHT.ANS", "\x1b[104mA");
  // The flag holds for a whole picture, so the blink on B also decides how the bright background
  // of A is recorded.
  dir.Write("BOTH.ANS", "\x1b[104mA\x1b[5mB");
  EXPECT_EQ(Record(RunViewer({"--ansi", "BRIGHT.ANS"}).Stdout)[105] & 1, 1);
  EXPECT_EQ(Record(RunViewer({"--ansi", "BOTH.ANS"}).Stdout)[105] & 1, 0);
}

TEST(Converter, FontWidthSetsTheSpacingFlagAndPngFollowsTheSource) {
  TempDir dir;
  Picture picture;
  SizePicture(picture, 4, 2);
  dir.Write("PIC.BIN", BlockFile(picture));
  for (const char* flag : {"--ansi", "--xbin", "--bin"}) {
    for (const char* width : {"8", "9"}) {
      const ViewerRun run = RunViewer({flag, std::string("--font-width=") + width, "PIC.BIN"});
      ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
      // The two spacing bits read 01 for 8 pixels, so 02h, and 10 for 9 pixels, so 04h.
      EXPECT_EQ(Record(run.Stdout)[105] & 0x06, width[0] == '9' ? 0x04 : 0x02) << flag << " " << width;
    }
  }
  ConsoleFont font;
  Text error;
  // Only the PNG part needs the console font; the flags above are already checked when this skips.
  if (!LoadConsoleFont(kConsoleFontPath, font, error)) GTEST_SKIP() << error;
  ASSERT_EQ(RunViewer({"--ansi", "--font-width=9", "PIC.BIN", "-o", "NINE.ANS"}).ExitCode, 0);
  // A PNG has its width big-endian at offsets 16 to 19. The widths here are far below 65536, so
  // the two low bytes are enough. Output too short to hold a header gives 0 and fails the
  // comparison.
  const auto pngWidth = [](const std::string& png) { return png.size() > 24 ? (static_cast<std::uint8_t>(png[18]) << 8 | static_cast<std::uint8_t>(png[19])) : 0; };
  // The width follows the spacing recorded in NINE.ANS, 4 x 9 = 36. The option on the next line
  // overrides it to 32, and a block, which has no record, falls back to 8 pixels.
  EXPECT_EQ(pngWidth(RunViewer({"--png", "NINE.ANS"}).Stdout), 4 * 9);
  EXPECT_EQ(pngWidth(RunViewer({"--png", "--font-width=8", "NINE.ANS"}).Stdout), 4 * 8);
  EXPECT_EQ(pngWidth(RunViewer({"--png", "PIC.BIN"}).Stdout), 4 * 8);
}

TEST(Converter, SauceFieldsAreKeptSetOrLeftOut) {
  TempDir dir;
  Picture picture;
  SizePicture(picture, 4, 2);
  picture.Sauce.Title = "Old title";
  picture.Sauce.Author = "Mira";
  picture.Sauce.Group = "Tide";
  picture.Sauce.Date = "19950505";
  dir.Write("ART.ANS", WriteAnsi(picture, true));
  for (const char* flag : {"--ansi", "--xbin", "--bin"}) {
    SCOPED_TRACE(flag);
    // An empty value is not the same as no option: it clears the group, while the author and date,
    // which are not named, are kept. Both ways of giving a value are used, with = and as the next
    // argument.
    ASSERT_EQ(RunViewer({flag, "ART.ANS", "--title=New", "--group", "", "-o", "OUT.ART"}).ExitCode, 0);
    const Picture back = ReadBack("OUT.ART");
    EXPECT_EQ(back.Sauce.Title, "New");
    EXPECT_EQ(back.Sauce.Author, "Mira");
    EXPECT_EQ(back.Sauce.Group, "");
    EXPECT_EQ(back.Sauce.Date, "19950505");
    const ViewerRun bare = RunViewer({flag, "--no-sauce", "ART.ANS"});
    ASSERT_EQ(bare.ExitCode, 0) << bare.Stderr;
    EXPECT_EQ(bare.Stdout.find("SAUCE"), std::string::npos);
    // The 1Ah only separates the art from the record, so it must go when the record does.
    EXPECT_NE(bare.Stdout.back(), '\x1a');
  }
}

TEST(Viewer, DrawsArtInPlaceClippedToTheScreen) {
  TempDir dir;
  std::string cells;
  // Attribute 1Eh puts the letters on background 1, which the loop below checks.
  for (int i = 0; i < 100 * 3; ++i) cells += std::string(1, static_cast<char>('A' + i % 26)) + "\x1e";
  dir.Write("WIDE.XB", XbinFile(100, 3, cells));
  InstallHeadless(7);
  SetArguments({"WIDE.XB", "24,5"});
  EndProgram(RunZenview());
  EXPECT_EQ(HeadlessStderr(), "");
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const ShownCell shown = ShownCellAt(row, column);
      // The art's first cell lands on row 24, column 5. Its third row would fall on row 26 and its
      // right end past the last column, so both are cut. Row 25 must start with the art's second
      // row: i = 100, and 100 % 26 = 22 gives W. Had the long first row wrapped, other letters
      // would stand there.
      const bool inside = row >= 24 && column >= 5;
      if (!inside) continue;
      const int i = (row - 24) * 100 + (column - 5);
      EXPECT_EQ(shown.Character, 'A' + i % 26) << row << "," << column;
      EXPECT_EQ(shown.Background, 1);
    }
  // An art file that cannot be read says so, as a block does.
  dir.Write("BAD.XB", XbinFile(4, 4, "x"));
  InstallHeadless(7);
  SetArguments({"BAD.XB"});
  EndProgram(RunZenview());
  // A 4 x 4 picture needs 32 bytes of cells and the file has one. When drawing, the error is
  // looked for on standard output, unlike the errors of --info.
  EXPECT_NE(HeadlessStdout().find("ERROR! Invalid XBin file: the image is cut off."), std::string::npos);
}

// A picture narrower than 80 columns shows the same cells in a reader that
// wraps at 80 by the DOS console's rules: the editor's /N import.
TEST(Converter, NarrowAnsiShowsTheSameCellsInTheDosReader) {
  TempDir dir;
  // A fixed seed gives the same cells on each run, so a failure can be repeated.
  std::mt19937 random(9);
  for (const int width : {1, 13, 40, 79}) {
    SCOPED_TRACE(width);
    Picture picture;
    SizePicture(picture, width, 6);
    // The codes run from 21h to FEh, which leaves out the control codes and both blanks, 20h and
    // FFh. The mask keeps bit 7 of the attribute clear, so blink or iCE plays no part.
    for (Cell& cell : picture.Cells) cell = MakeCell(static_cast<std::uint8_t>(0x21 + random() % 0xDE), random() & 0x7F);
    dir.Write("PIC.BIN", BlockFile(picture));
    ASSERT_EQ(RunViewer({"--ansi", "PIC.BIN", "-o", "ART.ANS"}).ExitCode, 0);
    auto s = RunEditorKeys("ART.ANS /N", {kKeyF10, 'y'});
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        const bool inside = row <= 6 && column <= width;
        // The page counts from 1 and the picture from 0. Cells right of the picture and below its
        // six rows are checked too, so a colour that leaks past a short row is found. ASSERT stops
        // at the first wrong cell.
        ASSERT_EQ(PageCell(*s, row, column), inside ? PictureCell(picture, row - 1, column - 1) : kConsoleBlank)
            << row << "," << column;
      }
  }
}

// ANSI art as tall as the file and as wide as its SAUCE record says.
TEST(Converter, TallAndWideAnsiKeepsEveryRowAndColumn) {
  TempDir dir;
  std::string tall;
  for (int row = 1; row <= 336; ++row) tall += "\x1b[1;3" + std::to_string(row % 8) + "mrow " + std::to_string(row) + "\r\n";
  dir.Write("TALL.ANS", tall);
  const Picture picture = ReadBack("TALL.ANS");
  ASSERT_EQ(picture.Height, 336);
  // In "row 1" the digit is at index 4, and in "row 336" the last digit is at index 6. Together
  // they show that the top did not scroll away and the bottom was not cut.
  EXPECT_EQ(CellCharacter(PictureCell(picture, 0, 4)), '1');
  EXPECT_EQ(CellCharacter(PictureCell(picture, 335, 6)), '6');

  Picture wide;
  SizePicture(wide, 132, 3);
  // Letters repeat after 26 cells and attributes after 3, so the pattern repeats after 78. That
  // does not divide 132, so the rows differ and a wrap at the wrong column would show.
  for (std::size_t i = 0; i < wide.Cells.size(); ++i) wide.Cells[i] = MakeCell('a' + i % 26, 0x1E + i % 3);
  dir.Write("WIDE.ANS", WriteAnsi(wide, true));
  const Picture back = ReadBack("WIDE.ANS");
  EXPECT_EQ(back.Width, 132);
  EXPECT_EQ(back.Cells, wide.Cells);
}
