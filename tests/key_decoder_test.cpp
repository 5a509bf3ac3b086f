#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace {

DecodedKey Decode(const std::string& bytes, bool final = false) {
  // A heap copy of the exact size, so that a read past the end is caught.
  const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  return DecodeKey(copy.data(), copy.size(), final);
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char byte : bytes) {
    if (byte == 0x1B) {
      out += "ESC ";
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x" + std::to_string(byte) + " ";
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

struct KeyCase {
  std::string Bytes;
  KeyCode Key;
};

void ExpectKeys(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    // A byte after the key must be left for the next one.
    const DecodedKey key = Decode(c.Bytes + "x");
    EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(c.Bytes);
    EXPECT_EQ(key.Length, c.Bytes.size()) << Printable(c.Bytes);
    EXPECT_EQ(key.Key, c.Key) << Printable(c.Bytes);
  }
}

// What each family sends, taken from the terminals rather than from our table.
TEST(DecodeKey, XtermVteAndKitty) {
  ExpectKeys({
      {"\033OP", kKeyF1},      {"\033OQ", kKeyF2},      {"\033OR", kKeyF3},
      {"\033OS", kKeyF4},      {"\033[15~", kKeyF5},    {"\033[17~", kKeyF6},
      {"\033[18~", kKeyF7},    {"\033[19~", kKeyF8},       {"\033[20~", kKeyF9},
      {"\033[21~", kKeyF10},   {"\033[A", kKeyUp},      {"\033[B", kKeyDown},
      {"\033[C", kKeyRight},   {"\033[D", kKeyLeft},    {"\033OA", kKeyUp},
      {"\033OB", kKeyDown},    {"\033OC", kKeyRight},   {"\033OD", kKeyLeft},
      {"\033[H", kKeyHome},    {"\033[F", kKeyEnd},     {"\033OH", kKeyHome},
      {"\033OF", kKeyEnd},     {"\033[2~", kKeyInsert}, {"\033[3~", kKeyDelete},
      {"\033[5~", kKeyPgUp},   {"\033[6~", kKeyPgDn},   {"\033[1;5H", kKeyCtrlHome},
      {"\033[1;5F", kKeyCtrlEnd}, {"\033[1;3P", kKeyAltF1},
      // Alt with PgUp and PgDn (the canvas's screenfuls), the PC's codes;
      // Alt and a letter are the ESC-prefixed letters
      {"\033[5;3~", kKeyAltPgUp}, {"\033[6;3~", kKeyAltPgDn}, {"\033u", kKeyAltU}, {"\033d", kKeyAltD},
      // kitty's own forms of F1-F4
      {"\033[P", kKeyF1},      {"\033[Q", kKeyF2},      {"\033[13~", kKeyF3},
      {"\033[S", kKeyF4},
      // the PC's codes for F-keys with Shift, Ctrl and Alt
      {"\033[1;2P", -84},      {"\033[21;2~", -93},     {"\033[1;5P", -94},
      {"\033[21;5~", -103},    {"\033[1;3Q", -105},     {"\033[21;3~", -113},
      {"\033[13;3~", -106},    {"\033[Z", -15},
  });
}

TEST(DecodeKey, RxvtUnicode) {
  ExpectKeys({
      {"\033[11~", kKeyF1},    {"\033[12~", kKeyF2},    {"\033[13~", kKeyF3},
      {"\033[14~", kKeyF4},    {"\033[15~", kKeyF5},    {"\033[17~", kKeyF6},
      {"\033[21~", kKeyF10},   {"\033[7~", kKeyHome},   {"\033[8~", kKeyEnd},
      {"\033[7^", kKeyCtrlHome}, {"\033[8^", kKeyCtrlEnd}, {"\033[2~", kKeyInsert},
      {"\033[3~", kKeyDelete}, {"\033[5~", kKeyPgUp},   {"\033[6~", kKeyPgDn},
      {"\033[A", kKeyUp},      {"\033OD", kKeyLeft},    {"\033[11^", -94},
      {"\033\033[11~", kKeyAltF1},
      // Shift+F1-F10 as F11-F20
      {"\033[23~", -84},      {"\033[24~", -85},      {"\033[25~", -86},
      {"\033[26~", -87},      {"\033[28~", -88},      {"\033[29~", -89},
      {"\033[31~", -90},      {"\033[32~", -91},      {"\033[33~", -92},
      {"\033[34~", -93},
  });
}

TEST(DecodeKey, LinuxConsole) {
  ExpectKeys({
      {"\033[[A", kKeyF1},    {"\033[[B", kKeyF2},    {"\033[[C", kKeyF3},
      {"\033[[D", kKeyF4},    {"\033[[E", kKeyF5},    {"\033[17~", kKeyF6},
      {"\033[21~", kKeyF10},  {"\033[1~", kKeyHome},  {"\033[4~", kKeyEnd},
      {"\033[2~", kKeyInsert}, {"\033[3~", kKeyDelete}, {"\033[5~", kKeyPgUp},
      {"\033[6~", kKeyPgDn},  {"\033[C", kKeyRight},
      // Shift+F1 and Shift+F2, sent as F11 and F12; the rest send nothing
      {"\033[23~", -84},     {"\033[24~", -85},
  });
}

TEST(DecodeKey, TmuxAndScreen) {
  ExpectKeys({
      {"\033OP", kKeyF1},     {"\033[15~", kKeyF5},   {"\033[1~", kKeyHome},
      {"\033[4~", kKeyEnd},   {"\033OA", kKeyUp},     {"\033[1;5H", kKeyCtrlHome},
      {"\033[1;5F", kKeyCtrlEnd}, {"\033\033OP", kKeyAltF1},
      // Shift+F1-F10, in the xterm form tmux gives its panes
      {"\033[1;2P", -84},    {"\033[1;2S", -87},    {"\033[15;2~", -88},
      {"\033[21;2~", -93},
  });
}

TEST(DecodeKey, AltCommaAndAltPeriodHaveThePcsScanCodes) {
  ExpectKeys({{"\033,", kKeyAltComma}, {"\033.", kKeyAltPeriod}});
  EXPECT_EQ(kKeyAltComma, -51);
  EXPECT_EQ(kKeyAltPeriod, -52);
}

TEST(DecodeKey, ApplicationKeypad) {
  ExpectKeys({{"\033OM", kKeyEnter}, {"\033Op", '0'}, {"\033Oy", '9'}, {"\033Ok", '+'},
              {"\033On", '.'}});
}

TEST(DecodeKey, EveryTableSequenceDecodesToItsKey) {
  for (const KeySequence& entry : KeySequenceTable()) {
    const std::string bytes(entry.Bytes);
    for (bool final : {false, true}) {
      const DecodedKey key = Decode(bytes + "\033", final);
      EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(bytes);
      EXPECT_EQ(key.Length, bytes.size()) << Printable(bytes);
      EXPECT_EQ(key.Key, entry.Key) << Printable(bytes);
    }
  }
}

TEST(DecodeKey, EveryTruncatedPrefixWaitsForMore) {
  for (const KeySequence& entry : KeySequenceTable()) {
    for (std::size_t length = 1; length < entry.Bytes.size(); ++length) {
      const std::string prefix(entry.Bytes.substr(0, length));
      EXPECT_EQ(Decode(prefix).Result, DecodeResult::NeedMore) << Printable(prefix);
      // With the Alt prefix too.
      EXPECT_EQ(Decode("\033" + prefix).Result, DecodeResult::NeedMore) << Printable(prefix);
      // Once the timeout ran out the prefix is decided and never typed.
      const DecodedKey decided = Decode(prefix, true);
      EXPECT_EQ(decided.Result, DecodeResult::Consumed) << Printable(prefix);
      EXPECT_GE(decided.Length, 1u) << Printable(prefix);
      EXPECT_LE(decided.Length, prefix.size()) << Printable(prefix);
    }
  }
  // The mouse reports' prefixes, which no key shares, the X10 one's three
  // bytes whatever they hold: once decided they are swallowed, never typed.
  for (const std::string report : {"\033[M *%", "\033[M\x1b\x1b\x1b", "\033[M[A!", "\033[<0;10;5M"}) {
    for (std::size_t length = 1; length < report.size(); ++length) {
      const std::string prefix = report.substr(0, length);
      EXPECT_EQ(Decode(prefix).Result, DecodeResult::NeedMore) << Printable(prefix);
      const DecodedKey decided = Decode(prefix, true);
      EXPECT_EQ(decided.Result, DecodeResult::Consumed) << Printable(prefix);
      if (length >= 3) {
        EXPECT_EQ(decided.Length, prefix.size()) << Printable(prefix);
        EXPECT_EQ(decided.Key, 0) << Printable(prefix);
        EXPECT_EQ(decided.Kind, InputKind::Key) << Printable(prefix);
      }
    }
    const DecodedKey whole = Decode(report + "x");
    EXPECT_EQ(whole.Length, report.size()) << Printable(report);
    EXPECT_EQ(whole.Key, 0) << Printable(report);
  }
}

TEST(DecodeKey, UnknownSequencesAreSwallowedWhole) {
  const std::string cases[] = {
      "\033[99~",          "\033[1;7A",    "\033[<0;12;3M", "\033[?1;2c", "\033[24;80R",
      "\033[202~",         "\033[ q",      "\033[[Z",       "\033Oa",     "\033O2P",
      "\033[1;3A",         "\033[E",       "\033OE",        "\033[0n",
      "\033]11;rgb:0000/0000/0000\033\\", "\033]0;title\a",
  };
  for (const std::string& bytes : cases) {
    const DecodedKey key = Decode(bytes + "x");
    EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(bytes);
    EXPECT_EQ(key.Length, bytes.size()) << Printable(bytes);
    EXPECT_EQ(key.Key, 0) << Printable(bytes);
    for (std::size_t length = 2; length < bytes.size(); ++length)
      EXPECT_EQ(Decode(bytes.substr(0, length)).Result, DecodeResult::NeedMore)
          << Printable(bytes.substr(0, length));
  }
}

// SGR mouse reports as xterm sends them with ?1002 and ?1006 set.
TEST(DecodeKey, SgrMouseReports) {
  using A = MouseAction;
  using B = MouseButton;
  const struct {
    std::string Bytes;
    MouseAction Action;
    MouseButton Button;
    int Row, Column;
    bool Shift, Alt, Ctrl;
  } cases[] = {
      {"\033[<0;12;3M", A::Press, B::Left, 3, 12, false, false, false},
      {"\033[<0;12;3m", A::Release, B::Left, 3, 12, false, false, false},
      {"\033[<1;1;1M", A::Press, B::Middle, 1, 1, false, false, false},
      {"\033[<2;80;25M", A::Press, B::Right, 25, 80, false, false, false},
      {"\033[<2;80;25m", A::Release, B::Right, 25, 80, false, false, false},
      {"\033[<32;13;3M", A::Drag, B::Left, 3, 13, false, false, false},
      {"\033[<34;7;9M", A::Drag, B::Right, 9, 7, false, false, false},
      {"\033[<64;5;6M", A::WheelUp, B::None, 6, 5, false, false, false},
      {"\033[<65;5;6M", A::WheelDown, B::None, 6, 5, false, false, false},
      {"\033[<4;2;2M", A::Press, B::Left, 2, 2, true, false, false},
      {"\033[<8;2;2M", A::Press, B::Left, 2, 2, false, true, false},
      {"\033[<16;2;2M", A::Press, B::Left, 2, 2, false, false, true},
      {"\033[<60;2;2M", A::Drag, B::Left, 2, 2, true, true, true},
      {"\033[<0;1000;999M", A::Press, B::Left, 999, 1000, false, false, false},
      // a terminal's far side, past any number we keep
      {"\033[<0;123456789;1M", A::Press, B::Left, 1, 99999, false, false, false},
  };
  for (const auto& c : cases) {
    const DecodedKey key = Decode(c.Bytes + "x");
    EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(c.Bytes);
    EXPECT_EQ(key.Length, c.Bytes.size()) << Printable(c.Bytes);
    EXPECT_EQ(key.Key, 0) << Printable(c.Bytes);
    ASSERT_EQ(key.Kind, InputKind::Mouse) << Printable(c.Bytes);
    EXPECT_EQ(key.Mouse.Action, c.Action) << Printable(c.Bytes);
    EXPECT_EQ(key.Mouse.Button, c.Button) << Printable(c.Bytes);
    EXPECT_EQ(key.Mouse.Row, c.Row) << Printable(c.Bytes);
    EXPECT_EQ(key.Mouse.Column, c.Column) << Printable(c.Bytes);
    EXPECT_EQ(key.Mouse.Shift, c.Shift) << Printable(c.Bytes);
    EXPECT_EQ(key.Mouse.Alt, c.Alt) << Printable(c.Bytes);
    EXPECT_EQ(key.Mouse.Ctrl, c.Ctrl) << Printable(c.Bytes);
    // However the report is cut, the front waits for the rest of it; at the
    // timeout what came is swallowed, and no part of it is ever a key.
    for (std::size_t length = 1; length < c.Bytes.size(); ++length) {
      const std::string prefix = c.Bytes.substr(0, length);
      EXPECT_EQ(Decode(prefix).Result, DecodeResult::NeedMore) << Printable(prefix);
      const DecodedKey cut = Decode(prefix, true);
      EXPECT_EQ(cut.Result, DecodeResult::Consumed) << Printable(prefix);
      EXPECT_EQ(cut.Key, length == 1 ? kKeyEsc : 0) << Printable(prefix);
      EXPECT_EQ(cut.Kind, InputKind::Key) << Printable(prefix);
    }
  }
}

// Reports we never ask for, and broken ones, are swallowed whole: neither a
// key nor a mouse report.
TEST(DecodeKey, SgrMouseReportsNotOursAreSwallowed) {
  const std::string cases[] = {
      "\033[<35;4;4M",      // motion with no button held (?1003)
      "\033[<66;4;4M",      // the side wheel
      "\033[<67;4;4M",
      "\033[<128;4;4M",     // buttons 8-11
      "\033[<64;4;4m",      // a wheel "release"
      "\033[<3;4;4M",       // a press of no button
      "\033[<0;4M",         // too few numbers
      "\033[<0;4;4;4M",     // too many
      "\033[<0;;4M",        // an empty one
      "\033[<;1;4M",
      "\033[<0;4;M",
      "\033[<0:1;4;4M",     // a byte no report has
      "\033[<0;4;4H",       // another final byte
      "\033[<999;4;4M",     // a button byte past any button
      "\033[<M",
  };
  for (const std::string& bytes : cases) {
    const DecodedKey key = Decode(bytes + "x");
    EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(bytes);
    EXPECT_EQ(key.Length, bytes.size()) << Printable(bytes);
    EXPECT_EQ(key.Key, 0) << Printable(bytes);
    EXPECT_EQ(key.Kind, InputKind::Key) << Printable(bytes);
  }
  // No key with Alt sends a report: an Esc before one is an Esc of its own,
  // and the report follows it.
  for (const std::string report : {"\033[<0;4;4M", "\033[<35;4;4M", "\033[M !!"}) {
    const DecodedKey esc = Decode("\033" + report + "x");
    EXPECT_EQ(esc.Length, 1u) << Printable(report);
    EXPECT_EQ(esc.Key, kKeyEsc) << Printable(report);
  }
}

TEST(DecodeKey, ABrokenSequenceEndsWhereTheNextKeyStarts) {
  const struct {
    std::string Bytes;
    std::size_t Swallowed;
  } cases[] = {
      {"\033[1\033[A", 3},  // a new ESC
      {"\033[12\r", 4},     // a control byte
      {"\033[\xC3\xA9", 2}, // a UTF-8 character
      {"\033O1\t", 3},      // an SS3 with parameters cut off
      {"\033]0;t\r", 5},    // a terminal's answer cut off
      {"\033]0;t\033[A", 5},
  };
  for (const auto& c : cases) {
    const DecodedKey key = Decode(c.Bytes);
    EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(c.Bytes);
    EXPECT_EQ(key.Length, c.Swallowed) << Printable(c.Bytes);
    EXPECT_EQ(key.Key, 0) << Printable(c.Bytes);
  }
  EXPECT_EQ(Decode("\033[A").Key, kKeyUp);
}

TEST(DecodeKey, ARunawaySequenceIsSwallowedWithoutWaitingForItsEnd) {
  for (const std::string start : {"\033[", "\033O"}) {
    const std::string runaway = start + std::string(200, '1');
    EXPECT_EQ(Decode(runaway.substr(0, 63)).Result, DecodeResult::NeedMore);
    const DecodedKey key = Decode(runaway);
    EXPECT_EQ(key.Result, DecodeResult::Consumed);
    EXPECT_EQ(key.Length, 64u);
    EXPECT_EQ(key.Key, 0);
  }
}

// The keys the front makes of bytes arriving in these reads: the decoder,
// and the rest of a runaway sequence skipped as it comes.
std::vector<KeyCode> TypedKeys(const std::vector<std::string>& reads) {
  std::vector<KeyCode> keys;
  std::vector<std::uint8_t> input;
  Runaway rest = Runaway::None;
  for (std::size_t read = 0; read < reads.size(); ++read) {
    input.insert(input.end(), reads[read].begin(), reads[read].end());
    const bool final = read + 1 == reads.size();
    while (!input.empty()) {
      if (rest != Runaway::None) {
        input.erase(input.begin(), input.begin() + SkipRunaway(rest, input.data(), input.size()));
        continue;
      }
      const DecodedKey key = DecodeKey(input.data(), input.size(), final);
      if (key.Result == DecodeResult::NeedMore) break;
      if (key.Result == DecodeResult::Consumed && key.Key != 0) keys.push_back(key.Key);
      rest = key.Rest;
      input.erase(input.begin(), input.begin() + std::max<std::size_t>(key.Length, 1));
    }
  }
  return keys;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(DecodeKey, TheRestOfARunawaySequenceIsSwallowedUpToItsFinalByte) {
  const struct {
    const char* What;
    std::vector<std::string> Reads;
    std::vector<KeyCode> Keys;
  } cases[] = {
      {"CSI", {"\033[" + Repeat("1;", 100) + "Ax"}, {'x'}},
      {"CSI over three reads", {"\033[" + Repeat("1;", 40), Repeat("1;", 60), "A", "x"}, {'x'}},
      {"SS3", {"\033O" + std::string(100, '1') + "Px"}, {'x'}},
      {"CSI, then a key", {"\033[" + std::string(100, '1') + "~\033[A"}, {kKeyUp}},
      {"CSI cut off by a control byte", {"\033[" + std::string(100, '1') + "\r"}, {kKeyEnter}},
      {"OSC ended by BEL", {"\033]" + std::string(600, 'a') + "\ax"}, {'x'}},
      {"OSC ended by ESC \\ over reads", {"\033]" + std::string(600, 'a'), std::string(100, 'a') + "\033", "\\x"}, {'x'}},
      {"OSC, then a key", {"\033]" + std::string(600, 'a') + "\033[B"}, {kKeyDown}},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedKeys(c.Reads), c.Keys) << c.What;
}

TEST(DecodeKey, AltLetters) {
  // The letter keys' scan codes run along the keyboard rows.
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int firstScanCode[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    for (std::size_t i = 0; i < rows[row].size(); ++i) {
      const char upper = rows[row][i];
      const char lower = static_cast<char>(upper - 'A' + 'a');
      const KeyCode expected = static_cast<KeyCode>(-(firstScanCode[row] + static_cast<int>(i)));
      EXPECT_EQ(AltLetterKey(upper), expected) << upper;
      EXPECT_EQ(AltLetterKey(lower), expected) << lower;
      // ESC O is also where SS3 sequences start; here it stands alone.
      for (const std::string& bytes : {std::string("\033") + lower, std::string("\033") + upper}) {
        const DecodedKey key = Decode(bytes, upper == 'O');
        EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(bytes);
        EXPECT_EQ(key.Length, 2u) << Printable(bytes);
        EXPECT_EQ(key.Key, expected) << Printable(bytes);
      }
    }
  }
  EXPECT_EQ(AltLetterKey('x'), kKeyAltX);
  EXPECT_EQ(AltLetterKey('C'), kKeyAltC);
  EXPECT_EQ(AltLetterKey('1'), 0);
  EXPECT_EQ(AltLetterKey('['), 0);
  EXPECT_EQ(AltLetterKey('\0'), 0);
}

TEST(DecodeKey, AltDigitsAreFunctionKeysAndEscBeforeFunctionKeysIsAlt) {
  ExpectKeys({
      {"\0331", kKeyF1},           {"\0332", kKeyF2},         {"\0339", kKeyF9},
      {"\0330", kKeyF10},          {"\033\033OP", kKeyAltF1}, {"\033\033[11~", kKeyAltF1},
      {"\033\033[[A", kKeyAltF1},  {"\033\033[P", kKeyAltF1}, {"\033\033[15~", -108},
      // Alt with keys the PC reports nothing for is swallowed whole
      {"\033\033[A", 0},           {"\033\033[1;2P", 0},      {"\033\033[99~", 0},
  });
  // Alt+Backspace, whichever byte the terminal sends for Backspace.
  ExpectKeys({{"\033\177", kKeyAltBackspace}, {"\033\b", kKeyAltBackspace}});
  EXPECT_EQ(kKeyAltBackspace, -14) << "the PC's scan code of Backspace";
  EXPECT_EQ(AltLetterKey('z'), kKeyAltZ);
  EXPECT_EQ(AltLetterKey('Y'), kKeyAltY);
  // ESC O followed by no SS3 byte is Alt+O, and the byte is the next key.
  const DecodedKey altO = Decode("\033O\001");
  EXPECT_EQ(altO.Length, 2u);
  EXPECT_EQ(altO.Key, AltLetterKey('O'));
}

TEST(DecodeKey, PlainBytes) {
  const struct {
    std::uint8_t Byte;
    KeyCode Key;
  } cases[] = {
      {0x7F, kKeyBackspace}, {0x08, kKeyBackspace}, {'\r', kKeyEnter}, {'\n', 10},  // Ctrl+J: Enter sends CR
      {'\t', kKeyTab},       {0x01, 1},             {0x03, 3},         {0x1A, 26},
      {0x1C, 28},            {0x1F, 31},            {' ', ' '},        {'a', 'a'},
      {'Z', 'Z'},            {'~', '~'},            {0x00, -3},
  };
  for (const auto& c : cases) {
    const std::string bytes(1, static_cast<char>(c.Byte));
    for (bool final : {false, true}) {
      const DecodedKey key = Decode(bytes + "\033", final);
      EXPECT_EQ(key.Result, DecodeResult::Consumed) << int(c.Byte);
      EXPECT_EQ(key.Length, 1u) << int(c.Byte);
      EXPECT_EQ(key.Key, c.Key) << int(c.Byte);
    }
  }
}

TEST(DecodeKey, PendingBytesDecideOnceTheTimeoutRanOut) {
  const struct {
    std::string Bytes;
    std::size_t Length;
    KeyCode Key;
  } cases[] = {
      {"\033", 1, kKeyEsc},          // a lone Esc
      {"\033\033", 1, kKeyEsc},      // Esc twice: the first, then the second alone
      {"\033O", 2, AltLetterKey('O')},
      {"\033[", 2, 0},               // a partial CSI is swallowed, not typed
      {"\033[1;5", 5, 0},
      {"\033[[", 3, 0},
      {"\033\033[", 3, 0},
      {"\033\033[1", 4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.Bytes).Result, DecodeResult::NeedMore) << Printable(c.Bytes);
    const DecodedKey key = Decode(c.Bytes, true);
    EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(c.Bytes);
    EXPECT_EQ(key.Length, c.Length) << Printable(c.Bytes);
    EXPECT_EQ(key.Key, c.Key) << Printable(c.Bytes);
  }
  // Esc before a key that is no sequence is Esc, and the key follows.
  for (const std::string bytes : {"\033\033x", "\033\033\033", "\033 ", "\033\r", "\033;", "\033\xC3\xA9"}) {
    const DecodedKey key = Decode(bytes);
    EXPECT_EQ(key.Length, 1u) << Printable(bytes);
    EXPECT_EQ(key.Key, kKeyEsc) << Printable(bytes);
  }
  EXPECT_EQ(Decode("", true).Result, DecodeResult::NoMatch);
}

TEST(DecodeKey, Utf8BecomesCp437) {
  const struct {
    std::string Bytes;
    KeyCode Key;
  } cases[] = {
      {"\xC3\xA9", 0x82},          // é
      {"\xE2\x94\x80", 0xC4},      // ─
      {"\xE2\x96\x88", 0xDB},      // █
      {"\xC2\xA0", 0xFF},          // no-break space
      {"\xCF\x80", 0xE3},          // π
      {"\xE2\x82\xAC", 0},         // € is not in CP437: swallowed
      {"\xF0\x9F\x98\x80", 0},     // 😀 likewise
      {"\xC2\x9B", 0},             // a C1 control never becomes a key
  };
  for (const auto& c : cases) {
    const DecodedKey key = Decode(c.Bytes + "x");
    EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(c.Bytes);
    EXPECT_EQ(key.Length, c.Bytes.size()) << Printable(c.Bytes);
    EXPECT_EQ(key.Key, c.Key) << Printable(c.Bytes);
    for (std::size_t length = 1; length < c.Bytes.size(); ++length) {
      const std::string prefix = c.Bytes.substr(0, length);
      EXPECT_EQ(Decode(prefix).Result, DecodeResult::NeedMore) << Printable(prefix);
      const DecodedKey cut = Decode(prefix, true);
      EXPECT_EQ(cut.Length, length) << Printable(prefix);
      EXPECT_EQ(cut.Key, 0) << Printable(prefix);
    }
  }
}

TEST(DecodeKey, MalformedUtf8IsSwallowedUpToTheFirstBadByte) {
  const struct {
    std::string Bytes;
    std::size_t Swallowed;
  } cases[] = {
      {"\x80", 1},             {"\xBF", 1},             {"\xFF", 1},
      {"\xC0\x80", 1},         {"\xC1\xBF", 1},         {"\xE0\x80\x80", 1},
      {"\xED\xA0\x80", 1},     {"\xF0\x80\x80\x80", 1}, {"\xF4\x90\x80\x80", 1},
      {"\xF5\x80\x80\x80", 1}, {"\xC3" "A", 1},         {"\xE2\x94" "A", 2},
      {"\xF0\x9F\x98\033", 3},
  };
  for (const auto& c : cases) {
    const DecodedKey key = Decode(c.Bytes);
    EXPECT_EQ(key.Result, DecodeResult::Consumed) << Printable(c.Bytes);
    EXPECT_EQ(key.Length, c.Swallowed) << Printable(c.Bytes);
    EXPECT_EQ(key.Key, 0) << Printable(c.Bytes);
  }
}

// Random input, biased towards the bytes sequences are made of.
std::string RandomInput(std::mt19937& random) {
  static const char kPieces[] = "\033\033\033[[O]\\\a;;0123456789~^PABHF\x7F\r\xC3\xE2\xF0\x80\xBF\x9F<<Mm";
  std::uniform_int_distribution<int> length(1, 24);
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> piece(0, sizeof kPieces - 2);
  std::uniform_int_distribution<int> any(0, 255);
  std::string bytes;
  for (int n = length(random); n > 0; --n)
    bytes += static_cast<char>(kind(random) == 0 ? any(random) : kPieces[piece(random)]);
  return bytes;
}

TEST(DecodeKey, RandomInputAlwaysMakesProgress) {
  std::mt19937 random(20261220);
  for (int round = 0; round < 20000; ++round) {
    const std::string bytes = RandomInput(random);
    const std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (at < input.size()) {
      const std::size_t left = input.size() - at;
      const DecodedKey waiting = DecodeKey(input.data() + at, left, false);
      if (waiting.Result != DecodeResult::NeedMore) {
        ASSERT_EQ(waiting.Result, DecodeResult::Consumed) << Printable(bytes);
        ASSERT_GE(waiting.Length, 1u) << Printable(bytes);
        ASSERT_LE(waiting.Length, left) << Printable(bytes);
      }
      const DecodedKey key = DecodeKey(input.data() + at, left, true);
      ASSERT_EQ(key.Result, DecodeResult::Consumed) << Printable(bytes);
      ASSERT_GE(key.Length, 1u) << Printable(bytes);
      ASSERT_LE(key.Length, left) << Printable(bytes);
      at += key.Length;
    }
  }
}

TEST(DecodeKey, ADecidedKeyDoesNotChangeWhenMoreBytesArrive) {
  // The terminal front may decode a read that ends in the middle of what the
  // terminal sent; the answer must be the one it gets once the rest is in.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    const std::string bytes = RandomInput(random);
    const DecodedKey whole = Decode(bytes);
    for (std::size_t length = 1; length < bytes.size(); ++length) {
      const DecodedKey part = Decode(bytes.substr(0, length));
      if (part.Result == DecodeResult::NeedMore) continue;
      ASSERT_EQ(part.Result, whole.Result) << Printable(bytes) << " cut at " << length;
      ASSERT_EQ(part.Length, whole.Length) << Printable(bytes) << " cut at " << length;
      ASSERT_EQ(part.Key, whole.Key) << Printable(bytes) << " cut at " << length;
      ASSERT_EQ(part.Kind, whole.Kind) << Printable(bytes) << " cut at " << length;
    }
  }
}

