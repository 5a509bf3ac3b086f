// PNG exports, compared pixel by pixel with a picture this test draws itself
// from the console font file, read here with zlib and decoded with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "display/display.h"

namespace {

// The font's glyph for each Unicode character, as its PSF 1 table says.
struct FontGlyphs {
  // Rows in a glyph and also its bytes, as each row of eight pixels is one byte.
  int Height = 0;
  std::string Data;  // the whole file, unpacked
  std::vector<std::pair<char32_t, int>> Table;

  // Points into Data past the 4-byte header, so the pointer lasts until Data changes. Glyph 3 of a
  // 16-row font starts at 4 + 3 * 16 = 52. An unlisted character gives nullptr, which Expected
  // draws as plain background.
  const std::uint8_t* GlyphOf(char32_t character) const {
    for (const auto& [unicode, glyph] : Table)
      if (unicode == character) return reinterpret_cast<const std::uint8_t*>(Data.data()) + 4 + glyph * Height;
    return nullptr;
  }
};

bool ReadFontFile(FontGlyphs& font) {
  gzFile in = gzopen(kConsoleFontPath, "rb");
  if (in == nullptr) return false;
  char buffer[4096];
  // gzread gives 0 at the end and -1 on an error; both end the loop, and the checks below judge
  // what was read.
  int count = 0;
  while ((count = gzread(in, buffer, sizeof buffer)) > 0) font.Data.append(buffer, count);
  gzclose(in);
  // The Debian font is PSF 1 with 256 glyphs and a table of 16-bit entries.
  if (font.Data.size() < 4 || font.Data[0] != 0x36 || font.Data[1] != 0x04) return false;
  font.Height = static_cast<std::uint8_t>(font.Data[3]);
  // The table follows the bitmaps: with 16 rows it starts at 4 + 256 * 16 = 4100.
  std::size_t at = 4 + 256 * static_cast<std::size_t>(font.Height);
  for (int glyph = 0; glyph < 256 && at + 1 < font.Data.size(); ++glyph) {
    // An 0xFFFE entry starts sequences of combined characters, which stand for no single
    // character, so the rest of the glyph's list is passed over.
    bool sequence = false;
    for (; at + 1 < font.Data.size(); at += 2) {
      // Low byte first: 0x54 0x25 gives 0x2554. The casts keep a byte above 0x7F from being
      // sign-extended.
      const char32_t entry = static_cast<std::uint8_t>(font.Data[at]) | static_cast<std::uint8_t>(font.Data[at + 1]) << 8;
      if (entry == 0xFFFF) break;
      if (entry == 0xFFFE) sequence = true;
      else if (!sequence) font.Table.emplace_back(entry, glyph);
    }
    // The break leaves at on the 0xFFFF; step over it to the next glyph's list.
    at += 2;
  }
  return true;
}

struct Rgb {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xRRGGBB
};

// Appends to out.Pixels, so out must come in empty. Returns false for bytes libpng cannot read.
bool DecodePng(const std::string& bytes, Rgb& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // Set after the header is read and before the size is taken, since PNG_IMAGE_SIZE counts three
  // bytes a pixel from this format.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  out.Width = static_cast<int>(image.width);
  out.Height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.Pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return true;
}

// The VGA's own colours, written out here rather than taken from the program.
constexpr std::uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The picture as a VGA shows it, from the font file's own glyphs.
Rgb Expected(const Picture& picture, const FontGlyphs& font, int cellWidth, bool ice) {
  Rgb out{picture.Width * cellWidth, picture.Height * font.Height, {}};
  out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height);
  for (int row = 0; row < picture.Height; ++row)
    for (int column = 0; column < picture.Width; ++column) {
      const Cell cell = picture.Cells[row * picture.Width + column];
      const std::uint8_t code = CellCharacter(cell);
      const Attribute attribute = CellAttribute(cell);
      const std::uint32_t foreground = kVga[attribute & 15];
      // Bit 7 is blink unless ice turns it into a bright background. Attribute 0x9E has background
      // 9 & 7 = 1, blue 0x0000AA; with ice 8 is added, giving entry 9, 0x5555FF.
      const std::uint32_t background = kVga[((attribute >> 4) & 7) + (ice && (attribute & 0x80) ? 8 : 0)];
      // Found through Unicode, so the glyphs need not lie in CP437 order in the font.
      const std::uint8_t* glyph = font.GlyphOf(Cp437ToUnicode(code));
      for (int y = 0; y < font.Height; ++y)
        for (int x = 0; x < cellWidth; ++x) {
          // A ninth column repeats the eighth for codes 0xC0 to 0xDF, so 0xC4 joins its neighbour;
          // for the others -1 means background.
          const int bitColumn = x < 8 ? x : (code >= 0xC0 && code <= 0xDF ? 7 : -1);
          // The high bit is the leftmost pixel. bitColumn is tested before the shift, as shifting
          // by -1 is undefined.
          const bool on = glyph != nullptr && bitColumn >= 0 && (glyph[y] & (0x80 >> bitColumn));
          out.Pixels[(row * font.Height + y) * out.Width + column * cellWidth + x] = on ? foreground : background;
        }
    }
  return out;
}

// Box lines, blocks and shades (the ninth column), letters, a blinking cell
// and every background.
Picture SmallBlock() {
  const std::uint8_t codes[] = {0xC9, 0xCD, 0xCB, 0xC4, 0xDB, 0xDF, 0xB0, 0xB1, 0xB2, 'A', 'g', 0x01, 0xE1, 0xFE,
                                0xBB, 0xBF, 0xC0, 0xDA, 0xD9, 0xB3, ' ', 0x00, 0xFF, '~'};
  Picture picture = PictureOf(12, 4, {});
  // Two rounds of the 24 codes, in the row order Expected reads them. Cell 0 gets 0x1E | 0x80 =
  // 0x9E and cell 1 gets 37 + 30 = 67, 0x43.
  for (int i = 0; i < 48; ++i)
    picture.Cells.push_back(MakeCell(codes[i % 24], static_cast<Attribute>((i * 37 + 0x1E) | (i % 5 == 0 ? 0x80 : 0))));
  return picture;
}

}  // namespace

