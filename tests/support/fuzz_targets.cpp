#include "console/ansi.h"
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
#include "formats/formats.h"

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
  // A rendering of its own, in either form, as tall as the text up to its
  // cut, the same whether fed whole or in two pieces.
  if (size < 2) return;
  const int width = 1 + (data[0] * 2 + data[1]) % kAnsiColumnsMost;
  const int rowsMost = 1 + data[1] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool utf8 : {false, true}) {
    AnsiRendering whole, pieces;
    StartAnsiRendering(whole, utf8, width, rowsMost);
    FeedAnsiRendering(whole, text);
    FinishAnsiRendering(whole);
    StartAnsiRendering(pieces, utf8, width, rowsMost);
    FeedAnsiRendering(pieces, text.substr(0, split));
    FeedAnsiRendering(pieces, text.substr(split));
    FinishAnsiRendering(pieces);
    if (whole.Height < 0 || whole.Height > rowsMost || whole.Width != width ||
        whole.Cells.size() != static_cast<std::size_t>(width) * whole.Height || pieces.Cells != whole.Cells ||
        pieces.Cut != whole.Cut)
      std::abort();
  }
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

// The key reader over the same reads, each one's keys kept or dropped and
// some waits running out, as the cuts say: it always takes what it can, a
// dropped read gives no key, and a wait run out leaves nothing pending.
void ReadInReader(const std::uint8_t* data, std::size_t size, std::uint32_t cuts) {
  KeyReader reader;
  std::size_t fed = 0;
  while (fed < size) {
    cuts = cuts * 1103515245u + 12345u;
    const std::size_t read = std::min<std::size_t>(size - fed, 1 + (cuts >> 16) % 23);
    const bool keepKeys = (cuts >> 8) % 3 != 0;
    const std::size_t keysBefore = reader.Inputs.size();
    const bool pendingBefore = !reader.Pending.empty();
    TakeRead(reader, data + fed, read, keepKeys);
    fed += read;
    if (!keepKeys && !pendingBefore)
      for (std::size_t i = keysBefore; i < reader.Inputs.size(); ++i)
        if (reader.Inputs[i].Event.Kind == InputKind::Key) std::abort();
    if ((cuts >> 12) % 4 == 0) {
      TakePendingAsItStands(reader);
      if (!reader.Pending.empty() || WaitingFor(reader) != PendingWait::Nothing) std::abort();
    }
    if (reader.Inputs.size() > 2 * kMostReadInputs + 4096) std::abort();
    // The program takes one now and then.
    if ((cuts >> 20) % 2 == 0 && !reader.Inputs.empty()) reader.Inputs.pop_front();
  }
  TakePendingAsItStands(reader);
  if (!reader.Pending.empty()) std::abort();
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
  ReadInReader(data, size, 0x100u | data[0]);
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

// The most bytes a text-import input keeps: more than the 204 rows the
// interpreter can hold as line ends, and enough for long lines and long
// sequences; beyond that a run only costs time, not new paths.
constexpr std::size_t kTextImportBytesMost = 2048;

// One of the imports over a file, from telling its form and its SAUCE record
// on; then the interpreter reads the same bytes as UTF-8 at a line width.
// The first byte picks the import and the width.
void FuzzTextImport(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  size = std::min(size, kTextImportBytesMost);
  const std::string path = WriteScratch("FUZZ.TXT", data + 1, size - 1);
  static const char* const kOptions[] = {" /A", " /N", " /N /50"};
  InstallHeadless();
  SetCommandTail(path + kOptions[data[0] % std::size(kOptions)]);
  auto state = std::make_unique<EditorState>();
  EndProgram(RunZentile(*state));
  InstallHeadless();
  const int width = 1 + data[0] * 3;
  AnsiSetTextForm(true, width);
  ConsoleWrite(Text(reinterpret_cast<const char*>(data) + 1, size - 1));
  const VirtualDisplay& screen = Screen();
  if (screen.CursorRow < 1 || screen.CursorRow > screen.TextLines || screen.CursorColumn < 1 ||
      screen.CursorColumn > width)
    std::abort();
}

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

// The most cells an export input makes: ten full rows, or all 50 rows at
// 16 cells. Every width and every height still comes up; a larger picture
// only repeats the same paths at more cost.
constexpr int kExportCellsMost = 800;

// Any block exported as ANSI renders back through the interpreter, as /N
// reads it, to the same cells; the UTF-8 text of it, at the depth the second
// byte picks, is made without fault.
void FuzzExport(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const int width = 1 + data[0] % kColumns;
  const int height = std::min(1 + data[1] % 50, std::max(1, kExportCellsMost / width));
  Picture picture = PictureOf(width, height, {});
  picture.Ice = (data[0] & 1) != 0;
  const std::size_t cells = static_cast<std::size_t>(picture.Width) * picture.Height;
  for (std::size_t i = 0; i < cells; ++i) {
    const std::size_t at = 2 + 2 * i;
    picture.Cells.push_back(at + 1 < size ? static_cast<Cell>(data[at] | data[at + 1] << 8) : Cell{0});
  }
  static const ColourDepth kDepths[] = {ColourDepth::Sixteen, ColourDepth::Indexed256, ColourDepth::TrueColour};
  if (WriteUtf8(picture, kDepths[data[1] / 50 % std::size(kDepths)]).empty()) std::abort();
  const std::string ansi = WriteAnsi(picture, true);
  const std::string path = WriteScratch("FUZZ.ANS", reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size());
  InstallHeadless();
  std::vector<Cell> shown;
  if (!RenderAnsiFile(path, 50, shown)) std::abort();
  for (int row = 0; row < 50; ++row)
    for (int column = 0; column < kColumns; ++column) {
      Cell expected = MakeCell(' ', kAttrNormal);
      if (row < picture.Height && column < picture.Width) {
        expected = picture.Cells[static_cast<std::size_t>(row) * picture.Width + column];
        if (IsAnsiControlCode(CellCharacter(expected)) || CellCharacter(expected) == 0)
          expected = MakeCell(' ', CellAttribute(expected));
      }
      if (shown[static_cast<std::size_t>(row) * kColumns + column] != expected) std::abort();
    }
}

// Every font a file yields lays out a line of every letter it has.
void FuzzFontFile(const std::uint8_t* data, std::size_t size) {
  FontFile file;
  Text error;
  if (!ReadFontFile(std::vector<std::uint8_t>(data, data + size), "FUZZ.TDF", file, error)) return;
  for (const TheDrawFont& font : file.Fonts) {
    Picture picture;
    LayOutFontText(font, FontLettersPresent(font) + " Az", 0x1F, 80, TextAlign::Centre, picture);
    FontFile again;
    ReadFontFile(FontFileBytes({font}), "AGAIN.TDF", again, error);
  }
}

// A SAUCE record read from any bytes stays inside them, and what it says
// reads back the same once written.
void FuzzSauce(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Sauce sauce;
  std::size_t end = 0;
  Text error;
  if (!ReadSauce(bytes, sauce, end, error)) {
    if (error.empty()) std::abort();
    return;
  }
  if (end > size) std::abort();
  if (!sauce.Present) return;
  const std::string again = std::string(bytes.substr(0, end)) + SauceTail(sauce, end);
  Sauce read;
  std::size_t readEnd = 0;
  // Control codes are written as '?', which no reader's screen acts on.
  Text title = sauce.Title;
  for (char& code : title)
    if (static_cast<std::uint8_t>(code) < 0x20 || code == 0x7F) code = '?';
  if (!ReadSauce(again, read, readEnd, error) || readEnd != end || read.Title != title ||
      read.Comments.size() != std::min<std::size_t>(sauce.Comments.size(), 255) || read.Flags != sauce.Flags)
    std::abort();
}

namespace {

// A picture written back in its own format reads as the same cells.
void CheckSameCells(const Picture& a, const Picture& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.Cells != b.Cells) std::abort();
}

}  // namespace

