// XBin: an 11-byte header, perhaps a palette and a font, then the cells,
// raw or in runs that never cross a row. Every count is checked against the
// row and the bytes there are before anything is read.
#include <algorithm>

#include "formats/formats.h"

namespace {

constexpr std::string_view kMagic = "XBIN\x1a";
// Five bytes of mark, two each for width and height, one for font height and one for flags.
constexpr std::size_t kHeaderBytes = 11;
constexpr std::size_t kPaletteBytes = 48;
constexpr int kGlyphs = 256;
constexpr int kFontHeightMost = 32;
constexpr int kDefaultFontHeight = 16;
constexpr std::uint8_t kFlagPalette = 0x01;
constexpr std::uint8_t kFlagFont = 0x02;
constexpr std::uint8_t kFlagCompressed = 0x04;
constexpr std::uint8_t kFlagNonBlink = 0x08;
constexpr std::uint8_t kFlag512 = 0x10;
// The control byte keeps the count less one in its low six bits, so 64 is the most it can hold.
constexpr int kRunMost = 64;
// These values are the top two bits of the control byte.
constexpr int kRunRaw = 0, kRunCharacter = 1, kRunAttribute = 2, kRunCell = 3;
constexpr std::uint8_t kColourMost = 63;

// Always false, so that a caller can set the error and leave in one statement.
bool Invalid(Text& error, const char* why) {
  error = Text("Invalid XBin file: ") + why;
  return false;
}

// One compressed row into `cells`; false when a run passes the row or the
// bytes.
bool ReadCompressedRow(std::string_view data, std::size_t& at, Cell* cells, int width) {
  int column = 0;
  while (column < width) {
    if (at >= data.size()) return false;
    const auto control = static_cast<std::uint8_t>(data[at++]);
    const int type = control >> 6;
    // C4h is type 3 with a count of 5.
    const int count = (control & 0x3F) + 1;
    // Tested before anything is stored, as `cells` has room for the rest of this row only.
    if (count > width - column) return false;
    // The bytes after the control byte: for 5 cells a raw run takes 10, a cell run 2, and the
    // other two 6, the shared byte and five more.
    const std::size_t need = type == kRunRaw ? 2u * count : type == kRunCell ? 2u : 1u + count;
    if (need > data.size() - at) return false;
    const auto* b = reinterpret_cast<const std::uint8_t*>(data.data()) + at;
    Cell* out = cells + column;
    switch (type) {
      case kRunRaw:
        for (int i = 0; i < count; ++i) out[i] = MakeCell(b[2 * i], b[2 * i + 1]);
        break;
      case kRunCharacter:
        for (int i = 0; i < count; ++i) out[i] = MakeCell(b[0], b[1 + i]);
        break;
      case kRunAttribute:
        for (int i = 0; i < count; ++i) out[i] = MakeCell(b[1 + i], b[0]);
        break;
      // Two bits leave only kRunCell for this case.
      default:
        std::fill(out, out + count, MakeCell(b[0], b[1]));
        break;
    }
    // `at` belongs to the caller, so the next row starts where this one ended.
    at += need;
    column += count;
  }
  return true;
}

// Counts the cell at `at` itself, so the result is at least 1; it stops at the row's end and at
// kRunMost.
int SameFrom(const Cell* cells, int width, int at, bool (*same)(Cell, Cell)) {
  int run = 1;
  while (at + run < width && run < kRunMost && same(cells[at], cells[at + run])) ++run;
  return run;
}

bool SameCell(Cell a, Cell b) { return a == b; }
bool SameCharacter(Cell a, Cell b) { return CellCharacter(a) == CellCharacter(b); }
bool SameAttribute(Cell a, Cell b) { return CellAttribute(a) == CellAttribute(b); }

// A run worth leaving a raw run for: it saves more than the control byte
// that the raw run after it costs.
bool WorthARun(const Cell* cells, int width, int at) {
  // Three equal cells take 3 bytes instead of 6. With only the character or attribute shared, four
  // cells take 6 instead of 8, while three would take 5 instead of 6 and just pay for the extra
  // control byte.
  if (SameFrom(cells, width, at, SameCell) >= 3) return true;
  return SameFrom(cells, width, at, SameCharacter) >= 4 || SameFrom(cells, width, at, SameAttribute) >= 4;
}

// Takes the row from left to right and settles each run from what starts at `column`, without
// trying other splits. ReadCompressedRow must be able to undo each form.
void CompressRow(const Cell* cells, int width, std::string& out) {
  int column = 0;
  while (column < width) {
    const int repeated = SameFrom(cells, width, column, SameCell);
    const int character = SameFrom(cells, width, column, SameCharacter);
    const int attribute = SameFrom(cells, width, column, SameAttribute);
    // A cell run is passed over when a longer run of one kind covers more than twice its cells: 4
    // equal cells within 9 of the same character go out as one character run of 9.
    if (repeated >= 2 && repeated * 2 >= std::max(character, attribute)) {
      out += static_cast<char>(kRunCell << 6 | (repeated - 1));
      out += static_cast<char>(CellCharacter(cells[column]));
      out += static_cast<char>(CellAttribute(cells[column]));
      column += repeated;
    } else if (character >= 3 && character >= attribute) {
      // The shared byte comes first, then one attribute for each cell.
      out += static_cast<char>(kRunCharacter << 6 | (character - 1));
      out += static_cast<char>(CellCharacter(cells[column]));
      for (int i = 0; i < character; ++i) out += static_cast<char>(CellAttribute(cells[column + i]));
      column += character;
    } else if (attribute >= 3) {
      out += static_cast<char>(kRunAttribute << 6 | (attribute - 1));
      out += static_cast<char>(CellAttribute(cells[column]));
      for (int i = 0; i < attribute; ++i) out += static_cast<char>(CellCharacter(cells[column + i]));
      column += attribute;
    } else {
      // The first cell is taken unasked, since no run was chosen for it above; that also keeps the
      // outer loop moving.
      int count = 1;
      while (column + count < width && count < kRunMost && !WorthARun(cells, width, column + count)) ++count;
      out += static_cast<char>(kRunRaw << 6 | (count - 1));
      for (int i = 0; i < count; ++i) {
        out += static_cast<char>(CellCharacter(cells[column + i]));
        out += static_cast<char>(CellAttribute(cells[column + i]));
      }
      column += count;
    }
  }
}

// The header and what follows it, within `data`.
bool ParseXbin(std::string_view data, Picture& picture, bool& cut, Text& error) {
  // On failure `picture` may already hold a palette or font, so the caller has to clear it before
  // another try.
  cut = false;
  if (data.size() < kHeaderBytes || data.substr(0, kMagic.size()) != kMagic) return Invalid(error, "no XBin header.");
  // Through an unsigned type, or bytes from 80h up could turn negative and spoil the sums below.
  const auto byte = [&data](std::size_t at) { return static_cast<std::uint8_t>(data[at]); };
  const int width = byte(5) | byte(6) << 8;
  const int height = byte(7) | byte(8) << 8;
  int fontHeight = byte(9);
  const std::uint8_t flags = byte(10);
  if (width == 0 || height == 0) return Invalid(error, "no width or no height.");
  if (flags & kFlag512) {
    error = "XBin fonts of 512 characters are not supported.";
    return false;
  }
  if (flags & kFlagFont) {
    if (fontHeight == 0 || fontHeight > kFontHeightMost) return Invalid(error, "a font of no height, or over 32.");
  } else if (fontHeight == 0 || fontHeight > kFontHeightMost) {
    fontHeight = kDefaultFontHeight;  // met in the wild; no font depends on it
  }
  // Moves past each optional block in turn; the palette, if there is one, comes before the font.
  std::size_t at = kHeaderBytes;
  if (flags & kFlagPalette) {
    if (data.size() - at < kPaletteBytes) return Invalid(error, "the palette is cut off.");
    for (std::size_t i = 0; i < kPaletteBytes; ++i)
      picture.Palette[i] = std::min(byte(at + i), kColourMost);
    picture.HasPalette = true;
    at += kPaletteBytes;
  }
  if (flags & kFlagFont) {
    // One byte for each row of a glyph: a height of 16 makes 4096 bytes.
    const std::size_t fontBytes = static_cast<std::size_t>(kGlyphs) * fontHeight;
    if (data.size() - at < fontBytes) return Invalid(error, "the font is cut off.");
    picture.Font.assign(data.begin() + at, data.begin() + at + fontBytes);
    picture.FontHeight = fontHeight;
    at += fontBytes;
  }
  // A taller picture is read down to the limit and reported through `cut`.
  const int rows = std::min(height, kPictureRowsMost);
  const std::size_t left = data.size() - at;
  // Counts only the rows that will be read, so bytes missing below them do not matter.
  const std::size_t cells = static_cast<std::size_t>(width) * rows;
  // No run gives more than 64 cells for 2 bytes: a larger picture cannot
  // be there, and is refused before its memory is taken.
  if ((flags & kFlagCompressed) ? cells > left / 3 * kRunMost + kRunMost : cells > left / 2)
    return Invalid(error, "the image is cut off.");
  if (cells > kPictureCellsMost) return Invalid(error, "the picture is too large.");
  SizePicture(picture, width, rows);
  if (flags & kFlagCompressed) {
    for (int row = 0; row < rows; ++row)
      if (!ReadCompressedRow(data, at, &PictureCell(picture, row, 0), width))
        return Invalid(error, ("a run passes the end of row " + std::to_string(row + 1) + " or of the file.").c_str());
  } else {
    // The test against `left / 2` has already made sure of two bytes for each cell.
    const auto* b = reinterpret_cast<const std::uint8_t*>(data.data()) + at;
    for (std::size_t i = 0; i < cells; ++i) picture.Cells[i] = MakeCell(b[2 * i], b[2 * i + 1]);
  }
  picture.Ice = (flags & kFlagNonBlink) != 0;
  cut = rows < height;
  return true;
}

}  // namespace