TEST(ExportPng, MatchesTheFontFileDrawnByHand) {
  FontGlyphs glyphs;
  if (!ReadFontFile(glyphs)) GTEST_SKIP() << "no console font at " << kConsoleFontPath << " (install console-data)";
  ConsoleFont font;
  Text error;
  ASSERT_TRUE(LoadConsoleFont(kConsoleFontPath, font, error)) << error;
  Picture picture = SmallBlock();
  for (const int cellWidth : {8, 9})
    for (const bool ice : {false, true}) {
      SCOPED_TRACE(std::to_string(cellWidth) + (ice ? " pixels, ice" : " pixels"));
      std::string png;
      // ExportPng takes ice from the picture, while Expected gets it as an argument.
      picture.Ice = ice;
      ASSERT_TRUE(ExportPng(picture, font, cellWidth, png, error)) << error;
      Rgb decoded;
      ASSERT_TRUE(DecodePng(png, decoded));
      const Rgb expected = Expected(picture, glyphs, cellWidth, ice);
      ASSERT_EQ(decoded.Width, expected.Width);
      ASSERT_EQ(decoded.Height, expected.Height);
      for (std::size_t i = 0; i < expected.Pixels.size(); ++i)
        ASSERT_EQ(decoded.Pixels[i], expected.Pixels[i])
            << "pixel " << i % expected.Width << "," << i / expected.Width;
    }
}

TEST(ExportPng, APageOf60RowsStaysSmall) {
  ConsoleFont font;
  Text error;
  if (!LoadConsoleFont(kConsoleFontPath, font, error)) GTEST_SKIP() << error;
  Picture picture = PictureOf(80, 60, {});
  for (int i = 0; i < 80 * 60; ++i)
    picture.Cells.push_back(MakeCell(static_cast<std::uint8_t>(i * 13), static_cast<Attribute>(i * 7)));
  std::string png;
  ASSERT_TRUE(ExportPng(picture, font, 9, png, error)) << error;
  EXPECT_LT(png.size(), 300u * 1024);
}

TEST(ConsoleFont, SaysWhichFontIsMissingOrBroken) {
  ConsoleFont font;
  Text error;
  EXPECT_FALSE(LoadConsoleFont("/nonexistent/fonts/none.psf.gz", font, error));
  EXPECT_EQ(error, "Font not found: /nonexistent/fonts/none.psf.gz (the Debian package console-data has it).");
  char path[] = "/tmp/zen-font-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Right magic bytes and a height of 255, which would need 4 + 256 * 255 = 65284 bytes; the file
  // has 16.
  const char junk[] = "\x36\x04\x00\xFF not a font";
  ASSERT_EQ(write(fd, junk, sizeof junk), static_cast<ssize_t>(sizeof junk));
  close(fd);
  EXPECT_FALSE(LoadConsoleFont(path, font, error));
  EXPECT_EQ(error, std::string("Font unreadable: ") + path + ".");
  unlink(path);
}

// An XBin's own palette and font are what its PNG shows: every pixel of a
// glyph drawn from the file's bits, in the file's colours.
TEST(ExportPng, DrawsAPicturesOwnPaletteAndFont) {
  Picture picture;
  SizePicture(picture, 3, 2);
  for (int i = 0; i < 6; ++i) picture.Cells[i] = MakeCell(static_cast<std::uint8_t>(i * 40), static_cast<Attribute>(i * 0x23 + 1));
  picture.HasPalette = true;
  for (int i = 0; i < 48; ++i) picture.Palette[i] = static_cast<std::uint8_t>((i * 11) % 64);
  picture.FontHeight = 10;
  picture.Font.resize(256 * 10);
  for (std::size_t i = 0; i < picture.Font.size(); ++i) picture.Font[i] = static_cast<std::uint8_t>(i * 37 + i / 10);
  std::string png;
  Text error;
  // The ConsoleFont is empty, so glyphs can come only from picture.Font, and the test runs with no
  // font installed.
  ASSERT_TRUE(ExportPng(picture, ConsoleFont{}, 8, png, error)) << error;
  Rgb decoded;
  ASSERT_TRUE(DecodePng(png, decoded));
  ASSERT_EQ(decoded.Width, 24);
  ASSERT_EQ(decoded.Height, 20);
  const auto colour = [&picture](int index) {
    // Palette levels run from 0 to 63: 63 becomes 255 and 11 becomes 2805 / 63 = 44, rounded down.
    const auto level = [&](int part) { return static_cast<std::uint32_t>(picture.Palette[index * 3 + part] * 255 / 63); };
    return level(0) << 16 | level(1) << 8 | level(2);
  };
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) {
      // Pixel 17,13 lies in cell 1 * 3 + 2 = 5, glyph row 3, bit 0x80 >> 1.
      const Cell cell = picture.Cells[(y / 10) * 3 + x / 8];
      const std::uint8_t bits = picture.Font[CellCharacter(cell) * 10 + y % 10];
      const Attribute attribute = CellAttribute(cell);
      const int index = bits & (0x80 >> (x % 8)) ? attribute & 15 : (attribute >> 4) & 7;
      ASSERT_EQ(decoded.Pixels[y * 24 + x], colour(index)) << x << "," << y;
    }
}
