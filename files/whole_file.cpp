// A whole file written at once, by the safe way the saves take: the bytes go
// into a fresh file beside the target, which replaces it only once all of
// them are written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

bool IsStreamTarget(const std::string& name) {
  const std::string path = ResolveFileName(name);
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return true;
  // /dev/stdout and /proc/self/fd/N name what the shell opened, a file too;
  // replacing that file would leave the shell's open one empty.
  const bool systemLink = (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0) &&
                          lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  return systemLink;
}

WholeFileResult WriteStraightThrough(const std::string& name, const std::uint8_t* bytes, std::size_t count) {
  IgnoreWriteSignals();
  const std::string path = ResolveFileName(name);
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return WholeFileResult::CreateFailed;
  bool failed = false;
  for (std::size_t at = 0; at < count && !failed;) {
    const ssize_t written = write(fd, bytes + at, count - at);
    if (written < 0 && errno == EINTR) continue;
    failed = written <= 0;
    if (!failed) at += static_cast<std::size_t>(written);
  }
  failed = close(fd) != 0 || failed;
  return failed ? WholeFileResult::WriteFailed : WholeFileResult::Ok;
}
