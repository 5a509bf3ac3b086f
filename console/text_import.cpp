// Text and ANSI files read as the editor's imports read them, so that the
// viewer's converter gives the same cells as /A and /N. Either is read byte
// for byte as CP437, or as UTF-8 when the whole text is.
#include <algorithm>
#include <memory>

#include "console/ansi.h"
#include "console/cp437.h"
#include "console/program.h"
#include "console/text_file.h"

namespace {

constexpr std::size_t kLineBuffer = 128;   // the longest line ReadLine gives whole is 127 + CR
constexpr std::size_t kReadChunk = 65535;  // the most one read moves

static_assert(kImportRowsMost == kAnsiScreenRowsMost);

// Opens a file that exists and holds something; its size, or 0 with no
// handle open.
std::int32_t OpenFilled(const Text& name, FileHandle& handle) {
  handle = kNoFile;
  if (!FileExists(name)) return 0;
  const std::int32_t size = FileSize(name);
  if (size <= 0) return 0;
  OpenFileToRead(name, handle);
  if (FileError()) return 0;
  return size;
}

// Puts a line, or a piece of one, on the row's codes, up to the 80th.
void PlaceText(Text& row, const std::string& text, bool utf8, Utf8Reader& reader) {
  for (const char c : text) {
    if (row.size() >= kColumns) return;
    const auto byte = static_cast<std::uint8_t>(c);
    if (!utf8) {
      row += c;
      continue;
    }
    int cells[2];
    const int count = Utf8ImportByte(reader, byte, cells);
    if (reader.Recomposed != kNoCell && !row.empty()) row.back() = static_cast<char>(reader.Recomposed);
    for (int i = 0; i < count && row.size() < kColumns; ++i) row += static_cast<char>(cells[i]);
  }
}

}  // namespace

bool ReadTextRows(const Text& name, int rows, std::vector<Text>& lines) {
  lines.clear();
  FileHandle handle = kNoFile;
  const std::int32_t size = OpenFilled(name, handle);
  if (size <= 0) return false;
  std::string buffer(kLineBuffer, ' ');
  const TextFileForm form = ExamineTextFile(name, size, false);
  // Only a file with a SAUCE record needs to know where the text stops.
  const bool recordFollows = form.TextBytes < size;
  Utf8Reader reader;
  bool ended = false;
  for (int row = 1; row <= rows && !ended; ++row) {
    Text codes;
    bool read = false;
    bool tooLong = false;
    reader.Needed = 0;  // no character of a valid file holds a line end
    reader.Last = 0;    // nor does a mark compose with the line before
    // A UTF-8 line may need more than one buffer for its 80 cells.
    do {
      const std::int64_t at = recordFollows ? FilePosition(handle) : 0;
      if (recordFollows && at >= form.TextBytes) {
        ended = true;
        break;
      }
      std::string line = ReadLine(handle, buffer);
      // Only a failure that still gives text is a line too long for the
      // buffer; the end of the file and read errors give none.
      tooLong = FileError() && !line.empty();
      if (FileError() && !tooLong) {
        ended = true;
        break;
      }
      if (recordFollows && at + static_cast<std::int64_t>(line.size()) > form.TextBytes) {
        line.resize(static_cast<std::size_t>(form.TextBytes - at));
        ended = true;
        tooLong = false;
      }
      read = true;
      PlaceText(codes, line, form.Utf8, reader);
    } while (tooLong && codes.size() < kColumns);
    if (read) lines.push_back(std::move(codes));
    // A long line keeps its first 80 characters and the import goes on with
    // the next one, rather than dropping the rest of the file. The rest is
    // passed over in large reads: a gigabyte without a line end is no wait.
    if (tooLong && !SkipLine(handle)) break;
  }
  CloseFile(handle);
  return true;
}

bool RenderAnsiFile(const Text& name, int rows, std::vector<Cell>& cells) {
  cells.clear();
  FileHandle handle = kNoFile;
  const std::int32_t size = OpenFilled(name, handle);
  if (size <= 0) return false;
  // FileSize stops at 2 GiB; the open file knows its whole length.
  const std::int64_t length = FileLength(handle);
  const TextFileForm form = ExamineTextFile(name, std::max<std::int64_t>(length, size), true);

  // A screen of its own: the program's screen stays as it is, and the
  // interpreter may be given more rows than any screen form has.
  AnsiRendering screen;
  StartAnsiScreen(screen, form.Utf8, form.LineWidth, std::clamp(rows, 1, kImportRowsMost));
  // The text goes through in pieces: the interpreter keeps its place
  // between writes, so a file of any size renders as if written whole.
  std::size_t left = static_cast<std::size_t>(form.TextBytes);
  std::string chunk;
  while (left > 0) {
    chunk.assign(std::min(left, kReadChunk), ' ');
    ReadString(handle, chunk);
    const bool failed = FileError();
    FeedAnsiRendering(screen, chunk);
    left -= chunk.size();
    if (failed) break;  // the file ended early: there is nothing more to read
  }
  CloseFile(handle);
  FinishAnsiRendering(screen);
  cells = std::move(screen.Cells);
  return true;
}
