// The key scripts of the fixture cases, read as their writers mean them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "support/key_script.h"

namespace {

TEST(KeyScript, ReadsNamesCharactersTextsAndRepeats) {
  const struct {
    const char* Script;
    std::vector<KeyCode> Keys;
  } cases[] = {
      {"F3 F2 Down Down Enter", {kKeyF3, kKeyF2, kKeyDown, kKeyDown, kKeyEnter}},
      {"Down*3 y", {kKeyDown, kKeyDown, kKeyDown, 'y'}},
      {"\"Ab \\\"\" Space", {'A', 'b', ' ', '"', ' '}},
      {"\"\\xC4\"*2 *", {0xC4, 0xC4, '*'}},
      {"Alt+x Alt+F1 Ctrl+Home  # the rest is a comment F1\nEsc", {AltLetterKey('X'), kKeyAltF1, kKeyCtrlHome, kKeyEsc}},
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
  for (const char* script : {"F11", "Down*0", "Down*x", "\"open", "Ctrl+Q"}) {
    std::vector<KeyCode> keys;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(script, keys, error)) << script;
    EXPECT_FALSE(error.empty()) << script;
  }
}

}  // namespace
