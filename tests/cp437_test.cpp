#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

#include "console/cp437.h"

namespace {

struct GlyphCase {
  std::uint8_t Code;
  char32_t Glyph;
};

// The codes below 20h stand for their PC pictures, not for controls: 0Dh is a note, not a carriage
// return. 00h and FFh both show as blanks.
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
  // The code is printed through int because a uint8_t would come out as a raw character.
  for (const GlyphCase& c : cases)
    EXPECT_EQ(Cp437ToUnicode(c.Code), c.Glyph) << "code " << int(c.Code);
}

TEST(Cp437ToUnicode, NeverGivesTheTerminalAControlCharacter) {
  for (int code = 0; code <= 0xFF; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_GE(glyph, U' ') << "code " << code;
    // 7Fh to 9Fh are DEL and the C1 controls, which a terminal may act on; U+009B, for one, opens
    // a control sequence.
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F) << "code " << code;
  }
}

TEST(UnicodeToCp437, EveryVisibleCodeComesBackFromItsGlyph) {
  // 00h and FFh share the blank with 20h, so only they cannot come back.
  for (int code = 0x01; code <= 0xFE; ++code)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code)
        << "code " << code;
  // Of the three codes that share the blank, the space must come back as 20h.
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

// Some characters map to a code whose own glyph differs: beta goes to E1h, drawn as a sharp s, and
// Greek mu to E6h, the micro sign. A no-break space gives FFh although that code is drawn as a
// plain blank. 0x110000 lies past the end of Unicode and must give -1 too.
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

// Feeds the bytes in pieces of the given size through one check, so a character may be split
// between calls. The size must not be 0, or the loop never ends.
bool PassesAsUtf8(const std::string& bytes, std::size_t piece) {
  Utf8Check check;
  // The last piece is cut to what is left: five bytes in twos go in as 2, 2 and 1, which splits
  // the accent of the first case. An empty text makes no call, and the untouched check must then
  // fail.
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

// The check's own machine agrees with Utf8Feed, the byte reader, on every
// text of up to three bytes and on random texts of the bytes that matter.
bool PassesByteByByte(const std::string& bytes) {
  Utf8Reader reader;
  bool multiByte = false;
  for (const char byte : bytes) {
    char32_t character = 0;
    const Utf8Step step = Utf8Feed(reader, static_cast<std::uint8_t>(byte), character);
    if (step == Utf8Step::Invalid) return false;
    if (step == Utf8Step::Character && character >= 0x80) multiByte = true;
  }
  return multiByte && reader.Needed == 0;
}

TEST(Utf8Check, AgreesWithTheByteReader) {
  std::string text(3, ' ');
  for (int first = 0; first < 256; ++first)
    for (int second = 0; second < 256; ++second) {
      text = {static_cast<char>(first), static_cast<char>(second)};
      ASSERT_EQ(PassesAsUtf8(text, 64), PassesByteByByte(text)) << std::hex << first << " " << second;
      if (first < 0xE0 || first > 0xF4) continue;
      for (const int third : {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xE2, 0xFF}) {
        text = {static_cast<char>(first), static_cast<char>(second), static_cast<char>(third)};
        ASSERT_EQ(PassesAsUtf8(text, 64), PassesByteByByte(text)) << std::hex << first << " " << second << " " << third;
      }
    }
  const unsigned char interesting[] = {'a', ' ', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                       0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 random(5);
  for (int run = 0; run < 3000; ++run) {
    std::string bytes(1 + random() % 60, 'a');
    for (char& byte : bytes) byte = static_cast<char>(interesting[random() % std::size(interesting)]);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{64}})
      ASSERT_EQ(PassesAsUtf8(bytes, piece), PassesByteByByte(bytes)) << "run " << run << " in pieces of " << piece;
  }
}