TEST(DecodeKey, APasteBeyondItsLimitIsTakenThereAndTheRestSkipped) {
  // None of a paste too long to hold is typed as keys.
  const std::size_t limit = std::size_t{1} << 20;
  const std::string bytes = "\033[200~" + std::string(limit, 'q');
  const DecodedKey paste = Decode(bytes);
  ASSERT_EQ(paste.Result, DecodeResult::Consumed);
  EXPECT_EQ(paste.Kind, InputKind::Paste);
  EXPECT_EQ(paste.Length, limit);
  EXPECT_EQ(paste.Pasted.size(), limit - 6);
  EXPECT_EQ(paste.Rest, Runaway::Paste);
  const std::string tail = "qqq\r\033[201~x";
  const std::vector<std::uint8_t> rest(tail.begin(), tail.end());
  Runaway runaway = paste.Rest;
  EXPECT_EQ(SkipRunaway(runaway, rest.data(), rest.size()), 4u);
  EXPECT_EQ(runaway, Runaway::None);
  const DecodedKey end = Decode(tail.substr(4));
  EXPECT_EQ(end.Length, 6u);
  EXPECT_EQ(end.Key, 0);
  // Cut short by time instead, what follows is the user's again.
  EXPECT_EQ(Decode("\033[200~abc", true).Rest, Runaway::None);
}

