// The PC's colours and glyphs as text on a terminal shows them: what the
// terminal front and the art writers share, and all the writers see of it.
#pragma once

#include <cstdint>
#include <string>

enum class ColourDepth {
  Sixteen,     // SGR 30-37/90-97 and 40-47/100-107
  Indexed256,  // the nearest entries of the xterm 256-colour cube and greys
  TrueColour,  // the exact VGA palette as 38;2;r;g;b
};

// The terminal's own colour, as a clear leaves it (SGR 39 / 49).
constexpr std::uint8_t kTerminalDefaultColour = 0xFF;

// The glyph a CP437 code shows on a terminal, never a control character:
// its Unicode character, or a blank where that would act on the terminal.
char32_t ShownGlyph(std::uint8_t code);
void AppendUtf8(char32_t glyph, std::string& out);
// The SGR parameters of one PC colour (0-15) or the default colour.
void AppendColourParameters(ColourDepth depth, int colour, bool background, std::string& out);
// 0xRRGGBB of a PC colour in the VGA palette.
std::uint32_t VgaColour(int colour);
// The xterm 256-colour index nearest to a PC colour (cube and grey ramp only,
// whose values are fixed, unlike entries 0-15 which each theme sets).
int NearestXterm256(int colour);
