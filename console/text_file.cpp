// What a text file to import holds: UTF-8 or CP437, where its text ends,
// and how wide its lines are. Art files carry a SAUCE record at their end
// (a 128-byte description, perhaps after lines of comment); it is no text.
#include <algorithm>
#include <cstring>

#include "console/cp437.h"
#include "console/program.h"
#include "console/text_file.h"

namespace {

constexpr std::size_t kReadChunk = 65535;  // the most one read moves

// The SAUCE record and the comment block before it.
constexpr std::size_t kRecordBytes = 128;
constexpr std::size_t kCommentIdBytes = 5;  // "COMNT"
constexpr std::size_t kCommentLineBytes = 64;
constexpr std::size_t kMaxCommentLines = 255;
// The most a file's end can hold that is no text: the Ctrl-Z that ends the
// text, the comments and the record.
constexpr std::size_t kTailBytes = 1 + kCommentIdBytes + kMaxCommentLines * kCommentLineBytes + kRecordBytes;

// Fields of the record, by offset.
constexpr std::size_t kRecordDataType = 94;
constexpr std::size_t kRecordFileType = 95;
constexpr std::size_t kRecordWidth = 96;  // TInfo1, little-endian
constexpr std::size_t kRecordComments = 104;
constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kLastWidthFileType = 2;  // ASCII, ANSi and ANSiMation give a width
constexpr std::uint8_t kCtrlZ = 0x1A;

struct Examination {
  Utf8Check Check;
  bool EndsAtCtrlZ = false;
  bool Stopped = false;  // a Ctrl-Z ended the text
};

void ExamineText(Examination& e, const char* bytes, std::size_t count) {
  if (e.Stopped) return;
  if (e.EndsAtCtrlZ) {
    if (const void* stop = std::memchr(bytes, kCtrlZ, count)) {
      count = static_cast<std::size_t>(static_cast<const char*>(stop) - bytes);
      e.Stopped = true;
    }
  }
  Utf8CheckBytes(e.Check, bytes, count);
}

// How much of the file's last bytes is text, and the record's width.
std::size_t TextInTail(const std::string& tail, TextFileForm& form) {
  form.LineWidth = kColumns;
  if (tail.size() < kRecordBytes) return tail.size();
  const std::size_t record = tail.size() - kRecordBytes;
  if (tail.compare(record, 7, "SAUCE00") != 0) return tail.size();
  form.Sauce = true;
  const auto field = [&](std::size_t offset) { return static_cast<std::uint8_t>(tail[record + offset]); };
  std::size_t text = record;
  const std::size_t comments = field(kRecordComments) * kCommentLineBytes + kCommentIdBytes;
  if (field(kRecordComments) > 0 && comments <= record && tail.compare(record - comments, 5, "COMNT") == 0)
    text = record - comments;
  if (text > 0 && static_cast<std::uint8_t>(tail[text - 1]) == kCtrlZ) --text;
  const int given = field(kRecordWidth) | field(kRecordWidth + 1) << 8;
  if (field(kRecordDataType) == kCharacterData && field(kRecordFileType) <= kLastWidthFileType && given > 0)
    form.LineWidth = given;
  return text;
}

}  // namespace

TextFileForm ExamineTextFile(const Text& name, std::int64_t size, bool endsAtCtrlZ) {
  TextFileForm form;
  form.TextBytes = std::max<std::int64_t>(size, 0);
  FileHandle handle = kNoFile;
  OpenFileToRead(name, handle);
  if (FileError()) return form;
  Examination e;
  e.EndsAtCtrlZ = endsAtCtrlZ;
  // The text is checked as it comes, but the last bytes are held back
  // until the end shows whether they are a record.
  std::string tail;
  std::string chunk;
  std::int64_t left = form.TextBytes;
  bool failed = false;
  while (left > 0 && !failed) {
    chunk.resize(static_cast<std::size_t>(std::min<std::int64_t>(left, kReadChunk)));
    ReadString(handle, chunk);
    failed = FileError();
    left -= static_cast<std::int64_t>(chunk.size());
    tail += chunk;
    if (tail.size() > kTailBytes) {
      const std::size_t checked = tail.size() - kTailBytes;
      ExamineText(e, tail.data(), checked);
      tail.erase(0, checked);
    }
  }
  CloseFile(handle);
  // A file that shrank while it was read is taken as CP437, as it always was.
  if (failed) return form;
  const std::size_t text = TextInTail(tail, form);
  ExamineText(e, tail.data(), text);
  form.TextBytes -= static_cast<std::int64_t>(tail.size() - text);
  // SAUCE is the DOS-era scene's own record: its text is CP437 whatever
  // its bytes look like (the corners of ┬┤, C2h B4h, are a valid pair).
  form.Utf8 = !form.Sauce && Utf8CheckPassed(e.Check);
  return form;
}