// Tries the bytes before the record first, then the whole file as if it had no record. `sauce` is
// kept apart from `picture`, which is cleared between tries.
bool ReadXbin(std::string_view bytes, Picture& picture, bool& cut, Text& error) {
  picture = Picture{};
  Sauce sauce;
  std::size_t contentEnd = 0;
  if (!ReadSauce(bytes, sauce, contentEnd, error)) {
    // What reads as a broken record may be the last cells of a file without one.
    Text ignored;
    // The message goes to `ignored`, so that a failure here does not replace what ReadSauce
    // reported.
    if (ParseXbin(bytes, picture, cut, ignored)) return true;
    picture = Picture{};
    return false;
  }
  // The cells may end in a byte 1Ah that a writer gave no Ctrl-Z after.
  if (sauce.Present && contentEnd < bytes.size() && bytes[contentEnd] == 0x1A) ++contentEnd;
  if (ParseXbin(bytes.substr(0, contentEnd), picture, cut, error)) {
    picture.Sauce = sauce;
    return true;
  }
  // An XBin without a record whose last cells happen to read as one.
  Text ignored;
  picture = Picture{};
  // A success here leaves the picture without the supposed record; a failure keeps the first try's
  // message.
  if (sauce.Present && ParseXbin(bytes, picture, cut, ignored)) return true;
  picture = Picture{};
  return false;
}

