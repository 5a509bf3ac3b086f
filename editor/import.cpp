// Filling the page at start-up from a text file: plain ASCII line by line, or
// ANSI text rendered by the console's interpreter and taken off its screen.
#include <algorithm>

#include "editor/editor.h"

namespace {

constexpr std::size_t kLineBuffer = 128;   // the longest line ReadLine gives whole is 127 + CR
constexpr std::size_t kReadChunk = 65535;  // the most one read moves
constexpr int kCaptureRows = 50;           // the capture takes the screen's first 50 rows

// Skips the rest of a line too long for the buffer. False when the file
// ended (or could not be read) inside it.
bool SkipRestOfLine(FileHandle handle, std::string& buffer) {
  for (;;) {
    const std::string tail = ReadLine(handle, buffer);
    if (!FileError()) return true;
    // A failure with text is another full buffer of the same line; without
    // text it is the end of the file or a read error.
    if (tail.empty()) return false;
  }
}

}  // namespace

void ImportAscii(EditorState& s) {
  if (!FileExists(s.FileName)) return;
  if (FileSize(s.FileName) <= 0) return;
  std::string buffer(kLineBuffer, ' ');
  FileHandle handle = kNoFile;
  OpenFile(s.FileName, handle);
  if (FileError()) return;
  for (int row = 1; row <= s.LineCount; ++row) {
    const std::string line = ReadLine(handle, buffer);
    // Only a failure that still gives text is a line too long for the
    // buffer; the end of the file and read errors give none.
    const bool tooLong = FileError() && !line.empty();
    if (FileError() && !tooLong) break;
    const int length = std::min(static_cast<int>(line.size()), kColumns);
    for (int column = 1; column <= length; ++column)
      SetPageCell(s, row, column, MakeCell(static_cast<std::uint8_t>(line[column - 1]), s.CurrentAttribute));
    // A long line keeps its first 80 characters and the import goes on with
    // the next one, rather than dropping the rest of the file.
    if (tooLong && !SkipRestOfLine(handle, buffer)) break;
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
  OpenFile(s.FileName, handle);
  if (FileError()) return;

  // The interpreter starts at the top left of a screen of blanks in 7.
  ClearScreen();
  AnsiReset();
  // The text goes through in pieces: the interpreter keeps its place
  // between writes, so a file of any size renders as if written whole.
  std::size_t left = static_cast<std::size_t>(size);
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
