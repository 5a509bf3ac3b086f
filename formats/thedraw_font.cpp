/*
 * Reads and writes files of letter fonts and draws text into a picture with one of those fonts.
 * Reading turns a letter's bytes into a grid of cells where 0 means see-through, and writing turns
 * such grids back into bytes, so both sides must keep to one header layout and the same end codes.
 * A font that fails a check is listed with its reason, and reading goes on at the next font if its
 * start is known. Drawing looks up glyphs, breaks them into lines, sizes the picture and then
 * copies the cells that are not 0.
 */
#include <algorithm>
#include <cstring>

#include "formats/formats.h"

namespace {

constexpr char kFileMark[] = "\x13TheDraw FONTS file\x1A";  // 20 bytes
// The closing zero of the literal is not part of the mark and is neither compared nor written.
constexpr std::size_t kFileMarkBytes = 20;
constexpr std::uint8_t kFontMark[4] = {0x55, 0xAA, 0x00, 0xFF};
// 25 bytes of fixed fields and 94 two-byte offsets, one for each of '!' to '~': 25 + 2 * 94 = 213.
constexpr std::size_t kFontHeaderBytes = 213;  // mark to the end of the offset table
constexpr std::uint16_t kNoLetter = 0xFFFF;
constexpr std::uint8_t kRowEnd = 0x0D;
constexpr std::uint8_t kGlyphEnd = 0x00;
// No letter of a font in use comes near this; it bounds what a bad one costs.
constexpr int kGlyphSideMost = 255;

// Low byte first: 34h 12h gives 1234h. The caller must know that both bytes are there.
int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8;
}

void PutWord(std::vector<std::uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

// A blank a colour font draws on black shows the picture under it, as the
// blanks of a block font do.
bool IsBlank(std::uint8_t character, Attribute attribute, FontType type) {
  if (character != ' ' && character != 0xFF) return false;
  // Bits 4 to 6 are the background; bit 7 plays no part here.
  return type == FontType::Block || (attribute & 0x70) == 0;
}

// One glyph from `data` at `at`; false when it runs past the glyph data.
bool ReadGlyph(const std::uint8_t* data, std::size_t size, std::size_t at, FontType type, FontGlyph& glyph) {
  if (at + 2 > size) return false;
  // The declared size is a lower bound; the rows that follow can enlarge it.
  const int declaredWidth = std::min<int>(data[at], kGlyphSideMost);
  const int declaredHeight = std::min<int>(data[at + 1], kGlyphSideMost);
  std::size_t p = at + 2;
  // One row is open from the start, so even a glyph that ends at once is a row high.
  std::vector<std::vector<Cell>> rows(1);
  const std::size_t cellBytes = type == FontType::Colour ? 2 : 1;
  for (;;) {
    if (p >= size) return false;
    // End codes are looked for only where a character is due. In a colour font the attribute is
    // stepped over with its character, so an attribute of 00h or 0Dh ends nothing.
    const std::uint8_t character = data[p];
    if (character == kGlyphEnd) break;
    if (character == kRowEnd) {
      ++p;
      if (rows.size() >= static_cast<std::size_t>(kGlyphSideMost)) return false;
      rows.emplace_back();
      continue;
    }
    if (p + cellBytes > size) return false;
    const Attribute attribute = type == FontType::Colour ? data[p + 1] : 0;
    p += cellBytes;
    auto& row = rows.back();
    if (row.size() >= static_cast<std::size_t>(kGlyphSideMost)) return false;
    row.push_back(IsBlank(character, attribute, type) ? Cell{0} : MakeCell(character, attribute));
  }
  // A row end just before the glyph's end opens no row of its own.
  if (rows.size() > 1 && rows.back().empty()) rows.pop_back();
  // Declared 5 by 3 but holding 2 rows, one of them 7 cells long, a glyph becomes 7 by 3.
  int width = declaredWidth;
  for (const auto& row : rows) width = std::max(width, static_cast<int>(row.size()));
  const int height = std::max(declaredHeight, static_cast<int>(rows.size()));
  // Nothing in `glyph` changes before this point, so a failed read leaves it as it was.
  glyph.Present = true;
  glyph.Width = width;
  glyph.Height = height;
  // The zeros make short rows, and rows declared but not given, see-through.
  glyph.Cells.assign(static_cast<std::size_t>(width) * height, 0);
  for (std::size_t r = 0; r < rows.size(); ++r)
    std::copy(rows[r].begin(), rows[r].end(), glyph.Cells.begin() + static_cast<std::ptrdiff_t>(r * width));
  return true;
}

// The length byte comes from the file and can claim up to 255, so kFontNameMost and a zero byte
// end the name too.
Text FontName(const std::uint8_t* field, int length) {
  Text name;
  for (int i = 0; i < std::min(length, kFontNameMost) && field[i] != 0; ++i)
    name += static_cast<char>(field[i]);
  return name;
}

Text Refusal(const Text& fileName, const Text& fontName, const char* why) {
  return fileName + ": font \"" + fontName + "\": " + why;
}

}  // namespace

