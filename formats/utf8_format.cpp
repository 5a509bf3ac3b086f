// Text in and out. In: a plain text file read as the editor's /A reads it.
// Out: coloured UTF-8 text that cat, motd and any modern terminal show, the
// glyphs the terminal front shows for each code, the renderer's colours, and
// a reset at the end of every line so that head and less -R stay clean.
#include "console/program.h"
#include "formats/formats.h"

namespace {

bool IsBlankGlyph(char32_t glyph) { return glyph == U' '; }

// The cells a line shows, less the blanks on black at its end, which a
// terminal shows by itself.
int ShownWidth(const Picture& picture, int row, bool ice) {
  int end = picture.Width;
  while (end > 0) {
    const Cell cell = PictureCell(picture, row, end - 1);
    const Attribute attribute = CellAttribute(cell);
    const bool black = (attribute & 0x70) == 0 && !(ice && (attribute & 0x80));
    if (!black || !IsBlankGlyph(ShownGlyph(CellCharacter(cell)))) break;
    --end;
  }
  return end;
}

}  // namespace

bool ReadText(const Text& name, std::string_view bytes, Picture& picture, bool& cut, Text& error) {
  picture = Picture{};
  cut = false;
  std::size_t contentEnd = 0;
  if (!ReadSauce(bytes, picture.Sauce, contentEnd, error)) return false;
  std::vector<Text> lines;
  if (!bytes.empty() && !ReadTextRows(name, kPictureRowsMost + 1, lines)) {
    error = "Error reading file.";
    return false;
  }
  cut = lines.size() > static_cast<std::size_t>(kPictureRowsMost);
  if (cut) lines.resize(kPictureRowsMost);
  // The editor's page is empty cells where the text puts none.
  SizePicture(picture, kColumns, static_cast<int>(lines.size()));
  for (std::size_t row = 0; row < lines.size(); ++row)
    for (std::size_t column = 0; column < lines[row].size(); ++column)
      PictureCell(picture, static_cast<int>(row), static_cast<int>(column)) =
          MakeCell(static_cast<std::uint8_t>(lines[row][column]), kAttrNormal);
  picture.Ice = (picture.Sauce.Flags & kSauceIce) != 0 && picture.Sauce.DataType == kSauceCharacter;
  return true;
}

std::string WriteUtf8(const Picture& picture, ColourDepth depth) {
  const bool ice = picture.Ice;
  std::string out;
  for (int row = 0; row < picture.Height; ++row) {
    // Every line starts from the terminal's own colours.
    std::uint8_t foreground = kTerminalDefaultColour;
    std::uint8_t background = kTerminalDefaultColour;
    bool blinking = false;
    const int end = ShownWidth(picture, row, ice);
    for (int column = 0; column < end; ++column) {
      const Cell cell = PictureCell(picture, row, column);
      const Attribute attribute = CellAttribute(cell);
      const bool bit7 = (attribute & 0x80) != 0;
      const char32_t glyph = ShownGlyph(CellCharacter(cell));
      const std::uint8_t wantedForeground = attribute & 15;
      const std::uint8_t wantedBackground = ((attribute >> 4) & 7) | (ice && bit7 ? 8 : 0);
      const bool blink = !ice && bit7;
      // A blank shows neither its foreground nor blink.
      const bool blank = IsBlankGlyph(glyph);
      std::string parameters;
      auto add = [&parameters](const std::string& parameter) {
        if (!parameters.empty()) parameters += ';';
        parameters += parameter;
      };
      if (!blank && foreground != wantedForeground) {
        std::string colour;
        AppendColourParameters(depth, wantedForeground, false, colour);
        add(colour);
        foreground = wantedForeground;
      }
      if (background != wantedBackground) {
        std::string colour;
        AppendColourParameters(depth, wantedBackground, true, colour);
        add(colour);
        background = wantedBackground;
      }
      if (!blank && blinking != blink) {
        add(blink ? "5" : "25");
        blinking = blink;
      }
      if (!parameters.empty()) out += "\x1b[" + parameters + "m";
      AppendUtf8(glyph, out);
    }
    out += "\x1b[0m\n";
  }
  return out;
}