TEST(DecodeKey, AnEndMarkerTheLimitCutsInTwoStillEndsThePaste) {
  // Were the marker's first bytes taken into the paste, the skip after it
  // would run on into the keys typed next.
  const std::size_t limit = std::size_t{1} << 20;
  const std::string end = "\033[201~";
  for (std::size_t inside = 1; inside < end.size(); ++inside) {
    const std::size_t text = limit - 6 - inside;
    const std::string bytes = "\033[200~" + std::string(text, 'q') + end + "x";
    const std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    const DecodedKey paste = DecodeKey(input.data(), input.size(), false);
    ASSERT_EQ(paste.Kind, InputKind::Paste) << inside;
    EXPECT_EQ(paste.Length, limit - inside) << inside;
    EXPECT_EQ(paste.Pasted, std::string(text, 'q')) << inside;
    Runaway runaway = paste.Rest;
    const std::size_t at = paste.Length + SkipRunaway(runaway, input.data() + paste.Length, input.size() - paste.Length);
    EXPECT_EQ(runaway, Runaway::None) << inside;
    ASSERT_EQ(at, limit - inside) << inside;
    const DecodedKey marker = DecodeKey(input.data() + at, input.size() - at, false);
    EXPECT_EQ(marker.Length, end.size()) << inside;
    EXPECT_EQ(marker.Key, 0) << inside;
    EXPECT_EQ(Decode(bytes.substr(at + marker.Length)).Key, 'x') << inside;
  }
}