// False only when the file mark is wrong or no font header was met. A file whose fonts were all
// refused still gives true, with `file.Fonts` empty and the reasons in `file.Refused`.
bool ReadFontFile(const std::vector<std::uint8_t>& bytes, const Text& fileName, FontFile& file, Text& error) {
  file = {};
  if (bytes.size() < kFileMarkBytes || std::memcmp(bytes.data(), kFileMark, kFileMarkBytes) != 0) {
    error = fileName + ": not a TheDraw font file";
    return false;
  }
  std::size_t at = kFileMarkBytes;
  int fontsSeen = 0;
  while (at < bytes.size()) {
    // Files often end in padding; what is no font mark ends the reading.
    if (bytes.size() - at < kFontHeaderBytes || std::memcmp(&bytes[at], kFontMark, 4) != 0) {
      // Zeros and 1Ah bytes up to the end are dropped silently; anything else is reported, and
      // either way the loop stops.
      const bool padding = std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                                       [](std::uint8_t b) { return b == 0 || b == 0x1A; });
      if (!padding) file.Refused.push_back(fileName + ": bytes after font " + std::to_string(fontsSeen) +
                                           " are no font");
      break;
    }
    ++fontsSeen;
    TheDrawFont font;
    font.Name = FontName(&bytes[at + 5], bytes[at + 4]);
    const std::uint8_t type = bytes[at + 21];
    font.Spacing = std::min<int>(bytes[at + 22], kFontSpacingMost);
    const std::size_t dataSize = static_cast<std::size_t>(Word(bytes, at + 23));
    // The header check above keeps this within the file, so the subtraction in the next test
    // cannot wrap.
    const std::size_t dataStart = at + kFontHeaderBytes;
    if (dataSize > bytes.size() - dataStart) {
      // Where the next font starts cannot be told either.
      file.Refused.push_back(Refusal(fileName, font.Name, "glyph data runs past the end of the file"));
      break;
    }
    // Worked out before the font is judged, so that a refused font can be stepped over.
    const std::size_t next = dataStart + dataSize;
    if (type > 2) {
      file.Refused.push_back(Refusal(fileName, font.Name, "unknown font type"));
      at = next;
      continue;
    }
    font.Type = static_cast<FontType>(type);
    if (font.Type == FontType::Outline) {
      file.Refused.push_back(Refusal(fileName, font.Name, "outline fonts cannot be drawn"));
      at = next;
      continue;
    }
    const char* fault = nullptr;
    int letters = 0;
    // The first fault ends the loop and costs the whole font, letters already read included.
    for (int i = 0; i < kFontLetters && !fault; ++i) {
      const int offset = Word(bytes, at + 25 + 2 * static_cast<std::size_t>(i));
      if (offset == kNoLetter) continue;
      // Offsets count from `dataStart`. With no glyph data this holds for offset 0 too, so
      // ReadGlyph is never handed an empty range.
      if (static_cast<std::size_t>(offset) >= dataSize) {
        fault = "a letter's offset is outside its glyph data";
      } else if (!ReadGlyph(&bytes[dataStart], dataSize, static_cast<std::size_t>(offset), font.Type,
                            font.Letters[static_cast<std::size_t>(i)])) {
        fault = "a letter runs past its glyph data";
      } else {
        ++letters;
      }
    }
    if (!fault && letters == 0) fault = "no letters";
    if (fault) {
      file.Refused.push_back(Refusal(fileName, font.Name, fault));
    } else {
      file.Fonts.push_back(std::move(font));
    }
    at = next;
  }
  if (fontsSeen == 0) {
    error = fileName + ": holds no font";
    return false;
  }
  return true;
}

