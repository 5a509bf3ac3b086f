// A file written under a name nobody holds, for the editor's rescue: the
// bytes go into a file without a name first, and the name is given to it in
// one step that fails when the name exists as anything at all. Nothing is
// ever replaced, and a symbolic link put in the way is never followed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/files.h"

namespace {

// The named stand-in of a system without unnamed files, while it exists.
// Kept where a signal handler can remove it.
char gUnfinished[4096];
volatile std::sig_atomic_t gHaveUnfinished = 0;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAllOf(int fd, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t put = write(fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
  // On the disk before the name points at it.
  return fsync(fd) == 0 || errno == EINVAL;
}

NewFileResult FromLinkError(int error) {
  return error == EEXIST ? NewFileResult::Taken : NewFileResult::Refused;
}

// A name for the bytes of an open file without one.
NewFileResult NameUnnamed(int fd, const std::string& path) {
  if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return NewFileResult::Written;
  if (errno == EEXIST) return NewFileResult::Taken;
  // AT_EMPTY_PATH wants a privilege; through /proc it wants none.
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return NewFileResult::Written;
  return FromLinkError(errno);
}

// A hidden file of our own beside the target, under a name the C library
// picks at random (a name we could foretell, another user could take first
// with a link), then a second name for it (or a move that refuses to
// replace), then the hidden name goes.
NewFileResult WriteThroughHiddenFile(const std::string& path, const unsigned char* bytes, std::size_t count,
                                     mode_t mode) {
  const std::string pattern = DirectoryOf(path) + "/.zentile.XXXXXX";
  if (pattern.size() >= sizeof gUnfinished) return NewFileResult::Refused;
  std::memcpy(gUnfinished, pattern.c_str(), pattern.size() + 1);
  // Made exclusively and never through a link.
  const int fd = mkostemp(gUnfinished, O_CLOEXEC);
  if (fd < 0) return NewFileResult::Refused;
  gHaveUnfinished = 1;
  const std::string hidden = gUnfinished;
  const bool written = fchmod(fd, mode) == 0 && WriteAllOf(fd, bytes, count);
  close(fd);
  NewFileResult result = NewFileResult::Refused;
  if (written) {
    if (link(hidden.c_str(), path.c_str()) == 0) {
      result = NewFileResult::Written;
    } else if (errno == EEXIST) {
      result = NewFileResult::Taken;
    } else if (renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
      result = NewFileResult::Written;
    } else {
      result = FromLinkError(errno);
    }
  }
  unlink(hidden.c_str());
  gHaveUnfinished = 0;
  return result;
}

bool UsablePath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

}  // namespace

NewFileResult WriteNewFileThroughHiddenFile(const std::string& path, const unsigned char* bytes, std::size_t count,
                                            mode_t mode) {
  if (!UsablePath(path)) return NewFileResult::Refused;
  return WriteThroughHiddenFile(path, bytes, count, mode & 07777);
}

NewFileResult WriteNewFile(const std::string& path, const unsigned char* bytes, std::size_t count, mode_t mode) {
  if (!UsablePath(path)) return NewFileResult::Refused;
  mode &= 07777;
  // Made with no permission for anyone, and given its own exactly, whatever
  // the umask says.
  const int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    // File systems without unnamed files say so with one of these.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
      return WriteThroughHiddenFile(path, bytes, count, mode);
    return NewFileResult::Refused;
  }
  NewFileResult result = NewFileResult::Refused;
  if (fchmod(fd, mode) == 0 && WriteAllOf(fd, bytes, count)) result = NameUnnamed(fd, path);
  close(fd);  // an unnamed file that got no name is gone with this
  return result;
}

void RemoveUnfinishedFile() {
  if (gHaveUnfinished) unlink(gUnfinished);
}