TEST(WholeKeysLength, StopsWhereAKeyIsStillArriving) {
  // ReadKey throws away keys typed ahead; a key cut off by the read must go
  // with the rest of its bytes, or its tail would be typed as characters.
  const struct {
    std::string Bytes;
    std::size_t Whole;
  } cases[] = {
      {"", 0},           {"ab", 2},            {"\033[A\033[", 3}, {"\033", 0},
      {"x\033[1;5", 1},  {"\xE2\x94", 0},      {"\xC3\xA9q\xE2", 3},  {"\033[99~\033O", 5},
      {"\033\033", 0},   {"\033]0;title", 0}, {"\033[A\r", 4},
      {"\033[" + std::string(100, '1') + "Ab", 104}, {"\033[" + std::string(100, '1'), 102},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes(c.Bytes.begin(), c.Bytes.end());
    EXPECT_EQ(WholeKeysLength(bytes.data(), bytes.size()), c.Whole) << Printable(c.Bytes);
  }
}

TEST(DecodeKey, BracketedPasteIsOneInputOfCp437Text) {
  const struct {
    std::string Inside;  // between ESC [ 200 ~ and ESC [ 201 ~
    std::string Text;
  } cases[] = {
      {"abc", "abc"},
      {"one\rtwo", "one\rtwo"},
      {"one\ntwo", "one\rtwo"},      // LF is a line end too
      {"one\r\ntwo", "one\rtwo"},   // and CR LF just one
      {"a\tb\x07" "c\x1b[31md\x7f", "abc[31md"},  // control bytes dropped, Esc too
      {"\xC3\xA9\xE2\x94\x80", "\x82\xC4"},  // UTF-8 to CP437: e acute, box line
      {"\xE2\x98\xBA\xE2\x99\xAA", "\x01"},   // a smiley stays, the note that is CR's code goes
      {"x\xF0\x9F\x98\x80y", "xy"},     // a character CP437 lacks
      {"\033[A", "[A"},                     // keys inside a paste are text
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string bytes = "\033[200~" + c.Inside + "\033[201~";
    const DecodedKey paste = Decode(bytes + "x");
    EXPECT_EQ(paste.Result, DecodeResult::Consumed) << Printable(bytes);
    EXPECT_EQ(paste.Kind, InputKind::Paste) << Printable(bytes);
    EXPECT_EQ(paste.Length, bytes.size()) << Printable(bytes);
    EXPECT_EQ(paste.Pasted, c.Text) << Printable(bytes);
    EXPECT_EQ(paste.Key, 0);
  }
}

