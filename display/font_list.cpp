// zenview --fonts: the TheDraw fonts a file or folder holds, one line each.
#include <algorithm>

#include "console/cp437.h"
#include "display/display.h"
#include "formats/formats.h"

namespace {

// A CP437 text as UTF-8, each code its glyph, so no byte acts on a terminal.
Text Cp437AsUtf8(const Text& text) {
  Text out;
  for (const char c : text) AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(c)), out);
  return out;
}

}  // namespace

bool IsFontListCommand(const std::vector<Text>& arguments) {
  return std::find(arguments.begin(), arguments.end(), "--fonts") != arguments.end();
}

int RunFontList(const std::vector<Text>& arguments) {
  std::vector<Text> places;
  for (const Text& argument : arguments)
    if (argument != "--fonts") places.push_back(argument);
  FontLibrary library;
  if (places.empty()) {
    library = FindInstalledFonts();
  } else {
    for (const Text& place : places) AddFonts(place, library);
  }
  Text lines;
  for (const FoundFont& found : library.Fonts)
    lines += EscapeControls(found.File) + "\t" + Cp437AsUtf8(found.Font.Name) + "\t" +
             FontTypeName(found.Font.Type) + "\t" + std::to_string(FontHeight(found.Font)) + "\t" +
             FontLettersPresent(found.Font) + "\n";
  WriteStream(OutputStream::Stdout, lines);
  Text refused;
  for (const Text& line : library.Refused) refused += "zenview: " + EscapeControls(line) + "\n";
  WriteStream(OutputStream::Stderr, refused);
  if (library.Fonts.empty()) {
    WriteStream(OutputStream::Stderr, "ERROR! No font found.\n");
    return 1;
  }
  return 0;
}
