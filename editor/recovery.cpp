// When the terminal goes away the page must not go with it: a changed page
// is written as a block file, beside the one being edited if it can be, and
// else in the first of a row of places that takes it. Nothing is ever
// written over a name that is taken.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "editor/editor.h"

namespace {

constexpr int kMaxRecoveryNumber = 999;  // PIC.BIN.SAV, PIC.BIN.1.SAV ... PIC.BIN.999.SAV; pic.bin.sav ...

// One place the page may go: names base.SAV, base.1.SAV ... in a directory.
struct RecoveryPlace {
  Text Base;           // as the line shows it
  bool DosName;        // looked up as the editor's own names are (case, backslashes)
};

Text RecoveryHandler(void* context) { return SaveRecoveryFile(*static_cast<EditorState*>(context)); }

bool PageChanged(const EditorState& s) {
  if (IsCanvas(s.Geometry)) return s.Page != s.StartPage;
  for (int row = 1; row <= s.Geometry.LineCount; ++row) {
    const int first = PageIndex(s.Geometry, row, 1);
    if (!std::equal(s.Page.begin() + first, s.Page.begin() + first + s.Geometry.Width, s.StartPage.begin() + first))
      return true;
  }
  return false;
}

Text NumberedName(const Text& base, int number) {
  const char* suffix = TypedInLowerCase(base) ? ".sav" : ".SAV";
  return number == 0 ? base + suffix : base + "." + IntToText(number) + suffix;
}

Text DirectoryVariable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? Text() : Text(value);
}

// Beside the file; the current directory; the home directory; the
// temporary one. A place whose names the file services could not take (too
// long, wildcards) is passed over.
std::vector<RecoveryPlace> RecoveryPlaces(const EditorState& s) {
  std::vector<RecoveryPlace> places;
  const bool besideFits = !s.FileName.empty() && s.FileName.find_first_of("*?") == Text::npos &&
                          NumberedName(s.FileName, kMaxRecoveryNumber).size() <= kMaxFileName;
  if (besideFits) places.push_back({s.FileName, true});
  places.push_back({"ZENTILE", true});
  if (const Text home = DirectoryVariable("HOME"); !home.empty()) places.push_back({home + "/ZENTILE", false});
  Text temporary = DirectoryVariable("TMPDIR");
  if (temporary.empty()) temporary = "/tmp";
  places.push_back({temporary + "/ZENTILE", false});
  return places;
}

}  // namespace

void InstallRecovery(EditorState& s) { SetHangupHandler(RecoveryHandler, &s); }

Text SaveRecoveryFile(EditorState& s) {
  const PageGeometry& g = s.Geometry;
  if (!InStorage(g, PageRows(g), g.Width) || !PageChanged(s)) return {};
  std::vector<std::uint8_t> bytes;
  std::vector<RecoveryPlace> places;
  try {
    if (IsCanvas(g)) {
      // A canvas no block holds goes whole into an XBin, which zentile
      // opens again by its first bytes whatever the name.
      const std::string xbin = WriteXbin(PagePicture(s, true), true);
      bytes.assign(xbin.begin(), xbin.end());
    } else {
      // The whole page, status line row included: the page itself is never covered.
      ScreenBlock block;
      SizeBlock(block, g.Width, g.LineCount);
      for (int row = 1; row <= g.LineCount; ++row) {
        const int first = PageIndex(g, row, 1);
        std::copy_n(s.Page.begin() + first, g.Width, block.Words.begin() + 1 + (row - 1) * g.Width);
      }
      bytes = BlockFileBytes(block, g.Width, g.LineCount);
    }
    places = RecoveryPlaces(s);
  } catch (const std::bad_alloc&) {
    return "zentile: the page could not be saved: out of memory";
  }
  for (const RecoveryPlace& place : places) {
    for (int number = 0; number <= kMaxRecoveryNumber; ++number) {
      const Text name = NumberedName(place.Base, number);
      const Text path = place.DosName ? ResolveFileName(name) : name;
      const NewFileResult result = WriteNewFile(path, bytes.data(), bytes.size());
      if (result == NewFileResult::Written) return "zentile: page saved to " + EscapeControls(name);
      if (result == NewFileResult::Refused) break;
    }
  }
  return "zentile: the page could not be saved anywhere";
}
