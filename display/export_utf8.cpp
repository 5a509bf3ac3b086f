// Coloured UTF-8 text that cat, motd and any modern terminal show: the glyphs
// the terminal front shows for each code, the renderer's colours, and a
// reset at the end of every line so that head and less -R stay clean.
#include "display/display.h"

namespace {

bool IsBlankGlyph(char32_t glyph) { return glyph == U' '; }

}  // namespace

std::string ExportUtf8(const ExportPicture& picture, ColourDepth depth, bool ice) {
  std::string out;
  for (int row = 0; row < picture.Height; ++row) {
    // Every line starts from the terminal's own colours.
    TerminalCell pen;
    for (int column = 0; column < picture.Width; ++column) {
      const Cell cell = picture.Cells[static_cast<std::size_t>(row) * picture.Width + column];
      const Attribute attribute = CellAttribute(cell);
      const bool bit7 = (attribute & 0x80) != 0;
      ShownCell shown{CellCharacter(cell), static_cast<std::uint8_t>(attribute & 15),
                      static_cast<std::uint8_t>(((attribute >> 4) & 7) | (ice && bit7 ? 8 : 0)), !ice && bit7};
      const TerminalCell wanted = TerminalCellFor(shown);
      // A blank shows neither its foreground nor blink.
      const bool blank = IsBlankGlyph(wanted.Glyph);
      std::string parameters;
      auto add = [&parameters](const std::string& parameter) {
        if (!parameters.empty()) parameters += ';';
        parameters += parameter;
      };
      if (!blank && pen.Foreground != wanted.Foreground) {
        std::string colour;
        AppendColourParameters(depth, wanted.Foreground, false, colour);
        add(colour);
        pen.Foreground = wanted.Foreground;
      }
      if (pen.Background != wanted.Background) {
        std::string colour;
        AppendColourParameters(depth, wanted.Background, true, colour);
        add(colour);
        pen.Background = wanted.Background;
      }
      if (!blank && pen.Blink != wanted.Blink) {
        add(wanted.Blink ? "5" : "25");
        pen.Blink = wanted.Blink;
      }
      if (!parameters.empty()) out += "\x1b[" + parameters + "m";
      AppendUtf8(wanted.Glyph, out);
    }
    out += "\x1b[0m\n";
  }
  return out;
}
