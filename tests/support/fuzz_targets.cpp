#include "console/backend.h"
#include "console/headless.h"
#include "console/key_decoder.h"
#include "support/fuzz_targets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

namespace {

bool SameInput(const DecodedKey& a, const DecodedKey& b) {
  const MouseReport& m = a.Mouse;
  const MouseReport& n = b.Mouse;
  return a.Result == b.Result && a.Length == b.Length && a.Key == b.Key && a.Kind == b.Kind && a.Rest == b.Rest &&
         a.Pasted == b.Pasted && m.Action == n.Action && m.Button == n.Button && m.Row == n.Row &&
         m.Column == n.Column && m.Shift == n.Shift && m.Alt == n.Alt && m.Ctrl == n.Ctrl;
}

// The decoder as the terminal front drives it: the bytes come in reads,
// what is decided is taken, the rest of a runaway sequence is skipped and a
// key still arriving waits for the next read. With timeouts set, each read
// ends with the lone-Esc timeout running out; without, only the last does.
// Cuts 0 reads the bytes at once.
std::vector<DecodedKey> DecodeInReads(const std::uint8_t* data, std::size_t size, std::uint32_t cuts,
                                      bool timeouts) {
  std::vector<DecodedKey> keys;
  std::vector<std::uint8_t> input;
  Runaway rest = Runaway::None;
  const bool atOnce = cuts == 0;
  std::size_t fed = 0;
  while (fed < size) {
    cuts = cuts * 1103515245u + 12345u;
    const std::size_t read = atOnce ? size : std::min<std::size_t>(size - fed, 1 + (cuts >> 16) % 23);
    input.insert(input.end(), data + fed, data + fed + read);
    fed += read;
    const bool final = timeouts || fed == size;
    while (!input.empty()) {
      if (rest != Runaway::None) {
        const std::size_t skipped = SkipRunaway(rest, input.data(), input.size());
        if (skipped > input.size() || (skipped == 0 && rest != Runaway::None)) std::abort();
        input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(skipped));
        continue;
      }
      const DecodedKey key = DecodeKey(input.data(), input.size(), final);
      if (key.Result == DecodeResult::NeedMore && !final) {
        if (WholeKeysLength(input.data(), input.size()) != 0) std::abort();
        break;
      }
      if (key.Result != DecodeResult::Consumed || key.Length == 0 || key.Length > input.size()) std::abort();
      if (!final && WholeKeysLength(input.data(), input.size()) < key.Length) std::abort();
      rest = key.Rest;
      keys.push_back(key);
      input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(key.Length));
    }
  }
  return keys;
}

}  // namespace

// However the reads cut the bytes, the inputs are the ones they make read
// at once; the first byte picks the cuts.
void FuzzKeyDecoder(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::vector<DecodedKey> whole = DecodeInReads(data, size, 0, false);
  const std::vector<DecodedKey> cut = DecodeInReads(data, size, 0x100u | data[0], false);
  if (whole.size() != cut.size()) std::abort();
  for (std::size_t i = 0; i < whole.size(); ++i)
    if (!SameInput(whole[i], cut[i])) std::abort();
  DecodeInReads(data, size, 0x100u | data[0], true);
}

// Bytes with a NUL in them are argv as main gets it, split at each NUL, so
// that a word may hold blanks or be empty; others are a tail as DOS gave it.
void FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
  const std::string tail(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words{"zentile"};
  for (std::size_t at = 0; at <= tail.size();) {
    const std::size_t end = std::min(tail.find('\0', at), tail.size());
    words.push_back(tail.substr(at, end - at));
    at = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  const bool split = words.size() > 2;
  const auto give = [&] {
    InstallHeadless();
    if (split) {
      SetCommandTail(static_cast<int>(argv.size()), argv.data());
    } else {
      SetCommandTail(tail);
    }
  };
  give();
  EndProgram(RunZenview());
  give();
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
// A sets file of any bytes: refused with a reason and no sets, or taken as
// whole sets of ten, never more sets than lines.
void FuzzCharacterSets(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<CharacterSet> sets;
  Text error;
  const bool ok = ParseCharacterSets(text, sets, error);
  if (ok != error.empty() || (!ok && !sets.empty())) std::abort();
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (sets.size() > lines) std::abort();
}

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
    {"export", FuzzExport},            {"character_sets", FuzzCharacterSets},
};

}  // namespace

FuzzTarget FindFuzzTarget(const std::string& name) {
  for (const NamedTarget& t : kTargets)
    if (name == t.Name) return t.Target;
  return nullptr;
}

int FuzzTargetCount() { return static_cast<int>(std::size(kTargets)); }