// Unlike UnicodeToCp437, which answers -1, this gives '?' for a character without a code, so the
// text keeps a cell in its place.
TEST(ImportedCharacter, TheFrontsTableInReverse) {
  const struct {
    char32_t Character;
    // True for the character that begins the text; it decides whether U+FEFF is dropped or becomes
    // '?'.
    bool First;
    // kNoCell means the character adds nothing to the page, so the text after it does not move
    // along.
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

// Characters CP437 lacks that one of its glyphs draws closely: a table of
// cases per group of the close-glyph table.
struct CloseCase {
  char32_t Character;
  int Cell;
};

void ExpectCells(const char* group, std::initializer_list<CloseCase> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(ImportedCharacter(c.Character, false), c.Cell)
        << group << ": U+" << std::hex << std::uint32_t(c.Character);
}

// Each character of a range either is CP437's own or has a close glyph.
void ExpectNoQuestionMarkIn(char32_t first, char32_t last) {
  for (char32_t c = first; c <= last; ++c)
    EXPECT_NE(ImportedCharacter(c, false), '?') << "U+" << std::hex << std::uint32_t(c);
}

constexpr int kUpperHalf = 0xDF, kLowerHalf = 0xDC, kFull = 0xDB, kLeftHalf = 0xDD, kRightHalf = 0xDE;
constexpr int kMediumShade = 0xB1;

// Sextant cells 1-6 are upper left, upper right, middle left, ... lower right.
char32_t Sextant(int pattern) {
  return 0x1FB00 + (pattern - 1) - (pattern > 21 ? 1 : 0) - (pattern > 42 ? 1 : 0);
}

TEST(CloseGlyphs, EighthsGoByTheShareOfTheCellTheyFill) {
  ExpectCells("eighths", {
      {U'\u2581', kLowerHalf}, {U'\u2582', kLowerHalf}, {U'\u2583', kLowerHalf}, {U'\u2585', kLowerHalf},
      {U'\u2586', kFull},      {U'\u2587', kFull},      {U'\u2594', kUpperHalf}, {U'\u2595', kRightHalf},
      {U'\u258F', kLeftHalf},  {U'\u258B', kLeftHalf},  {U'\u258A', kFull},      {U'\u2589', kFull},
      {U'\U0001FB82', kUpperHalf}, {U'\U0001FB86', kFull}, {U'\U0001FB87', kRightHalf}, {U'\U0001FB8B', kFull},
      // The one-eighth lines are lines, and their corners corners.
      {U'\U0001FB70', 0xB3}, {U'\U0001FB7B', 0xC4}, {U'\U0001FB7C', 0xC0}, {U'\U0001FB7D', 0xDA},
      {U'\U0001FB7E', 0xBF}, {U'\U0001FB7F', 0xD9},
  });
  ExpectNoQuestionMarkIn(0x2580, 0x259F);
}

TEST(CloseGlyphs, QuadrantsTakeTheNearestHalfOrShade) {
  ExpectCells("quadrants", {
      {U'\u2596', kLeftHalf}, {U'\u2597', kRightHalf}, {U'\u2598', kLeftHalf}, {U'\u259D', kRightHalf},
      {U'\u2599', kFull},     {U'\u259B', kFull},      {U'\u259C', kFull},     {U'\u259F', kFull},
      {U'\u259A', kMediumShade}, {U'\u259E', kMediumShade},
  });
}

TEST(CloseGlyphs, SextantsTakeTheNearestHalfOrShade) {
  ExpectCells("sextants", {
      {Sextant(1 | 2), kUpperHalf},          // the top row
      {Sextant(1 | 2 | 4 | 8), kUpperHalf},  // the two upper rows
      {Sextant(16 | 32), kLowerHalf},
      {Sextant(4 | 8 | 16 | 32), kLowerHalf},
      {Sextant(1 | 4), kLeftHalf},           // the upper two of the left column
      {Sextant(8 | 32), kRightHalf},
      {Sextant(63 - 2), kFull},              // all but one
      {Sextant(1 | 32), kMediumShade},       // opposite corners
      {Sextant(1), kUpperHalf},
  });
  EXPECT_EQ(Sextant(62), U'\U0001FB3B');
  ExpectNoQuestionMarkIn(0x1FB00, 0x1FB3B);
}

TEST(CloseGlyphs, BoxLinesOfOtherWeightsAreSingleLines) {
  ExpectCells("box", {
      {U'\u2501', 0xC4}, {U'\u2503', 0xB3}, {U'\u250F', 0xDA}, {U'\u2513', 0xBF}, {U'\u2517', 0xC0},
      {U'\u251B', 0xD9}, {U'\u2523', 0xC3}, {U'\u252B', 0xB4}, {U'\u2533', 0xC2}, {U'\u253B', 0xC1},
      {U'\u254B', 0xC5}, {U'\u250D', 0xDA}, {U'\u2540', 0xC5},
      // Rounded corners, dashes, half lines and diagonals.
      {U'\u256D', 0xDA}, {U'\u256E', 0xBF}, {U'\u256F', 0xD9}, {U'\u2570', 0xC0},
      {U'\u2504', 0xC4}, {U'\u250A', 0xB3}, {U'\u254D', 0xC4}, {U'\u254F', 0xB3},
      {U'\u2574', 0xC4}, {U'\u2577', 0xB3}, {U'\u257F', 0xB3},
      {U'\u2571', '/'},  {U'\u2572', '\\'}, {U'\u2573', 'X'},
  });
  ExpectNoQuestionMarkIn(0x2500, 0x257F);
}

TEST(CloseGlyphs, ArrowsOfOtherShapesKeepTheirDirection) {
  ExpectCells("arrows", {
      {U'\u21D0', 0x1B}, {U'\u21D2', 0x1A}, {U'\u21D1', 0x18}, {U'\u21D3', 0x19}, {U'\u21D4', 0x1D},
      {U'\u21D5', 0x12}, {U'\u27F6', 0x1A}, {U'\u27A1', 0x1A}, {U'\u2B05', 0x1B}, {U'\u2B07', 0x19},
      {U'\u21A6', 0x1A}, {U'\u21E6', 0x1B},
      {U'\u25B6', 0x10}, {U'\u25C0', 0x11}, {U'\u25B4', 0x1E}, {U'\u25BE', 0x1F},
      // No CP437 arrow points along a diagonal.
      {U'\u2196', '?'}, {U'\u2198', '?'},
  });
}

TEST(CloseGlyphs, ShapesAndPunctuationOfTodaysText) {
  ExpectCells("shapes", {
      {U'\u25E4', kUpperHalf}, {U'\u25E5', kUpperHalf}, {U'\u25E3', kLowerHalf}, {U'\u25E2', kLowerHalf},
      {U'\u25AA', 0xFE}, {U'\u25FC', 0xFE}, {U'\u25CF', 0x07},
  });
  ExpectCells("punctuation", {
      {U'\u2018', '\''}, {U'\u2019', '\''}, {U'\u201C', '"'}, {U'\u201D', '"'}, {U'\u2013', '-'},
      {U'\u2014', '-'},  {U'\u2212', '-'},  {U'\u2003', ' '}, {U'\u202F', ' '},
      // A character with no close glyph is still '?'.
      {U'\u2026', '?'}, {U'\u20AC', '?'},
  });
}

// Every entry of the table is a character CP437 lacks, given a glyph that
// is not a blank or a control's meaning-free code.
TEST(CloseGlyphs, TheTableAddsOnlyWhatCp437Lacks) {
  std::size_t count = 0;
  const CloseGlyph* table = CloseGlyphs(count);
  ASSERT_GT(count, 300u);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(UnicodeToCp437(table[i].Character), -1) << "U+" << std::hex << std::uint32_t(table[i].Character);
    EXPECT_EQ(CloseCp437(table[i].Character), table[i].Code);
    EXPECT_NE(table[i].Code, 0);
  }
}

// Decomposed text is composed first: a mark that makes one character CP437
// has changes the cell before it; any other mark is dropped.
TEST(Utf8ImportByte, ComposesAMarkWithTheCharacterBefore) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Cells;
  } cases[] = {
      {"e and acute", "e\xcc\x81", "\x82"},
      {"A and ring", "A\xcc\x8a", "\x8f"},
      {"n and tilde", "n\xcc\x83", "\xa4"},
      {"u and diaeresis, then text", "u\xcc\x88" "ber", "\x81" "ber"},
      {"a composed letter and a second mark", "e\xcc\x81\xcc\x81", "\x82"},
      {"x has no acute form", "x\xcc\x81", "x"},
      {"a mark with nothing before it", "\xcc\x81" "a", "a"},
      {"a mark after a broken byte", "\xff\xcc\x81", "?"},
      {"a precomposed letter stays", "\xc3\xa9", "\x82"},
  };
  for (const auto& c : cases) {
    Utf8Reader reader;
    std::string cells;
    for (const char byte : c.Bytes) {
      int out[2];
      const int count = Utf8ImportByte(reader, static_cast<std::uint8_t>(byte), out);
      if (reader.Recomposed != kNoCell) {
        ASSERT_FALSE(cells.empty()) << c.Name;
        cells.back() = static_cast<char>(reader.Recomposed);
      }
      for (int i = 0; i < count; ++i) cells += static_cast<char>(out[i]);
    }
    EXPECT_EQ(cells, c.Cells) << c.Name;
  }
}

}  // namespace
