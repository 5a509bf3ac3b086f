// Character sets: ten characters at a time on Shift+F1 ... Shift+F10, the
// built-in ones and the user's own from a file.
#include <cstdlib>
#include <iterator>

#include "console/cp437.h"
#include "files/files.h"
#include "editor/editor.h"

// CP437 codes; the glyphs are their Unicode look-alikes.
const std::array<CharacterSet, 12> kBuiltInSets{{
    {0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0xFE, 0xFA},  // █▀▄▌▐░▒▓■· blocks and shades
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4, 0xC2, 0xC1},  // ┌┐└┘─│├┤┬┴ single lines
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9, 0xCB, 0xCA},  // ╔╗╚╝═║╠╣╦╩ double lines
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6, 0xD2, 0xD0},  // ╓╖╙╜─║╟╢╥╨ double vertical
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xB5, 0xD1, 0xCF},  // ╒╕╘╛═│╞╡╤╧ double horizontal
    {0xC5, 0xCE, 0xD7, 0xD8, 0xC4, 0xCD, 0xB3, 0xBA, 0xF9, 0xFA},  // ┼╬╫╪─═│║∙· crossings
    {0x18, 0x19, 0x1A, 0x1B, 0x12, 0x1D, 0x1E, 0x1F, 0x10, 0x11},  // ↑↓→←↕↔▲▼►◄ arrows
    {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A},  // ☺☻♥♦♣♠•◘○◙ faces and cards
    {0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x17, 0x13, 0x14, 0x15, 0x7F},  // ♂♀♪♫☼↨‼¶§⌂ symbols
    {0xF1, 0xF2, 0xF3, 0xF6, 0xF7, 0xF8, 0xF9, 0xFB, 0xFC, 0xFD},  // ±≥≤÷≈°∙√ⁿ² mathematics
    {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9},  // αßΓπΣσµτΦΘ Greek
    {0x20, 0xB0, 0xB1, 0xB2, 0xDB, 0xB2, 0xB1, 0xB0, 0xDC, 0xDF},  //  ░▒▓█▓▒░▄▀ shading ramp
}};

namespace {

// A sets file is a few lines; anything far larger is not one.
constexpr std::size_t kMostSetsFileBytes = 64 * 1024;

const std::vector<CharacterSet>& Sets(EditorState& s) {
  if (s.CharacterSets.empty()) s.CharacterSets.assign(kBuiltInSets.begin(), kBuiltInSets.end());
  if (s.CurrentSet < 0 || s.CurrentSet >= static_cast<int>(s.CharacterSets.size())) s.CurrentSet = 0;
  return s.CharacterSets;
}

constexpr EditorCommand kPlaceCommands[10] = {
    PlaceSetCharacter<1>, PlaceSetCharacter<2>, PlaceSetCharacter<3>, PlaceSetCharacter<4>, PlaceSetCharacter<5>,
    PlaceSetCharacter<6>, PlaceSetCharacter<7>, PlaceSetCharacter<8>, PlaceSetCharacter<9>, PlaceSetCharacter<10>,
};

// The set line as a bottom-line menu: " Set 2/12  1\xDA 2\xBF ... 0\xC1  Shift+F1-F10,
// Alt+G  Alt+, Alt+." in 77 characters, as the draw styles' texts, so the
// position field keeps columns 76-80. Each "1\xDA" is a label a click takes;
// the digits and F1-F10 are its keys. Made for the set in use, in place,
// as the menu points into it.
struct SetMenu {
  Text Lead;
  std::array<std::array<char, 2>, 10> Labels{};
  std::array<MenuItem, 20> Items{};
  Text Trail;
  ::Menu Menu;
};

void MakeSetMenu(EditorState& s, SetMenu& m) {
  const std::vector<CharacterSet>& sets = Sets(s);
  const CharacterSet& set = sets[s.CurrentSet];
  m.Lead = " Set " + IntToText(s.CurrentSet + 1) + "/" + IntToText(static_cast<long>(sets.size())) + "  ";
  for (int i = 0; i < 10; ++i) {
    const char digit = static_cast<char>('0' + (i + 1) % 10);
    m.Labels[i] = {digit, static_cast<char>(set[i])};
    m.Items[i] = {std::string_view(m.Labels[i].data(), 2), digit, kPlaceCommands[i]};
    m.Items[10 + i] = {"", static_cast<KeyCode>(kKeyF1 - i), kPlaceCommands[i]};
  }
  m.Trail = "  Shift+F1-F10, Alt+G  Alt+, Alt+.";
  m.Menu = {m.Lead, m.Items, " ", ""};
  const std::size_t shown = MenuPrompt(m.Menu).size();
  if (shown < 77) m.Trail.resize(m.Trail.size() + 77 - shown, ' ');
  m.Menu.Trail = m.Trail;
}

Text SetHint(EditorState& s) {
  SetMenu m;
  MakeSetMenu(s, m);
  return MenuPrompt(m.Menu);
}

void ShowSet(EditorState& s) {
  if (s.HintBeforeSet.empty()) s.HintBeforeSet = s.HintLine.empty() ? kPenUpHint : s.HintLine;
  s.HintLine = SetHint(s);
}

bool IsSetKey(KeyCode key) {
  return (key <= kKeyShiftF1 && key > kKeyShiftF1 - 10) || key == kKeyAltComma || key == kKeyAltPeriod ||
         key == kKeyAltG;
}

// Through the files layer, which the rest of the editor reads with: the
// C++ streams would bring their locale machinery into the program's start.
Text ReadSetsFile(const Text& path, bool& found, Text& error) {
  found = PathExists(path);
  if (!found) return {};
  FileHandle handle = kNoFile;
  OpenFileToRead(path, handle);
  if (FileError()) {
    error = "cannot be read";
    return {};
  }
  const std::int64_t length = FileLength(handle);
  Text text;
  if (length < 0) {
    error = "cannot be read";
  } else if (static_cast<std::uint64_t>(length) > kMostSetsFileBytes) {
    error = "is longer than 64 KiB";
  } else if (length > 0) {
    text.resize(static_cast<std::size_t>(length));
    ReadString(handle, text);
    if (FileError()) error = "cannot be read";
  }
  CloseFile(handle);
  return text;
}

}  // namespace

