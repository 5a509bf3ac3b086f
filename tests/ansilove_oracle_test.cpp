// A second reader: ansilove (the Debian package) renders what we write, and
// its PNG and ours must show the same cells. Its font is not ours, so the
// pictures are made of glyphs every VGA font draws alike: the blank, the
// full block and the two half blocks. Each cell is then known pixel by
// pixel from its colours alone, and a cell that lands in the wrong place,
// or in the wrong colours, shows.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "display/display.h"
#include "support/headless_run.h"

namespace {

constexpr char kAnsilove[] = "/usr/bin/ansilove";
constexpr std::uint8_t kGlyphs[] = {' ', 0xDB, 0xDC, 0xDF};
constexpr std::uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Rgb {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // r, g, b
};

bool Decode(const std::string& png, Rgb& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  image.format = PNG_FORMAT_RGB;
  out.Width = static_cast<int>(image.width);
  out.Height = static_cast<int>(image.height);
  out.Pixels.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// The VGA colour nearest a pixel: renderers differ a little in their levels.
int NearestColour(const Rgb& image, int x, int y) {
  const std::uint8_t* p = &image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 3];
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = p[0] - static_cast<long>(kVga[i] >> 16 & 0xFF);
    const long dg = p[1] - static_cast<long>(kVga[i] >> 8 & 0xFF);
    const long db = p[2] - static_cast<long>(kVga[i] & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

Picture BlockPicture(std::mt19937& random, int width, int height, bool ice) {
  Picture picture;
  SizePicture(picture, width, height);
  for (Cell& cell : picture.Cells) {
    int attribute = static_cast<int>(random() & 0xFF);
    if (!ice) attribute &= 0x7F;
    // Foreground and background apart, so that a glyph drawn wrong shows.
    if ((attribute & 15) == ((attribute >> 4) & (ice ? 15 : 7))) attribute ^= 0x0F;
    cell = MakeCell(kGlyphs[random() % 4], static_cast<Attribute>(attribute));
  }
  picture.Ice = ice;
  return picture;
}

// Every cell of the image against the picture: the blank all background,
// the block all foreground, the half blocks their halves, checked at rows
// and columns away from the cell's edges and its middle.
::testing::AssertionResult ShowsTheCells(const Rgb& image, const Picture& picture, const char* who) {
  if (image.Width != picture.Width * 8 || image.Height != picture.Height * 16)
    return ::testing::AssertionFailure() << who << " drew " << image.Width << " x " << image.Height << " pixels for "
                                         << picture.Width << " x " << picture.Height << " cells";
  for (int row = 0; row < picture.Height; ++row)
    for (int column = 0; column < picture.Width; ++column) {
      const Cell cell = PictureCell(picture, row, column);
      const Attribute attribute = CellAttribute(cell);
      const int foreground = attribute & 15;
      const int background = ((attribute >> 4) & 7) | (picture.Ice && (attribute & 0x80) ? 8 : 0);
      const std::uint8_t code = CellCharacter(cell);
      for (const int y : {1, 5, 10, 14})
        for (const int x : {1, 4, 6}) {
          const bool top = y < 8;
          const bool on = code == 0xDB || (code == 0xDF && top) || (code == 0xDC && !top);
          const int shown = NearestColour(image, column * 8 + x, row * 16 + y);
          if (shown != (on ? foreground : background))
            return ::testing::AssertionFailure()
                   << who << ": cell " << row << "," << column << " (code " << int(code) << ", attribute " << std::hex
                   << int(attribute) << std::dec << ") shows colour " << shown << " at " << x << "," << y;
        }
    }
  return ::testing::AssertionSuccess();
}

struct OracleCase {
  const char* Name;
  const char* Flag;
  const char* File;
  int Width, Height;
  bool Ice;
  bool OursToo = true;  // our own reader takes it back as well
};

}  // namespace

TEST(Ansilove, ShowsTheCellsWeWriteAsOurOwnPngDoes) {
  if (access(kAnsilove, X_OK) != 0) GTEST_SKIP() << "ansilove is not installed (./dev installs it)";
  ConsoleFont font;
  Text error;
  const bool ourPng = LoadConsoleFont(kConsoleFontPath, font, error);
  const OracleCase cases[] = {
      {"80-wide ANSI", "--ansi", "ART.ANS", 80, 30, false},
      {"narrow ANSI", "--ansi", "ART.ANS", 13, 9, false},
      {"half-width ANSI", "--ansi", "ART.ANS", 40, 12, false},
      {"one column of ANSI", "--ansi", "ART.ANS", 1, 5, false},
      {"79 columns of ANSI", "--ansi", "ART.ANS", 79, 4, false},
      {"BinaryText of 40 columns", "--bin", "ART.BIN", 40, 10, false},
      {"BinaryText of 160 columns", "--bin", "ART.BIN", 160, 3, false},
      {"XBin", "--xbin", "ART.XB", 80, 20, false},
      {"XBin, iCE", "--xbin", "ART.XB", 56, 7, true},
      // Our ANSI reader is 80 columns wide until the interpreter's rendering
      // takes any width; ansilove checks what we write meanwhile.
      {"132-wide ANSI", "--ansi", "ART.ANS", 132, 6, false, false},
  };
  TempDir dir;
  std::mt19937 random(2027);
  for (const OracleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Picture picture = BlockPicture(random, c.Width, c.Height, c.Ice);
    // Written by the converter from an XBin, which holds any width.
    dir.Write("SOURCE.XB", WriteXbin(picture, false));
    ASSERT_EQ(RunViewer({c.Flag, "SOURCE.XB", "-o", c.File}).ExitCode, 0) << HeadlessStderr();
    unlink("ORACLE.PNG");
    // ANSI at the SAUCE width (-S); BinaryText at its width given (-c),
    // as ansilove takes no width from a BinaryText record.
    const bool binaryText = std::string(c.Flag) == "--bin";
    const std::string width = binaryText ? "-c " + std::to_string(c.Width) : "-S";
    const std::string command = std::string(kAnsilove) + " -q " + width + " -o ORACLE.PNG " + c.File + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Rgb oracle;
    ASSERT_TRUE(Decode(dir.Read("ORACLE.PNG"), oracle));
    EXPECT_TRUE(ShowsTheCells(oracle, picture, "ansilove"));
    if (!ourPng || !c.OursToo) continue;
    ASSERT_EQ(RunViewer({"--png", c.File, "-o", "OURS.PNG"}).ExitCode, 0) << HeadlessStderr();
    Rgb ours;
    ASSERT_TRUE(Decode(dir.Read("OURS.PNG"), ours));
    EXPECT_TRUE(ShowsTheCells(ours, picture, "zenview"));
  }
}
