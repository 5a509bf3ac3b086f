/*
 * Turns a script's text into a flat list of steps, reading word by word from one string stream.
 * ParseScript looks at the next character after blanks: a '#' drops the rest of the line, a quote
 * starts typed text, and a bare word is tried as a command, then as a mouse word, and last as a
 * key with an optional count. The first malformed word ends the parse with false, and steps
 * appended before it stay in the caller's vector. ParseKeyScript runs the same parser and then
 * turns away any step that is not a key.
 */
#include "support/key_script.h"

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <sstream>

#include "console/key_decoder.h"

namespace {

struct NamedKey {
  const char* Name;
  KeyCode Key;
};

// Names match exactly, case included. The Shift+F codes run downwards from kKeyShiftF1, so
// Shift+F4 is kKeyShiftF1 - 3. Alt with a comma or period is listed here because the letter rule
// in NamedKeyCode does not reach it.
constexpr NamedKey kNamedKeys[] = {
    {"F1", kKeyF1},         {"F2", kKeyF2},           {"F3", kKeyF3},         {"F4", kKeyF4},
    {"F5", kKeyF5},         {"F6", kKeyF6},           {"F7", kKeyF7},         {"F8", kKeyF8},
    {"F9", kKeyF9},         {"F10", kKeyF10},         {"Up", kKeyUp},         {"Down", kKeyDown},
    {"Left", kKeyLeft},     {"Right", kKeyRight},     {"Home", kKeyHome},     {"End", kKeyEnd},
    {"PgUp", kKeyPgUp},     {"PgDn", kKeyPgDn},       {"Insert", kKeyInsert}, {"Delete", kKeyDelete},
    {"Enter", kKeyEnter},   {"Esc", kKeyEsc},         {"Backspace", kKeyBackspace},
    {"Tab", kKeyTab},       {"Space", ' '},           {"Ctrl+Home", kKeyCtrlHome},
    {"Ctrl+End", kKeyCtrlEnd}, {"Alt+F1", kKeyAltF1}, {"Alt+Backspace", kKeyAltBackspace},
    {"Alt+PgUp", kKeyAltPgUp}, {"Alt+PgDn", kKeyAltPgDn},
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
    // Upper-casing first makes Alt+x and Alt+X the same key.
    key = AltLetterKey(static_cast<char>(std::toupper(static_cast<unsigned char>(word[4]))));
    return true;
  }
  if (word.size() == 1) {
    // Going through unsigned char keeps a byte such as 0xC4 at 196; a signed char would turn it
    // negative, where the Alt+letter codes lie.
    key = static_cast<KeyCode>(static_cast<unsigned char>(word[0]));
    return true;
  }
  return false;
}

// The characters of a quoted text, from just after the opening quote; false
// when it does not end.
bool ReadQuoted(std::istream& in, std::string& text) {
  // Characters are appended to the text as they come, so running out of input leaves the part read
  // so far behind with the false result.
  for (char c; in.get(c);) {
    if (c == '"') return true;
    if (c != '\\') {
      text += c;
      continue;
    }
    if (!in.get(c)) return false;
    if (c == 'n') {
      text += '\n';
    } else if (c == 'x') {
      // The third, zero byte ends the string for strtol. Just two digits are taken, so \xC4A is
      // the byte 0xC4 followed by the letter A.
      char digits[3] = {};
      if (!in.get(digits[0]) || !in.get(digits[1])) return false;
      text += static_cast<char>(std::strtol(digits, nullptr, 16));
    } else {
      text += c;
    }
  }
  return false;
}

ScriptStep MakeStep(ScriptStepKind kind, KeyCode key = 0) {
  ScriptStep step;
  step.Kind = kind;
  step.Key = key;
  return step;
}

// "R,C" as a terminal cell, both from 1.
bool ReadCell(std::istream& in, int& row, int& column) {
  std::string word;
  if (!(in >> word)) return false;
  char comma = 0;
  std::istringstream cell(word);
  // The peek refuses leftovers such as "5,10x". The cell was read as one word, so "5, 10" fails
  // too: its word is just "5,".
  return cell >> row >> comma >> column && comma == ',' && row >= 1 && column >= 1 && cell.peek() == EOF;
}

// An SGR mouse report, as xterm sends it: the button code, then column and
// row, M for a press or motion and m for a release.
std::string MouseBytes(int code, int row, int column, bool release) {
  return "\x1B[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) +
         (release ? "m" : "M");
}

struct MouseWord {
  const char* Name;
  int Code;
  bool Release;
};

// A drag is its button's code plus 32. A release repeats the button's code, so the Release flag
// alone tells it from the press.
constexpr MouseWord kMouseWords[] = {
    {"press", 0, false},         {"drag", 32, false},          {"release", 0, true},
    {"middle-press", 1, false},  {"middle-drag", 33, false},   {"middle-release", 1, true},
    {"right-press", 2, false},   {"right-drag", 34, false},    {"right-release", 2, true},
    {"wheel-up", 64, false},     {"wheel-down", 65, false},
};

// The modifiers a report may carry, as their bits in the button code.
struct MouseModifier {
  const char* Prefix;
  int Bit;
};

constexpr MouseModifier kMouseModifiers[] = {{"Shift+", 4}, {"Alt+", 8}, {"Ctrl+", 16}};

