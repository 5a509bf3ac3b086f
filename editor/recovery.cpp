// When the terminal goes away the page must not go with it: a changed page
// is written as a block file beside the one being edited.
#include <algorithm>
#include <new>

#include "editor/editor.h"

namespace {

constexpr int kMaxRecoveryNumber = 999;  // PIC.BIN.SAV, PIC.BIN.1.SAV ... PIC.BIN.999.SAV

Text RecoveryHandler(void* context) { return SaveRecoveryFile(*static_cast<EditorState*>(context)); }

bool PageChanged(const EditorState& s) {
  const int cells = kColumns * s.LineCount;
  return !std::equal(s.Page.begin(), s.Page.begin() + cells, s.StartPage.begin());
}

// The first name of the row that names no file yet; empty when all do. A
// name that cannot even be looked up is left to the write to report.
Text FreeRecoveryName(const Text& base) {
  for (int number = 0; number <= kMaxRecoveryNumber; ++number) {
    const Text name = number == 0 ? base + ".SAV" : base + "." + IntToText(number) + ".SAV";
    const bool taken = FileExists(name);
    if (FileError() || !taken) return name;
  }
  return {};
}

}  // namespace

void InstallRecovery(EditorState& s) { SetHangupHandler(RecoveryHandler, &s); }

Text SaveRecoveryFile(EditorState& s) {
  if (s.LineCount < 1 || s.LineCount > kMaxRows || !PageChanged(s)) return {};
  const Text base = s.FileName.empty() ? Text("ZENTILE") : s.FileName;
  const Text name = FreeRecoveryName(base);
  if (name.empty()) return "zentile: the page could not be saved: no free name beside " + base;

  // The whole page, status line row included: the page itself is never covered.
  ScreenBlock block;
  try {
    SizeBlock(block, kColumns, s.LineCount);
  } catch (const std::bad_alloc&) {
    return "zentile: the page could not be saved to " + name;
  }
  std::copy(s.Page.begin(), s.Page.begin() + kColumns * s.LineCount, block.Words.begin() + 1);
  if (WriteBlockFile(name, block, kColumns, s.LineCount) != BlockWriteResult::Ok)
    return "zentile: the page could not be saved to " + name;
  return "zentile: page saved to " + name;
}