TEST(DecodeKey, APasteIsHeldWholeUntilItsEnd) {
  // A paste comes in as many reads as it likes: every cut waits for more,
  // and only the lone-Esc timeout's end takes what came as the paste.
  const std::string bytes = "\033[200~" + std::string(5000, 'q') + "\r\033[201~";
  for (std::size_t length = 6; length < bytes.size(); ++length) {
    const std::string part = bytes.substr(0, length);
    EXPECT_EQ(Decode(part).Result, DecodeResult::NeedMore) << length;
    if (length % 997 != 0) continue;
    const DecodedKey cut = Decode(part, true);
    EXPECT_EQ(cut.Kind, InputKind::Paste) << length;
    EXPECT_EQ(cut.Length, length);
  }
  const std::vector<std::uint8_t> whole(bytes.begin(), bytes.end());
  EXPECT_TRUE(StartsPaste(whole.data(), whole.size()));
  EXPECT_FALSE(StartsPaste(whole.data(), 5));
  EXPECT_EQ(WholeKeysLength(whole.data(), whole.size() - 1), 0u);
  EXPECT_EQ(WholeKeysLength(whole.data(), whole.size()), whole.size());
}

}  // namespace

namespace {

// The inputs a reader decided, as a line: keys by number, mouse reports as
// M(action button row,column), pastes as P(text).
std::string Describe(const KeyReader& reader) {
  std::string out;
  for (const ReadInputItem& item : reader.Inputs) {
    const InputEvent& event = item.Event;
    if (!out.empty()) out += ' ';
    if (event.Kind == InputKind::Key) {
      out += std::to_string(event.Key);
    } else if (event.Kind == InputKind::Paste) {
      out += "P(" + Printable(event.Pasted) + ")";
    } else {
      const char* actions[] = {"press", "drag", "release", "up", "down"};
      const char* buttons[] = {"-", "L", "M", "R"};
      out += std::string("M(") + actions[static_cast<int>(event.Mouse.Action)] + " " +
             buttons[static_cast<int>(event.Mouse.Button)] + " " + std::to_string(event.Mouse.Row) + "," +
             std::to_string(event.Mouse.Column) + ")";
    }
  }
  return out;
}

void Read(KeyReader& reader, const std::string& bytes, bool keepKeys = true) {
  // A heap copy of the exact size, so that a read past the end is caught.
  const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  TakeRead(reader, copy.data(), copy.size(), keepKeys);
}

// Reads of the bytes cut at the points given, none of them a wait run out.
std::string ReadInParts(const std::string& bytes, const std::vector<std::size_t>& cuts) {
  KeyReader reader;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    Read(reader, bytes.substr(from, cut - from));
    from = cut;
  }
  Read(reader, bytes.substr(from));
  const std::string beforeTheWait = Describe(reader);
  TakePendingAsItStands(reader);
  // Whole, it needed no wait.
  return beforeTheWait == Describe(reader) ? beforeTheWait : "waited: " + Describe(reader);
}

}  // namespace

