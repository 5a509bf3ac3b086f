// ANSI files for BBS software and art packs: CP437 bytes and only the SGR
// codes a DOS console driver knows (0, 1, 5, 30-37, 40-47), each change made
// with the fewest bytes, then Ctrl-Z and a SAUCE record.
//
// The file is written for a console that wraps at once after column 80,
// as the DOS driver and our own import do: a row that fills column 80 needs
// no line end. The next row then starts with a character, never a cursor
// move or a line end, so a terminal that waits to wrap shows it alike. The
// very last cell, and the last cell of each row of a narrower picture, is
// written with the wrap off (ESC[=7l, ESC[=7h).
#include <algorithm>
#include <array>

#include "console/cp437.h"
#include "display/display.h"

namespace {

constexpr Cell kConsoleBlank = MakeCell(' ', kAttrNormal);  // what a fresh console shows
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr char kWrapOff[] = "\x1b[=7l";
constexpr char kWrapOn[] = "\x1b[=7h";
constexpr char kFontName[] = "IBM VGA";
constexpr std::uint8_t kDataTypeCharacter = 1;
constexpr std::uint8_t kFileTypeAnsi = 1;
constexpr std::uint8_t kFlagIce = 0x01;

// The console's SGR state as far as our own bytes set it.
struct Pen {
  bool Known = false;  // nothing sent yet: the console's state is not ours
  int Foreground = 7;  // 0-7
  int Background = 0;  // 0-7
  bool Bold = false;   // bright foreground
  bool Blink = false;  // bit 7
};

Pen PenFor(Attribute attribute) {
  return Pen{true, attribute & 7, (attribute >> 4) & 7, (attribute & 8) != 0, (attribute & 0x80) != 0};
}

void AddParameter(std::string& parameters, const std::string& parameter) {
  if (!parameters.empty()) parameters += ';';
  parameters += parameter;
}

std::string Colour(int colour, bool background) {
  std::string parameter;
  AppendColourParameters(ColourDepth::Sixteen, colour, background, parameter);
  return parameter;
}

// The sequence that takes the console from `from` to `to`: a reset and what
// differs from the reset state, or, when nothing must be switched off, only
// what differs; the shorter. Empty when nothing changes.
std::string SgrChange(const Pen& from, const Pen& to) {
  std::string reset = "0";
  if (to.Bold) AddParameter(reset, "1");
  if (to.Blink) AddParameter(reset, "5");
  if (to.Foreground != 7) AddParameter(reset, Colour(to.Foreground, false));
  if (to.Background != 0) AddParameter(reset, Colour(to.Background, true));
  std::string best = reset;
  if (from.Known && !(from.Bold && !to.Bold) && !(from.Blink && !to.Blink)) {
    std::string change;
    if (to.Bold && !from.Bold) AddParameter(change, "1");
    if (to.Blink && !from.Blink) AddParameter(change, "5");
    if (to.Foreground != from.Foreground) AddParameter(change, Colour(to.Foreground, false));
    if (to.Background != from.Background) AddParameter(change, Colour(to.Background, true));
    if (change.empty()) return {};
    if (change.size() < best.size()) best = change;
  }
  return "\x1b[" + best + "m";
}

std::string CursorForward(int count) {
  return count == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(count) + "C";
}

void AppendWord(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void AppendField(std::string& out, const Text& text, std::size_t length, char fill) {
  Text field = text.substr(0, length);
  field.resize(length, fill);
  out += field;
}

// SAUCE 00: 128 bytes, little-endian numbers, texts padded with blanks.
std::string SauceRecord(const ExportPicture& picture, const SauceFields& sauce, std::size_t fileSize) {
  std::string record = "SAUCE00";
  AppendField(record, SauceText(sauce.Title, 35), 35, ' ');
  AppendField(record, SauceText(sauce.Author, 20), 20, ' ');
  AppendField(record, SauceText(sauce.Group, 20), 20, ' ');
  AppendField(record, sauce.Date, 8, ' ');
  AppendWord(record, static_cast<std::uint32_t>(std::min<std::size_t>(fileSize, UINT32_MAX)), 4);
  record += static_cast<char>(kDataTypeCharacter);
  record += static_cast<char>(kFileTypeAnsi);
  AppendWord(record, static_cast<std::uint32_t>(picture.Width), 2);
  AppendWord(record, static_cast<std::uint32_t>(picture.Height), 2);
  AppendWord(record, 0, 2);  // TInfo3
  AppendWord(record, 0, 2);  // TInfo4
  record += '\0';            // no comment block
  record += static_cast<char>(sauce.Ice ? kFlagIce : 0);
  AppendField(record, kFontName, 22, '\0');
  return record;
}

}  // namespace

bool IsAnsiControlCode(std::uint8_t code) {
  return code == 0x07 || code == 0x08 || code == 0x09 || code == 0x0A || code == 0x0D || code == kCtrlZ ||
         code == 0x1B;
}

Text SauceText(const Text& text, std::size_t length) {
  // Read as the import reads a text file: UTF-8 when all of it is.
  Utf8Check check;
  Utf8CheckBytes(check, text.data(), text.size());
  const bool utf8 = Utf8CheckPassed(check);
  Text codes;
  Utf8Reader reader;
  for (const char c : text) {
    if (!utf8) {
      codes += c;
      continue;
    }
    int cells[2];
    const int count = Utf8ImportByte(reader, static_cast<std::uint8_t>(c), cells);
    if (reader.Recomposed != kNoCell && !codes.empty()) codes.back() = static_cast<char>(reader.Recomposed);
    for (int i = 0; i < count; ++i) codes += static_cast<char>(cells[i]);
  }
  if (codes.size() > length) codes.resize(length);
  for (char& code : codes)
    if (static_cast<std::uint8_t>(code) < 0x20 || code == 0x7F) code = '?';
  return codes;
}

namespace {

// The picture's rows as the console draws them. With breakUtf8 the first
// byte past 7Fh is followed by a sequence that changes nothing, so that an
// import never takes the bytes for UTF-8.
std::string AnsiPicture(const ExportPicture& picture, bool breakUtf8) {
  std::string out;
  Pen pen;
  bool wrapped = false;  // the row before filled column 80: the console is on this row's first cell
  for (int row = 0; row < picture.Height; ++row) {
    const Cell* cells = picture.Cells.data() + static_cast<std::size_t>(row) * picture.Width;
    // Blanks at the end of the row are left to the fresh console; after a
    // wrap at least one cell is written, so that the row is entered.
    int end = picture.Width;
    while (end > 0 && cells[end - 1] == kConsoleBlank) --end;
    if (wrapped) end = std::max(end, 1);
    int column = 0;
    while (column < end) {
      // A run of the console's own blanks: skipped with a cursor move, or
      // written, whichever costs less, the pen changes counted in.
      if (cells[column] == kConsoleBlank && !(wrapped && column == 0)) {
        int run = 1;
        while (column + run < end && cells[column + run] == kConsoleBlank) ++run;
        const Pen blankPen = PenFor(kAttrNormal);
        const Pen nextPen = PenFor(CellAttribute(cells[column + run]));
        const std::size_t skip = CursorForward(run).size() + SgrChange(pen, nextPen).size();
        const std::size_t write = SgrChange(pen, blankPen).size() + run + SgrChange(blankPen, nextPen).size();
        if (skip < write) {
          out += CursorForward(run);
          column += run;
          continue;
        }
      }
      const Cell cell = cells[column];
      const Pen wanted = PenFor(CellAttribute(cell));
      out += SgrChange(pen, wanted);
      pen = wanted;
      const std::uint8_t character = CellCharacter(cell);
      // A reader that knows the SAUCE width wraps a narrower picture at
      // once after its last column, and column 80 of the last row would
      // wrap and scroll a screen as tall as the picture: the DOS driver's
      // wrap is off for those cells.
      const bool lastColumn = column + 1 == picture.Width;
      const bool wrapOff = lastColumn && (picture.Width < kColumns || row + 1 == picture.Height);
      if (wrapOff) out += kWrapOff;
      out += static_cast<char>(IsAnsiControlCode(character) ? ' ' : character);
      if (wrapOff) out += kWrapOn;
      if (breakUtf8 && character >= 0x80) {
        out += "\x1b[" + Colour(pen.Foreground, false) + "m";
        breakUtf8 = false;
      }
      ++column;
    }
    wrapped = end == kColumns;
    // The last row ends without a line end, so that a picture as tall as
    // the screen does not scroll it.
    if (!wrapped && row + 1 < picture.Height) out += "\r\n";
  }
  out += "\x1b[0m";
  return out;
}

bool ReadsAsUtf8(const std::string& text) {
  Utf8Check check;
  Utf8CheckBytes(check, text.data(), text.size());
  return Utf8CheckPassed(check);
}

}  // namespace

std::string ExportAnsi(const ExportPicture& picture, const SauceFields& sauce) {
  std::string out = AnsiPicture(picture, false);
  // CP437 art that happens to be valid UTF-8 would be read as its characters.
  if (ReadsAsUtf8(out)) out = AnsiPicture(picture, true);
  const std::size_t size = out.size();
  out += static_cast<char>(kCtrlZ);
  out += SauceRecord(picture, sauce, size);
  return out;
}
