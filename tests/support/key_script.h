// Scripts of what a user does, in a readable text form, as the fixture
// cases write them:
//   F3 F2 Down*3 Enter "Hello" y Alt+X Ctrl+Home "\xC4"*10   # a comment
//   press 5,10 drag 6,12 release 6,12 wheel-up 3,1 paste "a\nb"
//   bytes "\x1B" wait bytes "x" resize 20x40 hangup
// A key word is a named key, a single character typed as itself, or a quoted
// text typed character by character (\xNN, \n, \" and \\ inside); *N repeats
// any of them. The other words are what a terminal sends or does:
//   press/drag/release R,C  the left button at terminal row R, column C
//   right-press, middle-drag, ... the other buttons the same way
//   wheel-up/wheel-down R,C the wheel there
//   Shift+, Alt+, Ctrl+     before any of these: the report carries them
//   paste "text"            a bracketed paste of the text's bytes (UTF-8)
//   bytes "text"            bytes as a terminal sends them, decoded by the
//                           key reader; each word arrives in one read that
//                           ends a wait, and every key of it is taken
//   ahead "text"            bytes that came while the program was busy: read
//                           at its next wait, their keys dropped (mouse
//                           reports and pastes kept)
//   wait                    the lone-Esc wait runs out: bytes still open a
//                           key are decided as they stand
//   resize RxC              the terminal is now R rows by C columns
//   hangup                  the terminal goes away
//   cwd-removed             the directory the program runs in is removed
//                           under it: no file can be made there, not even
//                           by root (the files already in it stay, as
//                           they do for a program that holds them open)
#pragma once

#include <string>
#include <vector>

#include "console/program.h"

enum class ScriptStepKind { Key, Bytes, BytesAhead, Wait, Resize, Hangup, CwdRemoved };
struct ScriptStep {
  ScriptStepKind Kind = ScriptStepKind::Key;
  KeyCode Key = 0;     // Key
  std::string Bytes;   // Bytes, BytesAhead: one read's worth
  int Rows = 0;        // Resize
  int Columns = 0;
  bool operator==(const ScriptStep&) const = default;
};

// The steps of the script; false with the offending word in `error`.
bool ParseScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error);
// The same for a script of keys alone: any other word is an error.
bool ParseKeyScript(const std::string& script, std::vector<KeyCode>& keys, std::string& error);