// Writes the layout ReadFontFile reads. A font's glyph data is built first, because its size and
// offsets go in front of it.
std::vector<std::uint8_t> FontFileBytes(const std::vector<TheDrawFont>& fonts) {
  std::vector<std::uint8_t> bytes(kFileMark, kFileMark + kFileMarkBytes);
  for (const TheDrawFont& font : fonts) {
    std::vector<std::uint8_t> data;
    std::array<int, kFontLetters> offsets;
    offsets.fill(kNoLetter);
    for (int i = 0; i < kFontLetters; ++i) {
      const FontGlyph& glyph = font.Letters[static_cast<std::size_t>(i)];
      if (!glyph.Present) continue;
      // Taken before the glyph's own bytes are added, so it points at its width byte.
      offsets[static_cast<std::size_t>(i)] = static_cast<int>(data.size());
      data.push_back(static_cast<std::uint8_t>(glyph.Width));
      data.push_back(static_cast<std::uint8_t>(glyph.Height));
      for (int row = 0; row < glyph.Height; ++row) {
        // Row ends stand between rows. If the last row is blank, the reader drops the empty row
        // after the last row end and gets the height back from the height byte.
        if (row > 0) data.push_back(kRowEnd);
        const Cell* cells = &glyph.Cells[static_cast<std::size_t>(row) * glyph.Width];
        int end = glyph.Width;
        while (end > 0 && cells[end - 1] == 0) --end;  // a short row is blank to its width
        for (int column = 0; column < end; ++column) {
          std::uint8_t character = CellCharacter(cells[column]);
          Attribute attribute = CellAttribute(cells[column]);
          // A see-through cell inside a row goes out as a space on black, which IsBlank turns back
          // into 0.
          if (cells[column] == 0) character = ' ', attribute = 0;
          // The two codes that end rows and glyphs cannot be letters' cells.
          if (character == kRowEnd || character == kGlyphEnd) character = ' ';
          data.push_back(character);
          if (font.Type == FontType::Colour) data.push_back(attribute);
        }
      }
      data.push_back(kGlyphEnd);
    }
    bytes.insert(bytes.end(), kFontMark, kFontMark + 4);
    const Text name = font.Name.substr(0, kFontNameMost);
    // The length byte is followed by a field of fixed size filled up with zeros, so the fields
    // after it keep their places.
    bytes.push_back(static_cast<std::uint8_t>(name.size()));
    for (int i = 0; i < kFontNameMost; ++i)
      bytes.push_back(i < static_cast<int>(name.size()) ? static_cast<std::uint8_t>(name[i]) : 0);
    bytes.insert(bytes.end(), 4, 0);
    bytes.push_back(static_cast<std::uint8_t>(font.Type));
    bytes.push_back(static_cast<std::uint8_t>(std::clamp(font.Spacing, 0, kFontSpacingMost)));
    PutWord(bytes, static_cast<int>(data.size()));
    for (const int offset : offsets) PutWord(bytes, offset);
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  return bytes;
}

// A letter the font lacks is taken from its other case: 'a' may come back as the glyph of 'A'. The
// result points into `font` and must not outlive it; nullptr means neither case is there.
const FontGlyph* FontLetter(const TheDrawFont& font, unsigned char character) {
  const auto at = [&](unsigned char c) -> const FontGlyph* {
    if (c < '!' || c > '~') return nullptr;
    const FontGlyph& glyph = font.Letters[static_cast<std::size_t>(c - '!')];
    return glyph.Present ? &glyph : nullptr;
  };
  if (const FontGlyph* own = at(character)) return own;
  if (character >= 'a' && character <= 'z') return at(static_cast<unsigned char>(character - 'a' + 'A'));
  if (character >= 'A' && character <= 'Z') return at(static_cast<unsigned char>(character - 'A' + 'a'));
  return nullptr;
}

// The tallest letter of the whole font, used in the text or not, so line height does not depend on
// the text. 0 without letters.
int FontHeight(const TheDrawFont& font) {
  int height = 0;
  for (const FontGlyph& glyph : font.Letters)
    if (glyph.Present) height = std::max(height, glyph.Height);
  return height;
}

Text FontLettersPresent(const TheDrawFont& font) {
  Text letters;
  for (int i = 0; i < kFontLetters; ++i)
    if (font.Letters[static_cast<std::size_t>(i)].Present) letters += static_cast<char>('!' + i);
  return letters;
}

const char* FontTypeName(FontType type) {
  switch (type) {
    case FontType::Outline: return "outline";
    case FontType::Block: return "block";
    case FontType::Colour: return "colour";
  }
  return "unknown";
}

namespace {

// A blank in the text: half the fonts' average letter, as no font has one.
int BlankWidth(const TheDrawFont& font) {
  int total = 0, count = 0;
  for (const FontGlyph& glyph : font.Letters)
    if (glyph.Present) total += glyph.Width, ++count;
  // Widths 8, 6 and 7 average 7, and half of that is 3. The lower limit of 1 keeps a blank visible
  // between narrow letters.
  return count == 0 ? 1 : std::max(1, total / count / 2);
}

// One piece of a line: a letter's glyph, or a blank of some width.
struct Piece {
  const FontGlyph* Glyph;  // nullptr for a blank
  int Width;
};

// Spacing goes between neighbours, blanks included: widths 5, 3 and 6 with spacing 1 make 16.
int LineWidth(const std::vector<Piece>& line, int spacing) {
  int width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) width += line[i].Width + (i > 0 ? spacing : 0);
  return width;
}

// Lines of pieces no wider than `most`, broken at blanks, or inside a word
// that is wider than a line on its own.
std::vector<std::vector<Piece>> BreakLines(const TheDrawFont& font, std::string_view text, int most) {
  std::vector<std::vector<Piece>> lines(1);
  const int blank = BlankWidth(font);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    if (text[i] == ' ') {
      // Blanks at the start of a line are dropped; within a line each one counts.
      if (!lines.back().empty()) lines.back().push_back({nullptr, blank});
      ++i;
      continue;
    }
    std::vector<Piece> word;
    while (i < text.size() && text[i] != ' ' && text[i] != '\n') {
      // A character without a glyph vanishes without splitting its word.
      if (const FontGlyph* glyph = FontLetter(font, static_cast<unsigned char>(text[i])))
        word.push_back({glyph, glyph->Width});
      ++i;
    }
    if (word.empty()) continue;
    auto& line = lines.back();
    // Joined on a copy, so that the line stays as it was if the word does not fit.
    std::vector<Piece> joined = line;
    joined.insert(joined.end(), word.begin(), word.end());
    if (line.empty() || LineWidth(joined, font.Spacing) <= most) {
      line = std::move(joined);
    } else {
      while (!line.empty() && line.back().Glyph == nullptr) line.pop_back();
      // This may move the lines in memory, so `line` must not be used after it.
      lines.emplace_back(std::move(word));
    }
    // A word wider than a whole line is broken where it reaches the edge.
    while (lines.back().size() > 1 && LineWidth(lines.back(), font.Spacing) > most) {
      std::vector<Piece> rest;
      auto& over = lines.back();
      // With letters 4 wide, no spacing and a limit of 10, five letters become lines of 2, 2 and
      // 1. One piece stays on each line even if it is too wide, or the loop would never end.
      while (over.size() > 1 && LineWidth(over, font.Spacing) > most) {
        rest.insert(rest.begin(), over.back());
        over.pop_back();
      }
      lines.emplace_back(std::move(rest));
    }
  }
  // Blanks left at a line's end would push right-aligned and centred text off its place.
  for (auto& line : lines)
    while (!line.empty() && line.back().Glyph == nullptr) line.pop_back();
  return lines;
}

}  // namespace