// A slow link cuts what a terminal sent in one write anywhere: every cut,
// into two reads and into three, gives the inputs of the one read. Only an
// Esc that ends a read, before one that is no rest of a sequence, is an Esc
// of its own.
TEST(KeyReader, InputsCutAtEveryPointAreTheInputsOfOneRead) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Inputs;       // in one read, and cut anywhere else
    std::string AfterTheEsc;  // cut after the first byte; empty: the same
  } cases[] = {
      {"Up", "\033[A", "-72", ""},
      {"F5", "\033[15~", "-63", ""},
      {"F1 as SS3", "\033OP", "-59", ""},
      {"Alt+Z in one write", "\033z", "-44", "27 122"},
      {"Alt+F1", "\033\033OP", "-104", "27 -59"},
      {"keys together", "QUICK", "81 85 73 67 75", ""},
      {"keys and an arrow", "ab\033[Bc", "97 98 -80 99", ""},
      {"a paste", "\033[200~hi\r\n\033[201~", "P(hi\\x13 )", ""},
      {"Esc, then a paste", "\033\033[200~hi\033[201~", "27 P(hi)", ""},
      {"Esc, then a click", "\033\033[<0;10;5M", "27 M(press L 5,10)", ""},
      {"Esc, then an X10 click", "\033\033[M *%", "27 M(press L 5,10)", ""},
      {"SGR press and release", "\033[<0;10;5M\033[<0;12;6m", "M(press L 5,10) M(release L 6,12)", ""},
      {"X10 press, drag and release", "\033[M *%\033[M@+&\033[M#,'",
       "M(press L 5,10) M(drag L 6,11) M(release L 7,12)", ""},
      {"X10 wheel", "\033[M`!!", "M(up - 1,1)", ""},
      {"X10 report of a Ctrl+J", "\033[M\n!!", "", ""},  // no button below 32: swallowed, never typed
      {"Ctrl+J and Enter", "\n\r", "10 13", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ReadInParts(c.Bytes, {}), c.Inputs);
    for (std::size_t first = 1; first < c.Bytes.size(); ++first) {
      const bool afterTheEsc = first == 1 && c.Bytes[0] == '\033' && !c.AfterTheEsc.empty();
      EXPECT_EQ(ReadInParts(c.Bytes, {first}), afterTheEsc ? c.AfterTheEsc : c.Inputs) << "cut at " << first;
      if (afterTheEsc) continue;
      for (std::size_t second = first + 1; second < c.Bytes.size(); ++second)
        EXPECT_EQ(ReadInParts(c.Bytes, {first, second}), c.Inputs) << "cut at " << first << " and " << second;
    }
  }
}

