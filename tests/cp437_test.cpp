#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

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

bool PassesAsUtf8(const std::string& bytes, std::size_t piece) {
  Utf8Check check;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    Utf8CheckBytes(check, bytes.data() + at, std::min(piece, bytes.size() - at));
  return Utf8CheckPassed(check);
}

TEST(Utf8Check, WholeValidTextWithAMultiByteCharacter) {
  const struct {
    const char* Name;
    std::string Bytes;
    bool Utf8;
  } cases[] = {
      {"accent", "Caf\xc3\xa9", true},
      {"box drawing", "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90", true},
      {"four bytes", "A\xf0\x9f\x98\x80", true},
      {"the highest character", "\xf4\x8f\xbf\xbf", true},
      {"a BOM alone", "\xef\xbb\xbf", true},
      {"ASCII alone is no UTF-8", "plain text\r\n\x1b[31m\x1a", false},
      {"empty", "", false},
      {"CP437 blocks", "\xdb\xdb\xb0\xb1\xb2", false},
      {"CP437 art with one valid pair among others", "\xc9\xcd\xbb \xc3\xa9 \xc8\xcd\xbc", false},
      {"a CP437 corner that looks like a lead byte", "\xda\xc4\xbf \xc3\x84", false},
      {"overlong two bytes", "\xc0\xaf", false},
      {"overlong three bytes", "\xe0\x80\xaf", false},
      {"overlong four bytes", "\xf0\x80\x80\xaf", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"past 10FFFF", "\xf4\x90\x80\x80", false},
      {"F5 and up", "\xf5\x80\x80\x80", false},
      {"a lone continuation", "A\x80", false},
      {"a character cut by the end", "Caf\xc3", false},
      {"a character cut by ASCII", "\xe2\x94" "A\xc3\xa9", false},
  };
  for (const auto& c : cases) {
    // Cut anywhere between reads, the answer is the same.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}})
      EXPECT_EQ(PassesAsUtf8(c.Bytes, piece), c.Utf8) << c.Name << " in pieces of " << piece;
    // So it is at every place in a long text, where ASCII goes sixteen bytes
    // at a time and characters whole (ASCII after it keeps each answer).
    for (std::size_t before = 0; before < 20; ++before)
      for (std::size_t piece : {std::size_t{5}, std::size_t{17}, std::size_t{4096}})
        EXPECT_EQ(PassesAsUtf8(std::string(before, 'a') + c.Bytes + std::string(20, 'z') +
                                   (c.Utf8 ? "\xc3\xa9" : "") + std::string(31, 'y'),
                               piece),
                  c.Utf8)
            << c.Name << " after " << before << " in pieces of " << piece;
  }
  // ASCII runs are read eight bytes at a time; a fault after them still shows.
  EXPECT_FALSE(PassesAsUtf8(std::string(1000, 'a') + "\xc3\xa9" + std::string(17, 'b') + "\xff", 4096));
  EXPECT_TRUE(PassesAsUtf8(std::string(1000, 'a') + "\xc3\xa9" + std::string(17, 'b'), 4096));
}

TEST(ImportedCharacter, TheFrontsTableInReverse) {
  const struct {
    char32_t Character;
    bool First;
    int Cell;
  } cases[] = {
      {U'A', false, 'A'},        {U'\u00E9', false, 0x82},  {U'\u250C', false, 0xDA}, {U'\u2550', false, 0xCD},
      {U'\u256C', false, 0xCE},  {U'\u2588', false, 0xDB},  {U'\u2591', false, 0xB0}, {U'\u2580', false, 0xDF},
      {U'\u03B1', false, 0xE0},  {U'\u03A3', false, 0xE4},  {U'\u221E', false, 0xEC}, {U'\u2248', false, 0xF7},
      {U'\u221A', false, 0xFB},  {U'\u00B2', false, 0xFD},  {U'\u00A0', false, 0xFF},
      // The pictures of the control codes.
      {U'\u263A', false, 0x01},  {U'\u2665', false, 0x03},  {U'\u266A', false, 0x0D}, {U'\u2190', false, 0x1B},
      {U'\u2192', false, 0x1A},  {U'\u25BC', false, 0x1F},  {U'\u2302', false, 0x7F},
      // No CP437 form, or wide: one cell of '?'.
      {U'\u20AC', false, '?'},   {U'\u00F8', false, '?'},   {U'\u4E2D', false, '?'},  {U'\uFF21', false, '?'},
      {U'\U0001F600', false, '?'}, {U'\uFFFD', false, '?'},
      // A BOM is dropped only where the text begins.
      {U'\uFEFF', true, kNoCell}, {U'\uFEFF', false, '?'},
      // Combining marks belong to the character before.
      {U'\u0301', false, kNoCell}, {U'\u20DD', false, kNoCell}, {U'\u0903', false, kNoCell},
      {U'\uFE0F', false, kNoCell},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ImportedCharacter(c.Character, c.First), c.Cell) << "U+" << std::hex << std::uint32_t(c.Character);
}

}  // namespace