std::string WriteXbin(const Picture& picture, bool withSauce) {
  // The font is written only if it has all 256 glyphs at its height; the flag and the height byte
  // below depend on the same test.
  const bool font = picture.FontHeight >= 1 && picture.FontHeight <= kFontHeightMost &&
                    picture.Font.size() == static_cast<std::size_t>(kGlyphs) * picture.FontHeight;
  std::string image;
  image.reserve(picture.Cells.size() * 2);
  // Each row is compressed on its own, as no run may cross into the next.
  for (int row = 0; row < picture.Height; ++row)
    CompressRow(picture.Cells.data() + static_cast<std::size_t>(row) * picture.Width, picture.Width, image);
  // On a tie the raw form is written.
  const bool compressed = image.size() < picture.Cells.size() * 2;
  std::uint8_t flags = (picture.HasPalette ? kFlagPalette : 0) | (font ? kFlagFont : 0) |
                       (compressed ? kFlagCompressed : 0) | (picture.Ice ? kFlagNonBlink : 0);
  std::string out(kMagic);
  const int width = std::min(picture.Width, 0xFFFF);
  const int height = std::min(picture.Height, 0xFFFF);
  out += static_cast<char>(width & 0xFF);
  out += static_cast<char>(width >> 8);
  out += static_cast<char>(height & 0xFF);
  out += static_cast<char>(height >> 8);
  // Without a font the height byte still holds 16, a value the reader accepts.
  out += static_cast<char>(font ? picture.FontHeight : kDefaultFontHeight);
  out += static_cast<char>(flags);
  if (picture.HasPalette)
    for (const std::uint8_t level : picture.Palette) out += static_cast<char>(std::min(level, kColourMost));
  if (font) out.append(picture.Font.begin(), picture.Font.end());
  if (compressed) {
    out += image;
  } else {
    const std::size_t start = out.size();
    out.resize(start + picture.Cells.size() * 2);
    for (std::size_t i = 0; i < picture.Cells.size(); ++i) {
      out[start + 2 * i] = static_cast<char>(CellCharacter(picture.Cells[i]));
      out[start + 2 * i + 1] = static_cast<char>(CellAttribute(picture.Cells[i]));
    }
  }
  if (withSauce) {
    // Changed on a copy; the picture keeps its own record.
    Sauce sauce = picture.Sauce;
    sauce.DataType = kSauceXbin;
    sauce.FileType = 0;
    sauce.TInfo1 = static_cast<std::uint16_t>(width);
    sauce.TInfo2 = static_cast<std::uint16_t>(height);
    sauce.TInfo3 = sauce.TInfo4 = 0;
    // The flag follows `picture.Ice`, so that the record and the XBin header agree; the other
    // flags stay.
    sauce.Flags = static_cast<std::uint8_t>((sauce.Flags & ~kSauceIce) | (picture.Ice ? kSauceIce : 0));
    // The whole XBin is the content, header, palette and font too.
    out += SauceTail(sauce, out.size());
  }
  return out;
}