void LayOutFontText(const TheDrawFont& font, std::string_view text, Attribute attribute, int wrapWidth,
                    TextAlign align, Picture& picture) {
  wrapWidth = std::max(wrapWidth, 1);
  const auto lines = BreakLines(font, text, wrapWidth);
  // A single letter wider than the wrap width widens the picture, so `width - used` below is never
  // negative.
  int width = wrapWidth;
  for (const auto& line : lines) width = std::max(width, LineWidth(line, font.Spacing));
  const int lineHeight = std::max(FontHeight(font), 1);
  SizePicture(picture, width, lineHeight * static_cast<int>(lines.size()));
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const int used = LineWidth(lines[l], font.Spacing);
    // When centring, an odd cell goes to the right: 20 less 15 leaves 2 on the left and 3 on the
    // right.
    int column = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - used : (width - used) / 2;
    const int top = static_cast<int>(l) * lineHeight;
    for (std::size_t p = 0; p < lines[l].size(); ++p) {
      if (p > 0) column += font.Spacing;
      const Piece& piece = lines[l][p];
      if (piece.Glyph) {
        const FontGlyph& glyph = *piece.Glyph;
        for (int row = 0; row < glyph.Height; ++row)
          for (int c = 0; c < glyph.Width; ++c) {
            Cell cell = glyph.Cells[static_cast<std::size_t>(row) * glyph.Width + c];
            if (cell == 0) continue;
            // Block letters take the caller's attribute; those of a colour font keep their own.
            if (font.Type == FontType::Block) cell = MakeCell(CellCharacter(cell), attribute);
            PictureCell(picture, top + row, column + c) = cell;
          }
      }
      column += piece.Width;
    }
  }
}
