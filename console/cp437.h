// CP437 and Unicode.
#pragma once

#include <cstdint>

// The glyph each code shows, with the graphic glyphs for 01h-1Fh and 7Fh;
// 00h and FFh show as blanks.
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a character typed as Unicode, or -1 when CP437 lacks it.
int UnicodeToCp437(char32_t character);

