// The key scripts of the fixture cases, read as their writers mean them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "support/key_script.h"

namespace {

// Checks the two script parsers against tables: ParseKeyScript must turn text into key codes, and
// ParseScript into steps that also cover mouse, paste, resize and hangup. The accepting tables
// compare whole results in order, and the refusing ones require false plus a message. Small
// builders make the expected steps, so a table row reads much like its script.
TEST(KeyScript, ReadsNamesCharactersTextsAndRepeats) {
  // A count binds only when joined to its word: "Down*3" gives three keys, while a lone * is that
  // character. Quoted text gives one key per byte after its escapes, and Alt+x yields the code of
  // the capital letter.
  const struct {
    const char* Script;
    std::vector<KeyCode> Keys;
  } cases[] = {
      {"F3 F2 Down Down Enter", {kKeyF3, kKeyF2, kKeyDown, kKeyDown, kKeyEnter}},
      {"Down*3 y", {kKeyDown, kKeyDown, kKeyDown, 'y'}},
      {"\"Ab \\\"\" Space", {'A', 'b', ' ', '"', ' '}},
      {"\"\\xC4\"*2 *", {0xC4, 0xC4, '*'}},
      {"Alt+x Alt+F1 Ctrl+Home  # the rest is a comment F1\nEsc", {AltLetterKey('X'), kKeyAltF1, kKeyCtrlHome, kKeyEsc}},
      {"Alt+Backspace Alt+B", {kKeyAltBackspace, AltLetterKey('B')}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<KeyCode> keys;
    std::string error;
    EXPECT_TRUE(ParseKeyScript(c.Script, keys, error)) << c.Script << ": " << error;
    EXPECT_EQ(keys, c.Keys) << c.Script;
  }
}

TEST(KeyScript, NamesTheWordItCannotRead) {
  // A zero count is refused, not read as no keys.
  for (const char* script : {"F11", "Down*0", "Down*x", "\"open", "Ctrl+Q"}) {
    std::vector<KeyCode> keys;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(script, keys, error)) << script;
    // Only the presence of a message is checked, so its wording may change.
    EXPECT_FALSE(error.empty()) << script;
  }
}

ScriptStep Bytes(const std::string& bytes) {
  ScriptStep step;
  step.Kind = ScriptStepKind::Bytes;
  step.Bytes = bytes;
  return step;
}

// Differs from a Bytes step in kind alone.
ScriptStep Ahead(const std::string& bytes) {
  ScriptStep step = Bytes(bytes);
  step.Kind = ScriptStepKind::BytesAhead;
  return step;
}

// Kinds that carry no key leave it at 0.
ScriptStep Step(ScriptStepKind kind, KeyCode key = 0) {
  ScriptStep step;
  step.Kind = kind;
  step.Key = key;
  return step;
}

ScriptStep Resize(int rows, int columns) {
  ScriptStep step = Step(ScriptStepKind::Resize);
  step.Rows = rows;
  step.Columns = columns;
  return step;
}

// The words for what a terminal sends are the bytes xterm sends for them.
TEST(Script, ReadsTerminalWordsAsTheBytesATerminalSends) {
  // Scripts give row before column, but the sequence has column first: "press 5,10" becomes
  // 0;10;5. The first number adds up button and modifiers, so Ctrl+Alt+drag is 16 + 8 + 32 = 56. A
  // release ends in m instead of M.
  const struct {
    const char* Script;
    std::vector<ScriptStep> Steps;
  } cases[] = {
      {"press 5,10 drag 6,12 release 6,12",
       {Bytes("\x1B[<0;10;5M"), Bytes("\x1B[<32;12;6M"), Bytes("\x1B[<0;12;6m")}},
      {"wheel-up 1,2 wheel-down 3,4", {Bytes("\x1B[<64;2;1M"), Bytes("\x1B[<65;4;3M")}},
      {"right-press 2,3 middle-release 2,3", {Bytes("\x1B[<2;3;2M"), Bytes("\x1B[<1;3;2m")}},
      {"Shift+press 1,1 Ctrl+Alt+drag 1,2", {Bytes("\x1B[<4;1;1M"), Bytes("\x1B[<56;2;1M")}},
      {"paste \"a\\nb\"", {Bytes("\x1B[200~a\nb\x1B[201~")}},
      {"bytes \"\\x1B\" wait bytes \"x\"", {Bytes("\x1B"), Step(ScriptStepKind::Wait), Bytes("x")}},
      {"ahead \"ab\" bytes \"c\"", {Ahead("ab"), Bytes("c")}},
      {"resize 20x40 F1 hangup", {Resize(20, 40), Step(ScriptStepKind::Key, kKeyF1), Step(ScriptStepKind::Hangup)}},
      {"cwd-removed hangup", {Step(ScriptStepKind::CwdRemoved), Step(ScriptStepKind::Hangup)}},
  };
  for (const auto& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseScript(c.Script, steps, error)) << c.Script << ": " << error;
    EXPECT_TRUE(steps == c.Steps) << c.Script;
  }
}

TEST(Script, NamesTheWordItCannotRead) {
  // Positions and sizes start at 1, so "0,3" and "0x40" fail.
  for (const char* script : {"press", "press 5", "press 0,3", "press 5,x", "paste", "paste \"open", "bytes x", "ahead",
                             "resize 20", "resize 0x40", "resize 20x40x", "wheel 1,1", "Shift+wheel", "Shift+Tab 1,1"}) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(script, steps, error)) << script;
    EXPECT_FALSE(error.empty()) << script;
  }
  // A key script holds keys alone.
  std::vector<KeyCode> keys;
  std::string error;
  // ParseScript takes both words; here the mouse word must fail the script despite the key before
  // it.
  EXPECT_FALSE(ParseKeyScript("F1 press 1,1", keys, error));
}

}  // namespace
