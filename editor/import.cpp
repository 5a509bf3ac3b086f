// Filling the page at start-up from a text file: plain ASCII line by line, or
// ANSI text rendered by the console's interpreter and taken off its screen.
// Either is read byte for byte as CP437, or as UTF-8 when the whole text is.
#include <algorithm>

#include "console/cp437.h"
#include "editor/editor.h"

namespace {

constexpr std::size_t kLineBuffer = 128;   // the longest line ReadLine gives whole is 127 + CR
constexpr std::size_t kReadChunk = 65535;  // the most one read moves
constexpr int kCaptureRows = 50;           // the capture takes the screen's first 50 rows

// Puts a line, or a piece of one, on the row from column on, up to the 80th.
void PlaceText(EditorState& s, int row, int& column, const std::string& text, bool utf8, Utf8Reader& reader) {
  for (const char c : text) {
    if (column > kColumns) return;
    const auto byte = static_cast<std::uint8_t>(c);
    if (!utf8) {
      SetPageCell(s, row, column++, MakeCell(byte, s.CurrentAttribute));
      continue;
    }
    int cells[2];
    const int count = Utf8ImportByte(reader, byte, cells);
    for (int i = 0; i < count && column <= kColumns; ++i)
      SetPageCell(s, row, column++, MakeCell(static_cast<std::uint8_t>(cells[i]), s.CurrentAttribute));
  }
}

}  // namespace

void ImportAscii(EditorState& s) {
  if (!FileExists(s.FileName)) return;
  const std::int32_t size = FileSize(s.FileName);
  if (size <= 0) return;
  std::string buffer(kLineBuffer, ' ');
  FileHandle handle = kNoFile;
  OpenFileToRead(s.FileName, handle);
  if (FileError()) return;
  const TextFileForm form = ExamineTextFile(s.FileName, size, false);
  // Only a file with a SAUCE record needs to know where the text stops.
  const bool recordFollows = form.TextBytes < size;
  Utf8Reader reader;
  bool ended = false;
  for (int row = 1; row <= s.LineCount && !ended; ++row) {
    int column = 1;
    bool tooLong = false;
    reader.Needed = 0;  // no character of a valid file holds a line end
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
      PlaceText(s, row, column, line, form.Utf8, reader);
    } while (tooLong && column <= kColumns);
    // A long line keeps its first 80 characters and the import goes on with
    // the next one, rather than dropping the rest of the file. The rest is
    // passed over in large reads: a gigabyte without a line end is no wait.
    if (tooLong && !SkipLine(handle)) break;
  }
  CloseFile(handle);
  RedrawRect(s, 1, 1, s.LineCount, kColumns);
}

void ImportAnsi(EditorState& s) {
  if (s.GraphicsMode) return;
  if (!FileExists(s.FileName)) return;
  const std::int32_t size = FileSize(s.FileName);
  if (size <= 0) return;
  FileHandle handle = kNoFile;
  OpenFileToRead(s.FileName, handle);
  if (FileError()) return;
  // FileSize stops at 2 GiB; the open file knows its whole length.
  const std::int64_t length = FileLength(handle);

  const TextFileForm form = ExamineTextFile(s.FileName, std::max<std::int64_t>(length, size), true);

  // The interpreter starts at the top left of a screen of blanks in 7.
  ClearScreen();
  AnsiReset();
  AnsiSetTextForm(form.Utf8, form.LineWidth);
  // The text goes through in pieces: the interpreter keeps its place
  // between writes, so a file of any size renders as if written whole.
  std::size_t left = static_cast<std::size_t>(form.TextBytes);
  std::string chunk;
  while (left > 0) {
    chunk.assign(std::min(left, kReadChunk), ' ');
    ReadString(handle, chunk);
    const bool failed = FileError();
    ConsoleWrite(chunk);
    left -= chunk.size();
    if (failed) break;  // the file ended early: there is nothing more to read
  }
  CloseFile(handle);

  ::Clipboard& clipboard = s.Clipboard;
  SizeBlock(clipboard.Block, kColumns, kCaptureRows);
  for (int i = 0; i < kColumns * kCaptureRows; ++i) clipboard.Block.Words[i + 1] = TextMemoryCell(i);
  // The text forms have at most 50 lines, so this is LineCount.
  const int rows = std::min(s.LineCount, kCaptureRows);
  clipboard.Width = kColumns;
  clipboard.Height = rows;
  int row2 = rows;
  int column2 = kColumns;
  CopyRectIn(s, 1, 1, row2, column2, clipboard.Block.Words.data() + 1);
}