void FuzzXbin(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Picture picture;
  bool cut = false;
  Text error;
  if (!ReadXbin(bytes, picture, cut, error)) return;
  if (picture.Cells.size() != static_cast<std::size_t>(picture.Width) * picture.Height) std::abort();
  Picture back;
  if (!ReadXbin(WriteXbin(picture, (data[0] & 1) != 0), back, cut, error)) std::abort();
  CheckSameCells(picture, back);
}

void FuzzBinaryText(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Picture picture;
  bool cut = false;
  Text error;
  if (!ReadBinaryText(bytes, picture, cut, error)) return;
  std::string written;
  if (!WriteBinaryText(picture, true, written, error)) std::abort();
  Picture back;
  if (!ReadBinaryText(written, back, cut, error)) std::abort();
  CheckSameCells(picture, back);
}

// The ANSI reader on a file: a picture of the cells the rendering gave,
// never more rows than a picture keeps.
void FuzzAnsiArt(const std::uint8_t* data, std::size_t size) {
  size = std::min<std::size_t>(size, 8192);  // many runs a second, not a few large ones
  const std::string path = WriteScratch("FUZZ.ANS", data, size);
  InstallHeadless();
  Picture picture;
  bool cut = false;
  Text error;
  if (!ReadAnsi(path, std::string_view(reinterpret_cast<const char*>(data), size), picture, cut, error)) return;
  if (picture.Height > kPictureRowsMost || picture.Cells.size() != static_cast<std::size_t>(picture.Width) * picture.Height)
    std::abort();
  const std::string ansi = WriteAnsi(picture, true);
  if (ansi.size() < 129) std::abort();
}

