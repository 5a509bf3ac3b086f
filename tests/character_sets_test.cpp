// Character sets: the sets file read strictly, the user's sets found where
// XDG puts them, and the set keys in the editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

// The XDG variable pointed at a directory of the test's own for its life.
class ConfigHome {
 public:
  // The old value is copied into old_ before setenv runs, because a later setenv may change the
  // text getenv points to. had_ keeps a variable that was not set apart from one set to the empty
  // string, so the destructor can bring back either state.
  explicit ConfigHome(const std::string& path) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  ~ConfigHome() {
    if (had_) {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(ParseCharacterSets, ReadsTenCp437CharactersALineAndRefusesAnythingElse) {
  struct Case {
    const char* Name;
    std::string Text;
    bool Ok;
    std::vector<CharacterSet> Sets;
    const char* ErrorLine;  // the line the error names
  };
  // Expected sets hold CP437 bytes, not code points: U+2554 becomes 0xC9. A space counts as one of
  // the ten, so six box characters, a space and "xyz" make a full set, while the blank line
  // between makes none.
  const Case cases[] = {
      {"two sets, CRLF and a blank line between", "abcdefghij\r\n\n\u2554\u2557\u255A\u255D\u2550\u2551 xyz\n", true,
       {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}, {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, ' ', 'x', 'y', 'z'}},
       ""},
      {"the last line without a line end", "0123456789", true, {{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
       ""},
      {"an empty file: no sets of its own", "", true, {}, ""},
      {"nine characters", "abcdefghi\n", false, {}, "line 1"},
      {"eleven characters", "abcdefghij\nabcdefghijk\n", false, {}, "line 2"},
      {"a character CP437 lacks", "abcdefghi\u20AC\n", false, {}, "line 1"},
      {"bytes that are no UTF-8", "abcdefghi\xFF\n", false, {}, "line 1"},
      {"a character cut off by the line end", "abcdefghi\xE2\x95\n", false, {}, "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<CharacterSet> sets;
    Text error;
    EXPECT_EQ(ParseCharacterSets(c.Text, sets, error), c.Ok);
    EXPECT_EQ(sets, c.Sets);
    if (!c.Ok) {
      EXPECT_NE(error.find(c.ErrorLine), std::string::npos) << error;
    }
  }
}

// std::set drops duplicates, so equal sizes prove that no built-in set is listed twice.
TEST(CharacterSets, TheBuiltInSetsAreTenOrMoreOfDistinctCharacters) {
  EXPECT_GE(kBuiltInSets.size(), 10u);
  std::set<CharacterSet> distinct(kBuiltInSets.begin(), kBuiltInSets.end());
  EXPECT_EQ(distinct.size(), kBuiltInSets.size());
}

TEST(CharacterSets, ShiftFunctionKeysTypeTheCurrentSetAndAltPeriodStepsToTheNext) {
  TempDir dir;
  // The fresh directory holds no sets file, so a set of the user's own cannot come first and shift
  // the numbering that the checks on kBuiltInSets rely on.
  ConfigHome home(dir.Path());
  std::string hint;
  auto s = RunEditorScript([&] {
    // The Shift key codes run downwards, so kKeyShiftF1 - n types character n of the set, counted
    // from 0: minus 9 gives the tenth. After Alt+Period, minus 1 gives the second character of the
    // second set.
    PushKeys({kKeyShiftF1, kKeyShiftF1 - 9, kKeyAltPeriod, kKeyShiftF1 - 1});
    // The probe runs when the script reaches it, between two keys. Columns 2 to 8 hold seven
    // characters, which cuts the total of sets after its first digit.
    HeadlessPushProbe([&] { hint = ScreenRowText(25, 2, 8); });
    PushKeys({kKeyAltComma, kKeyAltComma, kKeyShiftF1, 'x'});
    // The plain 'x' ends the use of the set keys, so the usual help text is back on the status
    // line.
    HeadlessPushProbe([&] { EXPECT_EQ(ScreenRowText(25, 3, 9), "F1-Help"); });
    PushKeys({kKeyF10, 'y'});
  }, "");
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 1)), kBuiltInSets[0][0]);
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 2)), kBuiltInSets[0][9]);
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 3)), kBuiltInSets[1][1]);
  EXPECT_EQ(hint, "Set 2/1") << "the status line shows the set while its keys are used";
  // Two back from the second set is the last one: the sets wrap.
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 4)), kBuiltInSets.back()[0]);
  EXPECT_EQ(s->CurrentCharacter, 'x');
  EXPECT_EQ(HeadlessStderr(), "");
}

