#include "console/backend.h"
#include "console/headless.h"
#include "console/key_decoder.h"
#include "support/fuzz_targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "display/display.h"
#include "editor/editor.h"

namespace {

// A private scratch directory per process; fuzz inputs never land in the
// directory the fuzzer runs in.
const std::string& ScratchDirectory() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/zenfuzz.XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  // Registered once the name exists, so it runs before the name is destroyed.
  static const bool removedAtExit = directory != "/tmp" && std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDirectory(), ignored);
  }) == 0;
  (void)removedAtExit;
  return directory;
}

std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchDirectory() + "/" + name;
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  return path;
}

}  // namespace

void FuzzBlockFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteScratch("FUZZ.BIN", data, size);
  ScreenBlock block;
  if (ReadBlockFile(path, block) == BlockReadResult::Ok) {
    InstallHeadless();
    for (const int row : {1, -3, 20}) DrawBlock(block, row, row + 7, BlockHeight(block), BlockWidth(block), 25, true);
  }
  // Both programs' whole read paths, clipped placing included.
  InstallHeadless();
  SetCommandTail(path + " 3,70");
  EndProgram(RunZenview());
  auto state = std::make_unique<EditorState>();
  InstallHeadless();
  SetCommandTail(path);
  EndProgram(RunZentile(*state));
}

void FuzzReadLine(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t length = 1 + data[0] % 130;
  const std::string path = WriteScratch("FUZZ.TXT", data + 1, size - 1);
  FileHandle handle = kNoFile;
  OpenFile(path, handle);
  if (FileError()) return;
  std::string buffer(length, ' ');
  // Every call either consumes bytes or fails; the bound only guards a fault.
  for (std::size_t calls = 0; calls <= size + 2; ++calls) {
    const std::string line = ReadLine(handle, buffer);
    if (line.size() > length) std::abort();
    if (FileError() && line.empty()) break;
  }
  CloseFile(handle);
}

void FuzzAnsi(const std::uint8_t* data, std::size_t size) {
  InstallHeadless();
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  ConsoleWrite(Text(reinterpret_cast<const char*>(data), split));
  ConsoleWrite(Text(reinterpret_cast<const char*>(data) + split, size - split));
  const VirtualDisplay& screen = Screen();
  if (screen.CursorRow < 1 || screen.CursorRow > screen.TextLines || screen.CursorColumn < 1 ||
      screen.CursorColumn > kColumns + 1)
    std::abort();
}

void FuzzKeyDecoder(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    const DecodedKey key = DecodeKey(data + at, size - at, true);
    if (key.Result == DecodeResult::NeedMore || key.Length == 0 || key.Length > size - at) std::abort();
    at += key.Length;
  }
}

void FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
  const std::string tail(reinterpret_cast<const char*>(data), size);
  InstallHeadless();
  SetCommandTail(tail);
  EndProgram(RunZenview());
  InstallHeadless();
  SetCommandTail(tail);
  auto state = std::make_unique<EditorState>();
  EndProgram(RunZentile(*state));
}

// Both imports over a file, from telling its form and its SAUCE record on;
// then the interpreter reads the same bytes as UTF-8 at a line width the
// first byte gives.
void FuzzTextImport(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string path = WriteScratch("FUZZ.TXT", data + 1, size - 1);
  for (const char* option : {" /A", " /N", " /N /50"}) {
    InstallHeadless();
    SetCommandTail(path + option);
    auto state = std::make_unique<EditorState>();
    EndProgram(RunZentile(*state));
  }
  InstallHeadless();
  const int width = 1 + data[0] * 3;
  AnsiSetTextForm(true, width);
  ConsoleWrite(Text(reinterpret_cast<const char*>(data) + 1, size - 1));
  const VirtualDisplay& screen = Screen();
  if (screen.CursorRow < 1 || screen.CursorRow > screen.TextLines || screen.CursorColumn < 1 ||
      screen.CursorColumn > width)
    std::abort();
}

// Any block exported as ANSI renders back through the interpreter, as /N
// reads it, to the same cells; the UTF-8 text of it is made without fault.
void FuzzExport(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  ExportPicture picture{1 + data[0] % kColumns, 1 + data[1] % 50, {}};
  const std::size_t cells = static_cast<std::size_t>(picture.Width) * picture.Height;
  for (std::size_t i = 0; i < cells; ++i) {
    const std::size_t at = 2 + 2 * i;
    picture.Cells.push_back(at + 1 < size ? static_cast<Cell>(data[at] | data[at + 1] << 8) : Cell{0});
  }
  for (const ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Indexed256, ColourDepth::TrueColour})
    if (ExportUtf8(picture, depth, (data[0] & 1) != 0).empty()) std::abort();
  const std::string ansi = ExportAnsi(picture, SauceFields{});
  const std::string path = WriteScratch("FUZZ.ANS", reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size());
  InstallHeadless();
  std::vector<Cell> shown;
  if (!RenderAnsiFile(path, 50, shown)) std::abort();
  for (int row = 0; row < 50; ++row)
    for (int column = 0; column < kColumns; ++column) {
      Cell expected = MakeCell(' ', kAttrNormal);
      if (row < picture.Height && column < picture.Width) {
        expected = picture.Cells[static_cast<std::size_t>(row) * picture.Width + column];
        if (IsAnsiControlCode(CellCharacter(expected))) expected = MakeCell(' ', CellAttribute(expected));
      }
      if (shown[static_cast<std::size_t>(row) * kColumns + column] != expected) std::abort();
    }
}

namespace {

// The functions behind the names of tests/fuzz/targets.txt, the list that the
// build and ./dev fuzz read; the regression test checks that the two agree.
struct NamedTarget {
  const char* Name;
  FuzzTarget Target;
};
constexpr NamedTarget kTargets[] = {
    {"block_file", FuzzBlockFile},     {"read_line", FuzzReadLine},     {"ansi", FuzzAnsi},
    {"key_decoder", FuzzKeyDecoder},   {"command_line", FuzzCommandLine}, {"text_import", FuzzTextImport},
    {"export", FuzzExport},
};

}  // namespace

FuzzTarget FindFuzzTarget(const std::string& name) {
  for (const NamedTarget& t : kTargets)
    if (name == t.Name) return t.Target;
  return nullptr;
}

int FuzzTargetCount() { return static_cast<int>(std::size(kTargets)); }
