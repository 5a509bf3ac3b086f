#include <gtest/gtest.h>

#include <cstdint>

#include "console/cp437.h"

namespace {

struct GlyphCase {
  std::uint8_t Code;
  char32_t Glyph;
};

TEST(Cp437ToUnicode, ShowsThePcGlyphs) {
  const GlyphCase cases[] = {
      {0x00, U' '},      {0xFF, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'},
      {0x07, U'\u2022'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'},
      {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0x9F, U'\u0192'}, {0xA9, U'\u2310'},
      {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xCE, U'\u256C'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'},
      {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF9, U'\u2219'},
      {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'},
  };
  for (const GlyphCase& c : cases)
    EXPECT_EQ(Cp437ToUnicode(c.Code), c.Glyph) << "code " << int(c.Code);
}

TEST(Cp437ToUnicode, NeverGivesTheTerminalAControlCharacter) {
  for (int code = 0; code <= 0xFF; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_GE(glyph, U' ') << "code " << code;
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F) << "code " << code;
  }
}

TEST(UnicodeToCp437, EveryVisibleCodeComesBackFromItsGlyph) {
  // 00h and FFh share the blank with 20h, so only they cannot come back.
  for (int code = 0x01; code <= 0xFE; ++code)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code)
        << "code " << code;
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

TEST(UnicodeToCp437, TypedCharacters) {
  const struct {
    char32_t Character;
    int Code;
  } cases[] = {
      {U'a', 'a'},       {U'~', '~'},       {U'\u00E9', 0x82}, {U'\u00A0', 0xFF},
      {U'\u03B2', 0xE1}, {U'\u03BC', 0xE6}, {U'\u2126', 0xEA},
      // CP437 has no glyph for these
      {U'\u20AC', -1},   {U'\u00F8', -1},   {U'\u0080', -1},   {U'\u009B', -1},
      {U'\u4E2D', -1},   {U'\U0001F600', -1}, {U'\U0010FFFF', -1}, {0x110000, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UnicodeToCp437(c.Character), c.Code) << "U+" << std::hex << std::uint32_t(c.Character);
}

}  // namespace