TEST(CharacterSets, AltGThenADigitOrAFunctionKeyTypesFromTheSet) {
  TempDir dir;
  ConfigHome home(dir.Path());
  auto s = RunEditorScript([] {
    // Digits count from 1 and '0' stands for the tenth character: '3' gives index 2, '0' index 9
    // and F2 index 1. Each choice needs its own Alt+G.
    PushKeys({kKeyAltG, '3', kKeyAltG, '0', kKeyAltG, kKeyF2, kKeyAltG, kKeyEsc});
    PushKeys({kKeyF10, 'y'});
  }, "");
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 1)), kBuiltInSets[0][2]);
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 2)), kBuiltInSets[0][9]);
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 3)), kBuiltInSets[0][1]);
  EXPECT_EQ(PageCell(*s, 1, 4), 0) << "Esc places nothing";
}

TEST(CharacterSets, AClickOnACharacterOfTheSetLineTypesIt) {
  TempDir dir;
  ConfigHome home(dir.Path());
  // " Set 1/12  " fills columns 1-11; "1█ 2▀ 3▄" from 12 on: the ▄ is in column 19.
  auto s = RunEditorScript([] {
    // Each entry takes three columns: the key label at 12 + 3i, its character at 13 + 3i, then a
    // blank. For i = 2 that puts the character in column 19 and the blank in 20. The click on the
    // blank leaves the choice open, so the click on column 40 answers the second Alt+G.
    PushKeys({kKeyAltG});
    PushClick(25, 19);
    PushKeys({kKeyAltG});
    PushClick(25, 20);  // the blank after it: passed over, as in every menu
    PushClick(25, 40);  // "0·" in columns 39 and 40: the last one
    PushKeys({kKeyF10, 'y'});
  }, "");
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 1)), kBuiltInSets[0][2]);
  EXPECT_EQ(CellCharacter(PageCell(*s, 1, 2)), kBuiltInSets[0][9]);
  EXPECT_EQ(PageCell(*s, 1, 3), 0);
}

TEST(CharacterSets, TheUsersSetsComeFirstAndAMalformedFileGivesOneLineAfterTheQuit) {
  TempDir dir;
  ConfigHome home(dir.Path());
  std::filesystem::create_directories(dir.Path() + "/zentile");
  // Two faces, a space and seven letters make ten. U+263A is 0x01 in CP437, which the first cell
  // must hold. One step of Alt+Period then leaves the only user set for the first built-in one.
  dir.Write("zentile/sets", "\u263A\u263B abcdefg\n");
  auto own = RunEditorScript([] { PushKeys({kKeyShiftF1, kKeyAltPeriod, kKeyShiftF1, kKeyF10, 'y'}); }, "");
  EXPECT_EQ(CellCharacter(PageCell(*own, 1, 1)), 0x01);
  EXPECT_EQ(CellCharacter(PageCell(*own, 1, 2)), kBuiltInSets[0][0]) << "the built-in sets follow";
  EXPECT_EQ(HeadlessStderr(), "");

  dir.Write("zentile/sets", "abcdefghij\nshort\n");
  auto refused = RunEditorScript([] { PushKeys({kKeyShiftF1, kKeyF10, 'y'}); }, "");
  EXPECT_EQ(CellCharacter(PageCell(*refused, 1, 1)), kBuiltInSets[0][0]);
  EXPECT_EQ(HeadlessStderr(), "zentile: " + dir.Path() +
                                  "/zentile/sets line 2 is not ten CP437 characters in UTF-8; the built-in "
                                  "character sets were used.\n");
}

// What is at the path but cannot be read as a file, and a file past the
// limit, each give their line and leave the built-in sets; an empty file is
// no sets and no line.
TEST(CharacterSets, AFolderOrAFileTooLongAtThePathGivesItsLineAndAnEmptyFileNone) {
  TempDir dir;
  ConfigHome home(dir.Path());
  const std::string path = dir.Path() + "/zentile/sets";
  // An empty Line means that nothing may appear on stderr. 65537 is 64 * 1024 + 1, one byte past
  // the limit. That text is also no valid set line, so the expected message shows that the length
  // is reported first.
  const struct {
    const char* Name;
    std::function<void()> Make;
    std::string Line;
  } cases[] = {
      {"a folder", [&] { std::filesystem::create_directories(path); }, " cannot be read"},
      {"65537 bytes", [&] { dir.Write("zentile/sets", std::string(65537, 'a')); }, " is longer than 64 KiB"},
      {"empty", [&] { dir.Write("zentile/sets", ""); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first case leaves a folder named "sets", which would stop the next one from writing a
    // file of that name, so each case starts from an empty zentile directory.
    std::filesystem::remove_all(dir.Path() + "/zentile");
    std::filesystem::create_directories(dir.Path() + "/zentile");
    c.Make();
    auto s = RunEditorScript([] { PushKeys({kKeyShiftF1, kKeyF10, 'y'}); }, "");
    EXPECT_EQ(CellCharacter(PageCell(*s, 1, 1)), kBuiltInSets[0][0]);
    EXPECT_EQ(HeadlessStderr(),
              c.Line.empty() ? "" : "zentile: " + path + c.Line + "; the built-in character sets were used.\n");
  }
}

}  // namespace
