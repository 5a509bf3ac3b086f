// The Linux console's PSF fonts, read through zlib (gzip or plain alike).
// Their glyphs come in the font's own order, with a table of the Unicode
// characters each one draws; we pick the glyph of each CP437 code by the
// character the terminal front shows for it.
#include <zlib.h>

#include <algorithm>
#include <unordered_map>

#include "console/cp437.h"
#include "formats/formats.h"

namespace {

constexpr std::size_t kMostFontBytes = 1 << 20;  // real console fonts are a few KiB
constexpr int kMostHeight = 32;

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Has512 = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;
constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;

struct PsfFile {
  int Count = 0;         // glyphs
  int Height = 0;
  std::size_t Bytes = 0;  // per glyph
  std::size_t First = 0;  // offset of glyph 0
  std::size_t Table = 0;  // offset of the Unicode table, 0 for none
  bool Psf2 = false;
};

std::uint32_t Word32(const std::string& data, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(data[at + i]);
  return value;
}

bool StartsWith(const std::string& data, const std::uint8_t* magic, std::size_t length) {
  return data.size() >= length && std::equal(magic, magic + length, data.begin(), [](std::uint8_t m, char d) {
           return m == static_cast<std::uint8_t>(d);
         });
}

bool ReadHeader(const std::string& data, PsfFile& file) {
  if (StartsWith(data, kPsf1Magic, 2) && data.size() >= 4) {
    const auto mode = static_cast<std::uint8_t>(data[2]);
    file.Count = mode & kPsf1Has512 ? 512 : 256;
    file.Height = static_cast<std::uint8_t>(data[3]);
    file.Bytes = static_cast<std::size_t>(file.Height);
    file.First = 4;
    if (mode & (kPsf1HasTable | kPsf1HasSequences)) file.Table = file.First + file.Count * file.Bytes;
  } else if (StartsWith(data, kPsf2Magic, 4) && data.size() >= 32) {
    const std::uint32_t headerSize = Word32(data, 8);
    const std::uint32_t flags = Word32(data, 12);
    const std::uint32_t count = Word32(data, 16);
    const std::uint32_t bytes = Word32(data, 20);
    const std::uint32_t height = Word32(data, 24);
    const std::uint32_t width = Word32(data, 28);
    // Eight pixels or fewer a row: one byte a scan line.
    if (width == 0 || width > 8 || height == 0 || bytes != height || count == 0 || count > 65536 ||
        headerSize < 32 || headerSize > data.size())
      return false;
    file.Psf2 = true;
    file.Count = static_cast<int>(count);
    file.Height = static_cast<int>(height);
    file.Bytes = bytes;
    file.First = headerSize;
    if (flags & kPsf2HasTable) file.Table = file.First + file.Count * file.Bytes;
  } else {
    return false;
  }
  return file.Height > 0 && file.Height <= kMostHeight && file.First + file.Count * file.Bytes <= data.size();
}

// One UTF-8 character of a PSF 2 table; false at a broken one.
bool NextUtf8(const std::string& data, std::size_t& at, char32_t& character) {
  Utf8Reader reader;
  while (at < data.size()) {
    const Utf8Step step = Utf8Feed(reader, static_cast<std::uint8_t>(data[at++]), character);
    if (step == Utf8Step::Character) return true;
    if (step == Utf8Step::Invalid) return false;
  }
  return false;
}

// Each character the table gives to a single glyph, first glyph first.
// Sequences (a character with combining marks) draw nothing of CP437.
void ReadTable(const std::string& data, const PsfFile& file, std::unordered_map<char32_t, int>& glyphOf) {
  std::size_t at = file.Table;
  for (int glyph = 0; glyph < file.Count && at < data.size(); ++glyph) {
    bool inSequence = false;
    for (;;) {
      char32_t character = 0;
      if (file.Psf2) {
        if (at >= data.size()) return;
        const auto byte = static_cast<std::uint8_t>(data[at]);
        if (byte == 0xFF) { ++at; break; }
        if (byte == 0xFE) { ++at; inSequence = true; continue; }
        if (!NextUtf8(data, at, character)) return;
      } else {
        if (at + 2 > data.size()) return;
        character = static_cast<std::uint8_t>(data[at]) | static_cast<std::uint8_t>(data[at + 1]) << 8;
        at += 2;
        if (character == 0xFFFF) break;
        if (character == 0xFFFE) { inSequence = true; continue; }
      }
      if (!inSequence) glyphOf.emplace(character, glyph);
    }
  }
}

}  // namespace

bool LoadConsoleFont(const Text& path, ConsoleFont& font, Text& error) {
  font = ConsoleFont{};
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) {
    error = "Font not found: " + path + " (the Debian package console-data has it).";
    return false;
  }
  std::string data;
  char buffer[8192];
  int count = 0;
  while ((count = gzread(in, buffer, sizeof buffer)) > 0 && data.size() < kMostFontBytes)
    data.append(buffer, static_cast<std::size_t>(count));
  gzclose(in);
  PsfFile file;
  if (count < 0 || !ReadHeader(data, file)) {
    error = "Font unreadable: " + path + ".";
    return false;
  }

  std::unordered_map<char32_t, int> glyphOf;
  if (file.Table != 0) ReadTable(data, file, glyphOf);
  font.Height = file.Height;
  font.Glyphs.assign(256 * static_cast<std::size_t>(file.Height), 0);
  for (int code = 0; code < 256; ++code) {
    int glyph = file.Table == 0 && code < file.Count ? code : -1;
    if (file.Table != 0) {
      const auto found = glyphOf.find(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      if (found != glyphOf.end()) glyph = found->second;
    }
    if (glyph < 0) continue;
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(file.First + glyph * file.Bytes);
    std::copy(first, first + file.Height, font.Glyphs.begin() + code * file.Height);
  }
  return true;
}
