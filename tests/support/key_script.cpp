#include "support/key_script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

struct NamedKey {
  const char* Name;
  KeyCode Key;
};

constexpr NamedKey kNamedKeys[] = {
    {"F1", kKeyF1},         {"F2", kKeyF2},           {"F3", kKeyF3},         {"F4", kKeyF4},
    {"F5", kKeyF5},         {"F6", kKeyF6},           {"F7", kKeyF7},         {"F8", kKeyF8},
    {"F9", kKeyF9},         {"F10", kKeyF10},         {"Up", kKeyUp},         {"Down", kKeyDown},
    {"Left", kKeyLeft},     {"Right", kKeyRight},     {"Home", kKeyHome},     {"End", kKeyEnd},
    {"PgUp", kKeyPgUp},     {"PgDn", kKeyPgDn},       {"Insert", kKeyInsert}, {"Delete", kKeyDelete},
    {"Enter", kKeyEnter},   {"Esc", kKeyEsc},         {"Backspace", kKeyBackspace},
    {"Tab", kKeyTab},       {"Space", ' '},           {"Ctrl+Home", kKeyCtrlHome},
    {"Ctrl+End", kKeyCtrlEnd}, {"Alt+F1", kKeyAltF1},
    {"Shift+F1", kKeyShiftF1},     {"Shift+F2", kKeyShiftF1 - 1}, {"Shift+F3", kKeyShiftF1 - 2},
    {"Shift+F4", kKeyShiftF1 - 3}, {"Shift+F5", kKeyShiftF1 - 4}, {"Shift+F6", kKeyShiftF1 - 5},
    {"Shift+F7", kKeyShiftF1 - 6}, {"Shift+F8", kKeyShiftF1 - 7}, {"Shift+F9", kKeyShiftF1 - 8},
    {"Shift+F10", kKeyShiftF1 - 9}, {"Alt+,", kKeyAltComma},      {"Alt+.", kKeyAltPeriod},
};

bool NamedKeyCode(const std::string& word, KeyCode& key) {
  for (const NamedKey& named : kNamedKeys) {
    if (word == named.Name) {
      key = named.Key;
      return true;
    }
  }
  // Alt+letter: minus the letter key's scan code.
  if (word.size() == 5 && word.compare(0, 4, "Alt+") == 0 && std::isalpha(static_cast<unsigned char>(word[4]))) {
    key = AltLetterKey(static_cast<char>(std::toupper(static_cast<unsigned char>(word[4]))));
    return true;
  }
  if (word.size() == 1) {
    key = static_cast<KeyCode>(static_cast<unsigned char>(word[0]));
    return true;
  }
  return false;
}

// The characters of a quoted text, from just after the opening quote; false
// when it does not end.
bool ReadQuoted(std::istream& in, std::string& text) {
  for (char c; in.get(c);) {
    if (c == '"') return true;
    if (c != '\\') {
      text += c;
      continue;
    }
    if (!in.get(c)) return false;
    if (c == 'x') {
      char digits[3] = {};
      if (!in.get(digits[0]) || !in.get(digits[1])) return false;
      text += static_cast<char>(std::strtol(digits, nullptr, 16));
    } else {
      text += c;
    }
  }
  return false;
}

}  // namespace

bool ParseKeyScript(const std::string& script, std::vector<KeyCode>& keys, std::string& error) {
  std::istringstream in(script);
  for (;;) {
    in >> std::ws;
    const int next = in.peek();
    if (next == EOF) return true;
    if (next == '#') {
      std::string comment;
      std::getline(in, comment);
      continue;
    }
    if (next == '"') {
      in.get();
      std::string text;
      if (!ReadQuoted(in, text)) {
        error = "a quoted text does not end";
        return false;
      }
      int times = 1;
      if (in.peek() == '*') {
        in.get();
        if (!(in >> times) || times < 1) {
          error = "a repeat count after a quoted text";
          return false;
        }
      }
      for (int i = 0; i < times; ++i)
        for (unsigned char c : text) keys.push_back(static_cast<KeyCode>(c));
      continue;
    }
    std::string word;
    in >> word;
    int times = 1;
    // "*" alone is the character; "Down*3" is Down three times.
    if (const std::size_t star = word.rfind('*'); star != std::string::npos && star > 0 && star + 1 < word.size()) {
      char* end = nullptr;
      times = static_cast<int>(std::strtol(word.c_str() + star + 1, &end, 10));
      if (*end != '\0' || times < 1) {
        error = word;
        return false;
      }
      word.resize(star);
    }
    KeyCode key = 0;
    if (!NamedKeyCode(word, key)) {
      error = word;
      return false;
    }
    keys.insert(keys.end(), times, key);
  }
}