// Takes the modifier prefixes off a mouse word; the bits they set.
int TakeModifiers(std::string& word) {
  // Passes repeat until one finds nothing, so prefixes may come in any order: Ctrl+Shift+press
  // loses Ctrl+ in the first pass and Shift+ in the second, giving 16 | 4 = 20.
  int bits = 0;
  for (bool found = true; found;) {
    found = false;
    for (const MouseModifier& m : kMouseModifiers) {
      const std::string prefix = m.Prefix;
      if (word.size() > prefix.size() && word.compare(0, prefix.size(), prefix) == 0) {
        bits |= m.Bit;
        word.erase(0, prefix.size());
        found = true;
      }
    }
  }
  return bits;
}

// The repeat count after a word or quoted text, if any.
bool ReadTimes(std::string& word, int& times, std::string& error) {
  times = 1;
  // "*" alone is the character; "Down*3" is Down three times.
  const std::size_t star = word.rfind('*');
  // The last star counts, so "**3" is the star character three times. A star at either end of the
  // word is left in it for the key lookup.
  if (star == std::string::npos || star == 0 || star + 1 >= word.size()) return true;
  char* end = nullptr;
  times = static_cast<int>(std::strtol(word.c_str() + star + 1, &end, 10));
  if (*end != '\0' || times < 1) {
    error = word;
    return false;
  }
  // The count is cut off only once it has proved valid, so an error such as "Down*0" still shows
  // the whole word.
  word.resize(star);
  return true;
}

}  // namespace

bool ParseScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error) {
  std::istringstream in(script);
  const auto quoted = [&](std::string& text) {
    in >> std::ws;
    if (in.get() != '"' || !ReadQuoted(in, text)) {
      error = "a quoted text does not end";
      return false;
    }
    return true;
  };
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
      std::string text;
      if (!quoted(text)) return false;
      int times = 1;
      // The star must touch the closing quote, since no blanks are skipped before this peek.
      if (in.peek() == '*') {
        in.get();
        if (!(in >> times) || times < 1) {
          error = "a repeat count after a quoted text";
          return false;
        }
      }
      // The text repeats as a whole: "ab"*2 types a, b, a, b.
      for (int i = 0; i < times; ++i)
        for (unsigned char c : text) steps.push_back(MakeStep(ScriptStepKind::Key, static_cast<KeyCode>(c)));
      continue;
    }
    std::string word;
    in >> word;
    if (word == "paste" || word == "bytes" || word == "ahead") {
      std::string text;
      if (!quoted(text)) return false;
      ScriptStep step = MakeStep(word == "ahead" ? ScriptStepKind::BytesAhead : ScriptStepKind::Bytes);
      step.Bytes = word == "paste" ? "\x1B[200~" + text + "\x1B[201~" : text;
      steps.push_back(step);
      continue;
    }
    if (word == "wait" || word == "hangup" || word == "cwd-removed") {
      steps.push_back(MakeStep(word == "wait"     ? ScriptStepKind::Wait
                               : word == "hangup" ? ScriptStepKind::Hangup
                                                  : ScriptStepKind::CwdRemoved));
      continue;
    }
    if (word == "resize") {
      std::string size;
      ScriptStep step = MakeStep(ScriptStepKind::Resize);
      char by = 0;
      // The trailing %c is there to fail: "20x40" converts two fields, while "20x40x" converts
      // three and is refused.
      if (!(in >> size) || std::sscanf(size.c_str(), "%dx%d%c", &step.Rows, &step.Columns, &by) != 2 ||
          step.Rows < 1 || step.Columns < 1) {
        error = "resize wants rows x columns: " + size;
        return false;
      }
      steps.push_back(step);
      continue;
    }
    bool mouse = false;
    std::string bare = word;
    // The prefixes come off a copy, because Shift+F1 or Ctrl+Home must reach the key lookup with
    // its prefix in place.
    const int modifiers = TakeModifiers(bare);
    for (const MouseWord& m : kMouseWords) {
      if (bare != m.Name) continue;
      int row = 0, column = 0;
      if (!ReadCell(in, row, column)) {
        error = word + " wants a row,column";
        return false;
      }
      ScriptStep step = MakeStep(ScriptStepKind::Bytes);
      // The modifier bits 4, 8 and 16 overlap none of the codes in the table, so OR joins them:
      // Ctrl+drag is 32 | 16 = 48.
      step.Bytes = MouseBytes(m.Code | modifiers, row, column, m.Release);
      steps.push_back(step);
      mouse = true;
    }
    if (mouse) continue;
    int times = 1;
    if (!ReadTimes(word, times, error)) return false;
    KeyCode key = 0;
    if (!NamedKeyCode(word, key)) {
      error = word;
      return false;
    }
    steps.insert(steps.end(), times, MakeStep(ScriptStepKind::Key, key));
  }
}

bool ParseKeyScript(const std::string& script, std::vector<KeyCode>& keys, std::string& error) {
  std::vector<ScriptStep> steps;
  if (!ParseScript(script, steps, error)) return false;
  for (const ScriptStep& step : steps) {
    if (step.Kind != ScriptStepKind::Key) {
      error = "a key script holds keys only";
      return false;
    }
    // Keys are handed over as they are met, so those before a refused step remain in the caller's
    // vector.
    keys.push_back(step.Key);
  }
  return true;
}