bool ParseCharacterSets(std::string_view text, std::vector<CharacterSet>& sets, Text& error) {
  sets.clear();
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    CharacterSet set{};
    int count = 0;
    Utf8Reader reader;
    bool bad = false;
    for (std::size_t at = 0; at < line.size() && !bad; ++at) {
      char32_t character = 0;
      switch (Utf8Feed(reader, static_cast<std::uint8_t>(line[at]), character)) {
        case Utf8Step::Pending: break;
        case Utf8Step::Invalid: bad = true; break;
        case Utf8Step::Character: {
          const int code = UnicodeToCp437(character);
          if (code < 0 || count == 10) {
            bad = true;
            break;
          }
          set[count++] = static_cast<std::uint8_t>(code);
          break;
        }
      }
    }
    if (bad || reader.Needed != 0 || count != 10) {
      error = "line " + IntToText(lineNumber) + " is not ten CP437 characters in UTF-8";
      sets.clear();
      return false;
    }
    sets.push_back(set);
  }
  return true;
}

Text CharacterSetsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] != '\0') return Text(config) + "/zentile/sets";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return Text(home) + "/.config/zentile/sets";
  return {};
}

void LoadCharacterSets(EditorState& s) {
  s.CharacterSets.assign(kBuiltInSets.begin(), kBuiltInSets.end());
  s.CurrentSet = 0;
  const Text path = CharacterSetsPath();
  if (path.empty()) return;
  bool found = false;
  Text error;
  const Text text = ReadSetsFile(path, found, error);
  if (!found) return;
  std::vector<CharacterSet> own;
  if (error.empty() && ParseCharacterSets(text, own, error)) {
    s.CharacterSets.insert(s.CharacterSets.begin(), own.begin(), own.end());
    return;
  }
  s.SetsError = "zentile: " + EscapeControls(path) + " " + error + "; the built-in character sets were used.\n";
}

void PlaceFromSet(EditorState& s, int n) {
  if (n < 1 || n > 10) return;
  const CharacterSet& set = Sets(s)[s.CurrentSet];
  ShowSet(s);
  // As typing places one: it becomes the current character, and the cursor
  // moves on.
  s.CurrentCharacter = set[n - 1];
  PlaceCharacter(s, set[n - 1]);
  StepCursor(s, Direction::Right);
}

void NextCharacterSet(EditorState& s) {
  const int count = static_cast<int>(Sets(s).size());
  s.CurrentSet = (s.CurrentSet + 1) % count;
  ShowSet(s);
}

void PreviousCharacterSet(EditorState& s) {
  const int count = static_cast<int>(Sets(s).size());
  s.CurrentSet = (s.CurrentSet + count - 1) % count;
  ShowSet(s);
}

void CharacterSetKeys(EditorState& s) {
  ShowSet(s);
  const bool covered = !s.StatusShown;
  if (covered) SaveBottomRow(s);
  SetMenu m;
  MakeSetMenu(s, m);
  const Text prompt = MenuPrompt(m.Menu);
  BlankBottomLine(s);
  PrintAt(prompt, StatusRow(s.Geometry), 1, kAttrPrompt);
  FocusOnBottomLine(s, prompt);
  // The digits as on the set line, the function keys themselves, or a click
  // on a character of the line; any other key places nothing. The row goes
  // back before the character is placed, which may land on it.
  const MenuItem* item = MenuItemOfKey(m.Menu, ReadMenuKey(s, m.Menu));
  if (covered) RestoreBottomRow(s);
  if (item != nullptr && item->Run != nullptr) item->Run(s);
}

void EndSetHint(EditorState& s, KeyCode key) {
  if (s.HintBeforeSet.empty() || IsSetKey(key)) return;
  s.HintLine = s.HintBeforeSet;
  s.HintBeforeSet.clear();
}
