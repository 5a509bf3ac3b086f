// PNG pictures, pixel for pixel as a VGA shows the text: the console font's
// glyphs in the VGA palette, 8 or 9 pixels a cell. One pass over the pixel
// rows, each built in one buffer and handed to libpng as it is done.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "formats/formats.h"

namespace {

constexpr int kPaletteSize = 16;

struct PngWrite {
  std::string* Out = nullptr;
  char Error[128] = {};  // libpng's message, kept past the write struct
};

void AppendBytes(png_structp png, png_bytep bytes, png_size_t count) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  write->Out->append(reinterpret_cast<const char*>(bytes), count);
}

void NoFlush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
  auto* write = static_cast<PngWrite*>(png_get_error_ptr(png));
  std::strncpy(write->Error, message != nullptr ? message : "write failed", sizeof write->Error - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool RepeatsEighthColumn(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// The pixels of one scan line of a row of cells, one palette index a byte.
void DrawScanLine(const Picture& picture, const std::uint8_t* glyphs, int fontHeight, int row, int line,
                  int cellWidth, bool ice, png_bytep pixels) {
  const Cell* cells = picture.Cells.data() + static_cast<std::size_t>(row) * picture.Width;
  for (int column = 0; column < picture.Width; ++column) {
    const std::uint8_t code = CellCharacter(cells[column]);
    const Attribute attribute = CellAttribute(cells[column]);
    const png_byte foreground = attribute & 15;
    // Blink is drawn steady; with ice bit 7 brightens the background.
    const png_byte background = ((attribute >> 4) & 7) | (ice && (attribute & 0x80) ? 8 : 0);
    const std::uint8_t bits = glyphs[static_cast<std::size_t>(code) * fontHeight + line];
    for (int x = 0; x < 8; ++x) pixels[x] = bits & (0x80 >> x) ? foreground : background;
    if (cellWidth == 9) pixels[8] = RepeatsEighthColumn(code) && (bits & 1) ? foreground : background;
    pixels += cellWidth;
  }
}

// Kept apart from its caller so that a longjmp from libpng leaves no object
// with a destructor behind.
bool WriteRows(png_structp png, png_infop info, const Picture& picture, const std::uint8_t* glyphs,
               int fontHeight, int cellWidth, png_bytep pixels) {
  if (setjmp(png_jmpbuf(png))) return false;
  const auto width = static_cast<png_uint_32>(picture.Width * cellWidth);
  const auto height = static_cast<png_uint_32>(picture.Height * fontHeight);
  png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[kPaletteSize];
  for (int i = 0; i < kPaletteSize; ++i) {
    if (picture.HasPalette) {
      // The file's own levels, 0-63 each.
      const auto level = [&](int part) { return static_cast<png_byte>((picture.Palette[i * 3 + part] & 63) * 255 / 63); };
      palette[i] = png_color{level(0), level(1), level(2)};
    } else {
      const std::uint32_t rgb = VgaColour(i);
      palette[i] = png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                             static_cast<png_byte>(rgb)};
    }
  }
  png_set_PLTE(png, info, palette, kPaletteSize);
  // The smallest file: zlib's best level, and for each row the filter
  // that libpng finds packs it best.
  png_set_filter(png, 0, PNG_ALL_FILTERS);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_set_packing(png);  // one byte a pixel in, two pixels a byte out
  for (int row = 0; row < picture.Height; ++row)
    for (int line = 0; line < fontHeight; ++line) {
      DrawScanLine(picture, glyphs, fontHeight, row, line, cellWidth, picture.Ice, pixels);
      png_write_row(png, pixels);
    }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool ExportPng(const Picture& picture, const ConsoleFont& font, int cellWidth, std::string& png, Text& error) {
  png.clear();
  // The picture's own font wins.
  const bool ownFont = picture.FontHeight > 0 && picture.Font.size() == 256u * picture.FontHeight;
  const std::uint8_t* glyphs = ownFont ? picture.Font.data() : font.Glyphs.data();
  const int fontHeight = ownFont ? picture.FontHeight : font.Height;
  if (picture.Width <= 0 || picture.Height <= 0 || fontHeight <= 0 || (cellWidth != 8 && cellWidth != 9) ||
      (!ownFont && font.Glyphs.size() < 256u * font.Height)) {
    error = "Nothing to draw.";
    return false;
  }
  PngWrite write;
  write.Out = &png;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, OnError, OnWarning);
  png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&writer, nullptr);
    error = "Out of memory.";
    return false;
  }
  png_set_write_fn(writer, &write, AppendBytes, NoFlush);
  std::vector<png_byte> pixels(static_cast<std::size_t>(picture.Width) * cellWidth);
  const bool written = WriteRows(writer, info, picture, glyphs, fontHeight, cellWidth, pixels.data());
  png_destroy_write_struct(&writer, &info);
  if (!written) {
    error = Text("PNG: ") + write.Error + ".";
    png.clear();
  }
  return written;
}

bool EncodePng(const Picture& picture, int cellWidth, std::string& png, Text& error) {
  ConsoleFont font;
  if (picture.FontHeight == 0 && !LoadConsoleFont(kConsoleFontPath, font, error)) return false;
  return ExportPng(picture, font, cellWidth, png, error);
}
