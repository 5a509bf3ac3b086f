// A whole file written at once, by the safe way the saves take: the bytes go
// into a fresh file beside the target, which replaces it only once all of
// them are written.
#include <algorithm>

#include "files/files.h"

namespace {

constexpr std::size_t kWriteChunk = 32768;  // WriteBlock moves at most 65535 bytes a call

}  // namespace

WholeFileResult WriteWholeFile(const std::string& name, const std::uint8_t* bytes, std::size_t count) {
  std::string fresh;
  CreateFileBeside(name, fresh);
  if (FileError()) return WholeFileResult::CreateFailed;
  FileHandle handle = kNoFile;
  OpenFile(fresh, handle);
  bool failed = FileError();
  if (!failed) {
    for (std::size_t at = 0; at < count && !failed; at += kWriteChunk) {
      const std::size_t piece = std::min(kWriteChunk, count - at);
      WriteBlock(handle, bytes + at, static_cast<std::uint16_t>(piece));
      failed = FileError();
    }
    CloseFile(handle);
    failed = failed || FileError();
  }
  if (!failed) {
    ReplaceFile(fresh, name);
    failed = FileError();
  }
  if (failed) {
    DiscardFile(fresh);
    return WholeFileResult::WriteFailed;
  }
  return WholeFileResult::Ok;
}
