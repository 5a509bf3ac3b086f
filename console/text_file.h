// What a text file to import holds: UTF-8 or CP437, where its text ends and
// how wide its lines are. The imports read it; the programs need not.
#pragma once

#include <cstdint>

#include "model/model.h"

struct TextFileForm {
  bool Utf8 = false;          // read as UTF-8; otherwise byte for byte as CP437
  std::int64_t TextBytes = 0; // the text: the file up to its SAUCE record, comments and their Ctrl-Z
  int LineWidth = kColumns;   // the record's character width; 80 without one
  bool Sauce = false;         // the file ends in a SAUCE record
};
// Reads the file, of the size given, once from start to end. UTF-8 only when
// it has no SAUCE record and all its text is valid UTF-8 and holds a
// character of more than one byte.
// endsAtCtrlZ: the text ends at its first Ctrl-Z, as ANSI text does, and
// nothing after it counts. A file that cannot be read is CP437.
TextFileForm ExamineTextFile(const Text& name, std::int64_t size, bool endsAtCtrlZ);