// Any file by any name through the detection and its reader, then every
// writer but the PNG's.
void FuzzPictureFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  size = std::min<std::size_t>(size, 8192);
  static const char* const kNames[] = {"FUZZ.BIN", "FUZZ.ANS", "FUZZ.XB", "FUZZ.TXT"};
  const std::string path = WriteScratch(kNames[data[0] % 4], data + 1, size - 1);
  InstallHeadless();
  Picture picture;
  PictureRead read;
  Text error;
  const FileFormat forced = static_cast<FileFormat>(data[0] / 4 % 5);
  if (!ReadPictureFile(path, data[0] >= 20 ? nullptr : &forced, picture, read, error)) {
    if (error.empty()) std::abort();
    return;
  }
  std::string out;
  (void)WriteAnsi(picture, true);
  (void)WriteUtf8(picture, ColourDepth::Sixteen);
  (void)WriteXbin(picture, true);
  (void)WriteBinaryText(picture, true, out, error);
  (void)WriteBlockPicture(picture, out, error);
}

// Any file by an art name opened in the editor on its canvas, walked, drawn
// on, saved back in its own format, undone, and made into the bytes a
// hangup's rescue writes (not written: the numbered names would pile up).
void FuzzEditorArt(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  size = std::min<std::size_t>(size, 8192);
  static const char* const kNames[] = {"FUZZ.ANS", "FUZZ.XB", "FUZZ.BIN"};
  const std::string path = WriteScratch(kNames[data[0] % 3], data + 1, size - 1);
  InstallHeadless();
  for (const KeyCode key : {kKeyCtrlEnd, static_cast<KeyCode>('x'), kKeyAltD, kKeyAltU, kKeyF4, kKeyF1, kKeyDown,
                            kKeyRight, kKeyF4, kKeyF9, kKeyF3, kKeyEnter, kKeyEsc, kKeyAltZ})
    HeadlessPushKey(key);
  auto state = std::make_unique<EditorState>();
  HeadlessPushProbe([&state] {
    if (IsCanvas(state->Geometry)) (void)WriteXbin(PagePicture(*state, true), true);
  });
  HeadlessPushKey(kKeyF10);
  HeadlessPushKey('y');
  SetCommandTail(path);
  EndProgram(RunZentile(*state));
}

namespace {

// The functions behind the names of tests/fuzz/targets.txt, the list that the
// build and ./dev fuzz read.
struct NamedTarget {
  const char* Name;
  FuzzTarget Target;
};
#define ZEN_FUZZ_TARGET_ENTRY(name, function) {#name, function},
constexpr NamedTarget kTargets[] = {
#include "fuzz_target_list.h"
};
#undef ZEN_FUZZ_TARGET_ENTRY

}  // namespace

FuzzTarget FindFuzzTarget(const std::string& name) {
  for (const NamedTarget& t : kTargets)
    if (name == t.Name) return t.Target;
  return nullptr;
}

int FuzzTargetCount() { return static_cast<int>(std::size(kTargets)); }
