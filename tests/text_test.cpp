/*
 * Checks the text helpers of the model against expected results: numbers to text and back,
 * trimming, upper case and one-based search. The tests feed tables of cases, or for upper case a
 * string of all 256 byte values, through plain function calls and share no state, so their order
 * does not matter. Inputs that hold a byte 0 carry the s suffix, because a string built from a
 * plain literal would end at that byte.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/model.h"

namespace {

using namespace std::string_literals;

TEST(IntToText, DecimalWithMinusAndNoLeadingBlank) {
  struct Case {
    long Value;
    const char* Expected;
  };
  constexpr Case kCases[] = {
      {0, "0"}, {12, "12"}, {-7, "-7"}, {32767, "32767"}, {-32768, "-32768"}, {100000, "100000"},
  };
  for (const Case& c : kCases) EXPECT_EQ(IntToText(c.Value), c.Expected);
  // LONG_MIN has no positive counterpart in long, so a conversion that negates first and then
  // takes digits would overflow here.
  EXPECT_EQ(IntToText(LONG_MIN), std::to_string(LONG_MIN));
}

TEST(TextToInt, SkipsBlanksTakesOneSignAndKeepsTheLow16Bits) {
  struct Case {
    std::string Text;
    std::int16_t Expected;
  };
  const Case kCases[] = {
      {"12", 12},
      {"  12  ", 12},
      {"1 2", 12},             // blanks skipped anywhere
      {"- 3", -3},             // also between sign and digits
      {"+40", 40},
      {"-40", -40},
      {"", 0},                 // no digits
      {"abc", 0},
      {"-", 0},
      {"+-5", 0},              // one sign only
      {"12x34", 12},           // the first other character ends the number
      {"3,5", 3},
      {"32767", 32767},
      {"32768", -32768},       // low 16 bits of the 32-bit value
      {"65536", 0},
      {"65537", 1},
      {"70000", 4464},         // 0x11170: the high bits are dropped
      {"-70000", -4464},
      {"-1", -1},
      {" 1 2 , 3", 12},        // the comma ends it, blanks before do not
      {"-32769", 32767},
      {"4294967297", 1},       // 32-bit accumulation wraps
      {"99999999999999999999", -1},  // 0x630FFFFF after wrapping
      {"\0" "5"s, 0},          // byte 0 is an ordinary character, not a blank
      {"\t5", 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(TextToInt(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(Trim, RemovesBlanksAndNulsAtTheEndsOnly) {
  struct Case {
    // Right and Left name the end that is trimmed, not the end that is kept.
    std::string Text, Both, Right, Left;
  };
  const Case kCases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"\0 \0"s, "", "", ""},
      {"  a b  ", "a b", "  a b", "a b  "},
      {"\0x\0"s, "x", "\0x"s, "x\0"s},
      {"a\0b"s, "a\0b"s, "a\0b"s, "a\0b"s},
      {"\tx ", "\tx", "\tx", "\tx "},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TrimText(c.Text), c.Both);
    EXPECT_EQ(TrimRight(c.Text), c.Right);
    EXPECT_EQ(TrimLeft(c.Text), c.Left);
  }
}

TEST(UpperText, ChangesOnlyAToZ) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const std::string upper = UpperText(all);
  ASSERT_EQ(upper.size(), 256u);
  for (int c = 0; c < 256; ++c) {
    const int expected = (c >= 'a' && c <= 'z') ? c - 32 : c;
    // The cast keeps bytes from 128 up positive where char is signed; without it byte 200 would
    // compare as -56.
    EXPECT_EQ(static_cast<unsigned char>(upper[c]), expected) << c;
  }
}

TEST(FindText, OneBasedAndZeroWhenAbsent) {
  struct Case {
    std::string Haystack, Needle;
    // An empty needle counts as absent and gives 0, although std::string::find would report a
    // match at the start.
    std::size_t Expected;
  };
  const Case kCases[] = {
      {"PIC.BIN", ".", 4},   {"PIC.BIN", "P", 1},    {"PIC.BIN", "BIN", 5}, {"PIC.BIN", "X", 0},
      {"", "A", 0},          {"AB", "ABC", 0},       {"a\0b"s, "\0"s, 2},  {"ABAB", "AB", 1},
      {"ABC", "", 0},        {"/30 /A", "/A", 5},
  };
  for (const Case& c : kCases) EXPECT_EQ(FindText(c.Haystack, c.Needle), c.Expected) << c.Haystack;
}

}  // namespace