// What the reads were, with the waits that ran out between them.
TEST(KeyReader, AnEscJoinsOnlyAReadThatGoesOnWithASequence) {
  const struct {
    const char* Name;
    std::vector<std::string> Reads;  // "" stands for a wait that ran out
    std::string Inputs;
  } cases[] = {
      {"Esc, then z", {"\033", "z"}, "27 122"},
      {"Esc, then 2 (F2, Esc, 2 in the colour field)", {"\033", "2"}, "27 50"},
      {"Esc twice", {"\033", "\033"}, "27"},  // the second still waits
      {"Esc twice, then x", {"\033", "\033", "x"}, "27 27 120"},
      {"Esc twice in one read, then x", {"\033\033", "x"}, "27 27 120"},
      {"Esc, then a paste", {"\033", "\033[200~LOGO\r\033[201~"}, "27 P(LOGO\\x13 )"},
      {"Esc, then a click", {"\033", "\033[<0;3;4M"}, "27 M(press L 4,3)"},
      {"Esc, then Up", {"\033", "\033[A"}, "27 -72"},
      {"Up cut after its Esc", {"\033", "[A"}, "-72"},
      {"Up cut after ESC [", {"\033[", "A"}, "-72"},
      {"Esc, the wait out, then [A", {"\033", "", "[A"}, "27 91 65"},
      {"Alt+Up cut after ESC ESC", {"\033\033", "[A"}, ""},  // no key of ours: swallowed
      {"a report cut by more than its wait", {"\033[<0;30;7", "", "M"}, ""},
      {"and the key after it", {"\033[<0;30;7", "", "Ma"}, "97"},
      {"a cut report, then a key", {"\033[<0;30;7", "", "a"}, "97"},
      {"a report cut after ESC [ <", {"\033[<", "", "0;30;7M", "b"}, "98"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    KeyReader reader;
    for (const std::string& read : c.Reads) {
      if (read.empty()) TakePendingAsItStands(reader);
      else Read(reader, read);
    }
    EXPECT_EQ(Describe(reader), c.Inputs);
  }
}

// A report cut by more than its wait, at every point after ESC [ <, from
// which on nothing but a report can follow: none of it is typed.
TEST(KeyReader, AReportCutByTheWaitAtAnyPointIsDroppedWhole) {
  const std::string report = "\033[<0;30;7M";
  for (std::size_t cut = 3; cut < report.size(); ++cut) {
    KeyReader reader;
    Read(reader, report.substr(0, cut));
    EXPECT_EQ(WaitingFor(reader), PendingWait::MouseReport) << cut;
    TakePendingAsItStands(reader);
    Read(reader, report.substr(cut) + "k");
    EXPECT_EQ(Describe(reader), "107") << cut;
  }
  KeyReader x10;
  Read(x10, "\033[M ");
  EXPECT_EQ(WaitingFor(x10), PendingWait::MouseReport);
}

TEST(KeyReader, KeysThatWaitedWhileTheProgramWasBusyAreDroppedAndTheRestKept) {
  KeyReader reader;
  Read(reader, "abc", false);
  EXPECT_EQ(Describe(reader), "");
  // Mouse reports and pastes are never typed ahead.
  Read(reader, "x\033[<0;1;2My\033[200~z\033[201~", false);
  EXPECT_EQ(Describe(reader), "M(press L 2,1) P(z)");
  // A key that began in a read whose keys are kept stays a key, even if its
  // rest came while the program was busy.
  KeyReader cut;
  Read(cut, "a\033[");
  Read(cut, "Ab", false);
  EXPECT_EQ(Describe(cut), "97 -72");
  // And one that began while it was busy goes, whole.
  KeyReader busy;
  Read(busy, "\033[", false);
  Read(busy, "Ac");
  EXPECT_EQ(Describe(busy), "99");
}

// A program busy while the mouse moves: the drags it has not taken merge
// into the latest once the queue is full, and no press or release is lost.
TEST(KeyReader, AMouseFloodKeepsEveryPressAndReleaseAndTheLatestDrag) {
  for (const int drags : {100, 5000, 100000}) {
    SCOPED_TRACE(drags);
    std::string bytes = "\033[<0;1;1M";
    for (int i = 0; i < drags; ++i)
      bytes += "\033[<32;" + std::to_string(1 + i % 80) + ";" + std::to_string(1 + i % 24) + "M";
    bytes += "\033[<0;40;12m";
    bytes += "\033[<2;7;8M\033[<2;7;8m";  // a right click after it
    KeyReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += 4096) Read(reader, bytes.substr(at, 4096));
    ASSERT_GE(reader.Inputs.size(), 4u);
    EXPECT_LE(reader.Inputs.size(), 2 * kMostReadInputs);
    const std::string all = Describe(reader);
    EXPECT_EQ(all.substr(0, 16), "M(press L 1,1) M");
    const std::string last = "M(drag L " + std::to_string(1 + (drags - 1) % 24) + "," +
                             std::to_string(1 + (drags - 1) % 80) + ") M(release L 12,40) M(press R 8,7) M(release R 8,7)";
    EXPECT_EQ(all.substr(all.size() - last.size()), last);
  }
}
