// ANSI files for BBS software and art packs: CP437 bytes and only the SGR
// codes a DOS console driver knows (0, 1, 5, 30-37, 40-47), each change made
// with the fewest bytes, then Ctrl-Z and a SAUCE record.
//
// The file is written for a console that wraps at once after column 80,
// as the DOS driver and our own import do: a row that fills column 80 needs
// no line end. The next row then starts with a character, never a cursor
// move or a line end, so a terminal that waits to wrap shows it alike. The
// very last cell of an 80-column picture is written with the wrap off
// (ESC[=7l, ESC[=7h). A reader that wraps at the SAUCE width instead knows
// no such switch: the last cell of each row of a narrower picture stands
// between a cursor save and restore, so that the line end after it starts
// the next row in either reader.
#include <algorithm>
#include <array>

#include "console/ansi.h"
#include "console/cp437.h"
#include "console/text_file.h"
#include "console/program.h"
#include "formats/formats.h"

namespace {

constexpr Cell kConsoleBlank = MakeCell(' ', kAttrNormal);  // what a fresh console shows
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr char kWrapOff[] = "\x1b[=7l";
constexpr char kWrapOn[] = "\x1b[=7h";
constexpr char kSaveCursor[] = "\x1b[s";
constexpr char kRestoreCursor[] = "\x1b[u";
constexpr char kFontName[] = "IBM VGA";
constexpr std::size_t kFeedBytes = 1 << 20;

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

}  // namespace

bool IsAnsiControlCode(std::uint8_t code) {
  return code == 0x07 || code == 0x08 || code == 0x09 || code == 0x0A || code == 0x0D || code == kCtrlZ ||
         code == 0x1B;
}

namespace {

// The picture's rows as the console draws them. With breakUtf8 the first
// byte past 7Fh is followed by a sequence that changes nothing, so that an
// import never takes the bytes for UTF-8.
std::string AnsiPicture(const Picture& picture, bool breakUtf8) {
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
      // Column 80 of the last row would wrap and scroll a screen as tall
      // as the picture: the DOS driver's wrap is off for that cell.
      // A narrower picture's row ends between a cursor save and restore, so
      // that a reader wrapping at the SAUCE width comes back to its CR LF;
      // the last row has none, and there the wrap is off too.
      const bool lastColumn = column + 1 == picture.Width;
      const bool lastRow = row + 1 == picture.Height;
      const bool narrow = lastColumn && picture.Width < kColumns && !lastRow;
      const bool wrapOff = lastColumn && lastRow;
      if (wrapOff) out += kWrapOff;
      if (narrow) out += kSaveCursor;
      // Code 0 is a blank glyph; as a byte many readers drop it.
      out += static_cast<char>(IsAnsiControlCode(character) || character == 0 ? ' ' : character);
      if (narrow) out += kRestoreCursor;
      if (wrapOff) out += kWrapOn;
      if (breakUtf8 && character >= 0x80) {
        out += "\x1b[" + Colour(pen.Foreground, false) + "m";
        breakUtf8 = false;
      }
      ++column;
    }
    // A wider picture's reader wraps at its SAUCE width.
    wrapped = end == std::max(picture.Width, kColumns);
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

std::string WriteAnsi(const Picture& picture, bool withSauce) {
  std::string out = AnsiPicture(picture, false);
  // CP437 art that happens to be valid UTF-8 would be read as its characters.
  if (ReadsAsUtf8(out)) out = AnsiPicture(picture, true);
  if (!withSauce) return out;
  Sauce sauce = picture.Sauce;
  sauce.DataType = kSauceCharacter;
  sauce.FileType = kSauceFileTypeAnsi;
  sauce.TInfo1 = static_cast<std::uint16_t>(std::min(picture.Width, 0xFFFF));
  sauce.TInfo2 = static_cast<std::uint16_t>(std::min(picture.Height, 0xFFFF));
  sauce.TInfo3 = sauce.TInfo4 = 0;
  sauce.Flags = static_cast<std::uint8_t>((sauce.Flags & ~kSauceIce) | (picture.Ice ? kSauceIce : 0));
  if (sauce.FontName.empty()) sauce.FontName = kFontName;
  out += SauceTail(sauce, out.size());
  return out;
}

bool ReadAnsi(const Text& name, std::string_view bytes, Picture& picture, bool& cut, Text& error) {
  picture = Picture{};
  cut = false;
  std::size_t contentEnd = 0;
  if (!ReadSauce(bytes, picture.Sauce, contentEnd, error)) return false;
  const Sauce& sauce = picture.Sauce;
  const bool character = sauce.Present && sauce.DataType == kSauceCharacter;
  const bool sized = character && sauce.FileType <= kSauceFileTypeAnsimation;
  const int width = sized && sauce.TInfo1 > 0 ? sauce.TInfo1 : kColumns;
  // The examination knows whether the text is UTF-8.
  const TextFileForm form = ExamineTextFile(name, static_cast<std::int64_t>(bytes.size()), true);
  const std::size_t text = std::min(contentEnd, static_cast<std::size_t>(std::max<std::int64_t>(form.TextBytes, 0)));
  AnsiRendering rendering;
  StartAnsiRendering(rendering, form.Utf8, width, kPictureRowsMost);
  for (std::size_t at = 0; at < text; at += kFeedBytes)
    FeedAnsiRendering(rendering, bytes.substr(at, std::min(kFeedBytes, text - at)));
  FinishAnsiRendering(rendering);
  // A reader at 80 columns gives a narrower picture's cells at its left.
  const int shownWidth = std::min(width, rendering.Width);
  // The rows the text drew on, and as many more blank ones as its record
  // gives it: many records give too few, and no row drawn is dropped.
  int height = rendering.Height;
  const auto blankRow = [&](int row) {
    const auto first = rendering.Cells.begin() + static_cast<std::ptrdiff_t>(row) * rendering.Width;
    return std::all_of(first, first + shownWidth, [](Cell cell) { return cell == kConsoleBlank; });
  };
  while (height > 0 && blankRow(height - 1)) --height;
  if (sized) height = std::max(height, std::min<int>(sauce.TInfo2, kPictureRowsMost));
  SizePicture(picture, shownWidth, height);
  std::fill(picture.Cells.begin(), picture.Cells.end(), kConsoleBlank);
  for (int row = 0; row < std::min(height, rendering.Height); ++row)
    std::copy_n(rendering.Cells.begin() + static_cast<std::ptrdiff_t>(row) * rendering.Width, shownWidth,
                picture.Cells.begin() + static_cast<std::ptrdiff_t>(row) * shownWidth);
  picture.Ice = (character && (sauce.Flags & kSauceIce)) ||
                (rendering.AskedBrightBackground && !rendering.AskedBlink);
  cut = rendering.Cut;
  return true;
}
