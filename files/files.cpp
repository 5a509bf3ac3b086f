// File services on Linux. One error state for the process: every operation
// clears it first and sets it when it fails. Device trouble (EIO, ENOSPC,
// EROFS, EFBIG, ...) is an ordinary failure; SIGPIPE and SIGXFSZ are ignored
// so that no write can end the program.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "files/files.h"

namespace {

// The error codes are ours alone; callers only ask whether one is set.
enum FileErrorCode : int {
  kNoError = 0,
  kBadName = 1,       // empty, too long, a NUL byte, or wildcards where a file is meant
  kNotFound = 2,      // no such file
  kPathNotFound = 3,  // a directory on the way is missing
  kAccessDenied = 4,  // read-only file, directory, device, or no permission
  kBadHandle = 5,     // a standard stream or a handle that is not open
  kBadCount = 6,      // zero bytes asked for, or an empty buffer
  kShortTransfer = 7, // end of file or disk full before the count was reached
  kDeviceError = 8,   // anything else the system reports
};

int gFileError = kNoError;

constexpr int kMaxLinkHops = 40;  // as many as the system follows itself

void Fail(int code) { gFileError = code; }

void FailFromErrno(int error) {
  switch (error) {
    case ENOENT: Fail(kNotFound); break;
    case ENOTDIR: Fail(kPathNotFound); break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: Fail(kAccessDenied); break;
    case EBADF: Fail(kBadHandle); break;
    case ENAMETOOLONG:
    case ELOOP: Fail(kBadName); break;
    default: Fail(kDeviceError); break;
  }
}

// The start of every operation. The signals are looked at each time, so a
// default put back by someone else is caught before the next write.
void Begin() {
  gFileError = kNoError;
  IgnoreWriteSignals();
}

bool NameLengthFits(const std::string& name) {
  if (name.find('\0') != std::string::npos) return false;  // the system would cut the name short
  return !name.empty() && name.size() <= static_cast<std::size_t>(kMaxFileName);
}

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// A name that must name one file: checked and resolved, or the error set.
bool ResolveOne(const std::string& name, std::string& path) {
  if (!NameLengthFits(name) || HasWildcards(name)) {
    Fail(kBadName);
    return false;
  }
  path = ResolveFileName(name);
  return true;
}

void SplitPath(const std::string& path, std::string& directory, std::string& base) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    directory.clear();
    base = path;
  } else {
    directory = path.substr(0, slash + 1);
    base = path.substr(slash + 1);
  }
}

bool IsDirectory(const std::string& directory) {
  struct stat info;
  return stat(directory.empty() ? "." : directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Read-only belongs to the file: with no write bit at all it stays read-only
// for every user, root included.
bool IsReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

enum class Search { Found, NotFound, Failed };

// Find-first: only regular files count (a directory never does, and a device
// or pipe could hang a read); hidden files do; wildcards in the last
// component take the first match in byte order.
Search FindFirst(const std::string& name, struct stat& info) {
  if (!NameLengthFits(name)) {
    Fail(kBadName);
    return Search::Failed;
  }
  const std::string path = ResolveFileName(name);
  std::string directory, base;
  SplitPath(path, directory, base);
  if (HasWildcards(directory) || base.empty()) {
    Fail(kBadName);
    return Search::Failed;
  }
  if (!IsDirectory(directory)) {
    Fail(kPathNotFound);
    return Search::Failed;
  }
  if (!HasWildcards(base)) {
    if (stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode) ? Search::Found : Search::NotFound;
    if (errno == ENOENT || errno == ENOTDIR) return Search::NotFound;
    FailFromErrno(errno);
    return Search::Failed;
  }
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) {
    FailFromErrno(errno);
    return Search::Failed;
  }
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(listing))
    if (fnmatch(base.c_str(), entry->d_name, FNM_CASEFOLD) == 0) matches.emplace_back(entry->d_name);
  closedir(listing);
  std::sort(matches.begin(), matches.end());
  for (const std::string& match : matches)
    if (stat((directory + match).c_str(), &info) == 0 && S_ISREG(info.st_mode)) return Search::Found;
  return Search::NotFound;
}

// Every byte or nothing: partial transfers and interruptions are retried.
bool ReadAll(int fd, char* at, std::size_t count, std::size_t& done) {
  done = 0;
  while (done < count) {
    const ssize_t got = read(fd, at + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      FailFromErrno(errno);
      return false;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done < count) {
    Fail(kShortTransfer);
    return false;
  }
  return true;
}

bool WriteAll(int fd, const char* at, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = write(fd, at + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      FailFromErrno(errno);
      return false;
    }
    if (put == 0) {
      Fail(kShortTransfer);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Opens without waiting on a pipe or device, then refuses anything that is
// not a regular file.
int OpenRegular(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    FailFromErrno(errno);
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Fail(kAccessDenied);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string DirectoryOf(const std::string& path) {
  std::string directory, base;
  SplitPath(path, directory, base);
  return directory.empty() ? "." : directory;
}

// The kernel's own rule for a link in a directory that everyone may write
// and only owners may delete from (/tmp): followed when it is ours, or its
// owner owns the directory too. Anywhere else a link is followed. Asked
// here, so that the rule holds however the system is set.
bool MayFollowLink(const struct stat& link, const std::string& directory) {
  if (link.st_uid == geteuid()) return true;
  struct stat holder;
  if (stat(directory.empty() ? "." : directory.c_str(), &holder) != 0) return false;
  const bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
  return !shared || holder.st_uid == link.st_uid;
}

// The file a save ends up in: every symbolic link on the way is followed
// hop by hop, the last to a target that need not exist yet. False, with the
// error set, for a loop and for a link the kernel's rule would not follow.
bool FollowLinks(const std::string& path, std::string& target) {
  std::deque<std::string> rest;  // components still to walk
  auto queue = [&rest](const std::string& text, bool front) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= text.size()) {
      const std::size_t slash = std::min(text.find('/', at), text.size());
      if (slash > at) parts.push_back(text.substr(at, slash - at));
      at = slash + 1;
    }
    if (front) rest.insert(rest.begin(), parts.begin(), parts.end());
    else rest.insert(rest.end(), parts.begin(), parts.end());
  };
  std::string done = path.empty() || path[0] != '/' ? "" : "/";  // walked, ending in '/' unless empty
  queue(path, false);
  int hops = 0;
  while (!rest.empty()) {
    const std::string candidate = done + rest.front();
    rest.pop_front();
    struct stat info;
    if (lstat(candidate.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      done = candidate + "/";
      continue;
    }
    if (!MayFollowLink(info, done)) {
      Fail(kAccessDenied);
      return false;
    }
    if (++hops > kMaxLinkHops) {
      Fail(kBadName);
      return false;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = readlink(candidate.c_str(), link.data(), link.size());
    if (length <= 0 || length >= PATH_MAX) {
      FailFromErrno(length < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    link.resize(static_cast<std::size_t>(length));
    if (link[0] == '/') done.assign(1, '/');
    queue(link, true);
  }
  if (done.size() > 1) done.pop_back();
  // A name that ended in a slash names no file.
  if (!path.empty() && path.back() == '/') done += '/';
  target = done;
  return true;
}

// Asked as the user we run as, not as whoever owns the program.
bool MayWrite(const std::string& path, int how = W_OK) {
  return faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

bool InOurGroups(gid_t group) {
  if (group == getegid()) return true;
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
  const int count = getgroups(static_cast<int>(groups.size()), groups.data());
  return count > 0 && std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

// A new file could not be given the old one's owner or group: only root may
// give a file away, and an owner only to a group of its own.
bool OwnerWouldChange(const struct stat& info) {
  if (geteuid() == 0) return false;
  return info.st_uid != geteuid() || !InOurGroups(info.st_gid);
}

// Where and how a save writes.
struct SavePlan {
  std::string Target;   // the file itself, its links followed
  bool Exists = false;  // there is a file to replace
  bool Beside = true;   // its directory takes a fresh file (and a rename)
  bool InPlace = false; // the new bytes go over the old ones in the file itself
};

// False, with the error set, when the save has to be refused before anything
// is written: a file that is not a regular one, read-only, or not ours to
// write, and a new name in a directory that is missing or not ours.
bool PlanSave(const std::string& path, SavePlan& plan) {
  plan = SavePlan{};
  if (!FollowLinks(path, plan.Target)) return false;
  std::string directory, base;
  SplitPath(plan.Target, directory, base);
  if (base.empty()) {
    Fail(kBadName);
    return false;
  }
  struct stat info;
  if (stat(plan.Target.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      FailFromErrno(errno);
      return false;
    }
    if (!IsDirectory(directory)) {
      Fail(kPathNotFound);
      return false;
    }
    if (!MayWrite(DirectoryOf(plan.Target), W_OK | X_OK)) {
      Fail(kAccessDenied);
      return false;
    }
    return true;
  }
  if (!S_ISREG(info.st_mode) || IsReadOnly(info) || !MayWrite(plan.Target)) {
    Fail(kAccessDenied);
    return false;
  }
  plan.Exists = true;
  plan.Beside = MayWrite(DirectoryOf(plan.Target), W_OK | X_OK);
  // A rename would leave the file's other hard links with the old bytes, is
  // impossible in a directory we may not write, and would hand someone
  // else's file over to us: those are written in place.
  plan.InPlace = info.st_nlink > 1 || !plan.Beside || OwnerWouldChange(info);
  return true;
}

bool WriteAllAt(int fd, const char* at, std::size_t count, off_t offset) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = pwrite(fd, at + done, count - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put < 0) FailFromErrno(errno);
      else Fail(kShortTransfer);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool ReadAllAt(int fd, std::vector<char>& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// The whole of `from` over the file's old bytes, and the file cut to them.
// A failure must leave the old file as it was: the room is reserved before
// a byte is written, and should a write fail all the same, the old bytes
// it covered go back and the old length with them.
bool CopyInPlace(int from, const std::string& target) {
  struct stat fresh;
  if (fstat(from, &fresh) != 0) {
    FailFromErrno(errno);
    return false;
  }
  std::vector<char> bytes;
  bytes.resize(static_cast<std::size_t>(fresh.st_size));
  if (!ReadAllAt(from, bytes, 0)) {
    Fail(kDeviceError);
    return false;
  }
  const int to = OpenRegular(target, O_RDWR);
  if (to < 0) return false;
  struct stat old;
  if (fstat(to, &old) != 0) {
    FailFromErrno(errno);
    close(to);
    return false;
  }
  // Without the old bytes in hand nothing is written over them.
  std::vector<char> kept(static_cast<std::size_t>(std::min<off_t>(old.st_size, fresh.st_size)));
  if (!ReadAllAt(to, kept, 0)) {
    Fail(kDeviceError);
    close(to);
    return false;
  }
  // Reserved past the end without moving it, so that a refusal changes
  // nothing; a file system that cannot reserve still has the way back.
  if (!bytes.empty() && fallocate(to, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    FailFromErrno(errno);
    if (ftruncate(to, old.st_size) != 0) {
      // The reservation, if any was made, stays until the next save.
    }
    close(to);
    return false;
  }
  // The old tail is cut only once the new bytes are safely down, so the
  // way back needs no more of the old file than the new bytes cover.
  const bool ok = WriteAllAt(to, bytes.data(), bytes.size(), 0) && fsync(to) == 0 &&
                  ftruncate(to, fresh.st_size) == 0 && fsync(to) == 0;
  if (!ok) {
    const int failure = gFileError != kNoError ? gFileError : kDeviceError;
    if (WriteAllAt(to, kept.data(), kept.size(), 0) && ftruncate(to, old.st_size) == 0) fsync(to);
    gFileError = failure;
    close(to);
    return false;
  }
  if (close(to) != 0 && errno != EINTR) FailFromErrno(errno);
  return !FileError();
}

// Handles 0 to 4 are never closed, so a real file must never get one.
FileHandle AboveStandardStreams(int fd) {
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 5);
  close(fd);
  if (moved < 0 || moved > INT16_MAX) {
    if (moved >= 0) close(moved);
    Fail(kDeviceError);
    return kNoFile;
  }
  return static_cast<FileHandle>(moved);
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool IsStandardStream(FileHandle handle) { return static_cast<std::uint16_t>(handle) <= 4; }

}  // namespace

void IgnoreWriteSignals() {
  for (const int sig : {SIGPIPE, SIGXFSZ}) {
    // A handler installed on purpose stays; only the default, which would
    // end the program, is replaced.
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      struct sigaction ignore = {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      sigaction(sig, &ignore, nullptr);
    }
  }
}

bool FileError() { return gFileError != kNoError; }

bool FileExists(const std::string& name) {
  Begin();
  struct stat info;
  return FindFirst(name, info) == Search::Found;
}

std::int32_t FileSize(const std::string& name) {
  Begin();
  struct stat info;
  const Search search = FindFirst(name, info);
  if (search == Search::Found) return static_cast<std::int32_t>(std::min<off_t>(info.st_size, INT32_MAX));
  if (search == Search::NotFound) Fail(kNotFound);
  return -1;
}

void OpenFile(const std::string& name, FileHandle& handle) {
  Begin();
  handle = kNoFile;
  std::string path;
  if (!ResolveOne(name, path)) return;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    FailFromErrno(errno);
    return;
  }
  if (!S_ISREG(info.st_mode) || IsReadOnly(info)) {
    Fail(kAccessDenied);
    return;
  }
  const int fd = OpenRegular(path, O_RDWR);
  if (fd >= 0) handle = AboveStandardStreams(fd);
}

void OpenFileToRead(const std::string& name, FileHandle& handle) {
  Begin();
  handle = kNoFile;
  std::string path;
  if (!ResolveOne(name, path)) return;
  const int fd = OpenRegular(path, O_RDONLY);
  if (fd >= 0) handle = AboveStandardStreams(fd);
}

void CloseFile(FileHandle handle) {
  Begin();
  if (IsStandardStream(handle)) {
    Fail(kBadHandle);
    return;
  }
  // After EINTR Linux has closed the handle all the same.
  if (close(handle) != 0 && errno != EINTR) FailFromErrno(errno);
}

void ReadBlock(FileHandle handle, void* address, std::uint16_t count) {
  Begin();
  if (count == 0) {
    Fail(kBadCount);
    return;
  }
  std::size_t done = 0;
  ReadAll(handle, static_cast<char*>(address), count, done);
}

void WriteBlock(FileHandle handle, const void* address, std::uint16_t count) {
  Begin();
  if (count == 0) {
    Fail(kBadCount);
    return;
  }
  WriteAll(handle, static_cast<const char*>(address), count);
}

void ReadString(FileHandle handle, std::string& buffer) {
  Begin();
  if (buffer.empty()) {
    Fail(kBadCount);
    return;
  }
  std::size_t done = 0;
  ReadAll(handle, buffer.data(), buffer.size(), done);
}

std::int64_t FilePosition(FileHandle handle) {
  Begin();
  const off_t position = lseek(handle, 0, SEEK_CUR);
  if (position < 0) {
    FailFromErrno(errno);
    return -1;
  }
  return position;
}

bool SkipLine(FileHandle handle) {
  Begin();
  // Large enough that a line of a gigabyte takes a moment, not minutes; not
  // cleared, since only what read() filled is looked at, and an import skips
  // a line this way for every row that is too long.
  constexpr std::size_t kBlockBytes = 1 << 20;
  const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
  bool afterCr = false;  // the last block ended in a CR: an LF may follow
  for (;;) {
    ssize_t got;
    do got = read(handle, block.get(), kBlockBytes);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
      FailFromErrno(errno);
      return false;
    }
    if (got == 0) return afterCr;
    std::size_t resume = 0;
    if (afterCr) {
      resume = block[0] == '\n' ? 1 : 0;
    } else {
      const char* end = static_cast<const char*>(std::memchr(block.get(), '\n', static_cast<std::size_t>(got)));
      const char* cr = static_cast<const char*>(std::memchr(block.get(), '\r', static_cast<std::size_t>(got)));
      if (cr != nullptr && (end == nullptr || cr < end)) end = cr;
      if (end == nullptr) continue;
      resume = static_cast<std::size_t>(end - block.get()) + 1;
      // After a CR only an LF is skipped, so no character is lost.
      if (*end == '\r') {
        if (resume == static_cast<std::size_t>(got)) {
          afterCr = true;
          continue;
        }
        if (block[resume] == '\n') ++resume;
      }
    }
    if (lseek(handle, static_cast<off_t>(resume) - static_cast<off_t>(got), SEEK_CUR) < 0) {
      FailFromErrno(errno);
      return false;
    }
    return true;
  }
}

std::int64_t FileLength(FileHandle handle) {
  Begin();
  struct stat info;
  if (fstat(handle, &info) != 0) {
    FailFromErrno(errno);
    return -1;
  }
  return info.st_size;
}

std::string ReadLine(FileHandle handle, std::string& buffer) {
  Begin();
  const std::size_t length = buffer.size();
  if (length == 0) {
    Fail(kBadCount);
    return {};
  }
  std::size_t got = 0;
  if (!ReadAll(handle, buffer.data(), length, got) && gFileError != kShortTransfer) return {};
  gFileError = kNoError;  // a short read is the last line, not a failure
  if (got == 0) {
    Fail(kShortTransfer);
    return {};
  }

  std::size_t end = got;     // where the line stops
  std::size_t resume = got;  // where the next line starts
  bool lineEnd = false;
  for (std::size_t i = 0; i < got; ++i) {
    if (buffer[i] != '\r' && buffer[i] != '\n') continue;
    end = i;
    resume = i + 1;
    lineEnd = true;
    // After a CR only an LF is skipped, so no character is lost.
    if (buffer[i] == '\r') {
      if (i + 1 < got) {
        if (buffer[i + 1] == '\n') resume = i + 2;
      } else {
        char next = 0;
        ssize_t peeked;
        do peeked = read(handle, &next, 1);
        while (peeked < 0 && errno == EINTR);
        if (peeked == 1 && next == '\n') resume = got + 1;
        if (peeked == 1) got += 1;  // the file position moved past it
      }
    }
    break;
  }
  if (resume != got && lseek(handle, static_cast<off_t>(resume) - static_cast<off_t>(got), SEEK_CUR) < 0) {
    FailFromErrno(errno);
    return {};
  }

  std::string line = buffer.substr(0, end);
  if (!line.empty() && line.back() == '\x1A') line.pop_back();
  if (!lineEnd && got == length) Fail(kShortTransfer);  // no line end within the buffer
  return line;
}

void CreateFileBeside(const std::string& name, std::string& freshName) {
  Begin();
  freshName.clear();
  std::string path;
  SavePlan plan;
  if (!ResolveOne(name, path) || !PlanSave(path, plan)) return;
  std::string directory, base;
  SplitPath(plan.Target, directory, base);
  // Where no fresh file may go, the new bytes wait in the system's
  // temporary directory until they are copied over the old ones.
  if (!plan.Beside) directory = std::string(P_tmpdir) + "/";
  // Hidden, so that a listing never shows a half-written file.
  const std::string stem = base.size() + 8 <= NAME_MAX ? "." + base + "." : ".zentile.";
  std::string pattern = directory + stem + "XXXXXX";
  if (pattern.size() > static_cast<std::size_t>(kMaxFileName)) {
    Fail(kBadName);
    return;
  }
  // Made 0600 and exclusively, under a name the C library chose.
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    FailFromErrno(errno);
    return;
  }
  if (close(fd) != 0 && errno != EINTR) {
    FailFromErrno(errno);
    unlink(pattern.c_str());
    return;
  }
  freshName = pattern;
}

void ReplaceFile(const std::string& freshName, const std::string& name) {
  Begin();
  if (freshName.empty() || !NameLengthFits(freshName)) {
    Fail(kBadName);
    return;
  }
  std::string path;
  SavePlan plan;
  if (!ResolveOne(name, path) || !PlanSave(path, plan)) return;
  const std::string& target = plan.Target;
  const int fd = open(freshName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    FailFromErrno(errno);
    return;
  }
  if (plan.InPlace) {
    const bool copied = CopyInPlace(fd, target);
    close(fd);
    if (copied) unlink(freshName.c_str());
    return;
  }
  struct stat old;
  bool ok = true;
  if (plan.Exists && stat(target.c_str(), &old) == 0) {
    // The plan made sure the owner is ours to keep.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not ours to give away; the permissions still come across.
    }
    ok = fchmod(fd, old.st_mode & 07777) == 0;
  } else {
    ok = fchmod(fd, NewFileMode()) == 0;
  }
  // The bytes must be on the disk before the name points at them.
  if (ok && fsync(fd) != 0) ok = false;
  const int error = errno;
  close(fd);
  if (!ok) {
    FailFromErrno(error);
    return;
  }
  if (rename(freshName.c_str(), target.c_str()) != 0) {
    FailFromErrno(errno);
    return;
  }
  const std::string directory = DirectoryOf(target);
  const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);  // best effort: the rename is already visible
    close(dir);
  }
}

void DiscardFile(const std::string& freshName) {
  Begin();
  if (freshName.empty() || !NameLengthFits(freshName)) {
    Fail(kBadName);
    return;
  }
  if (unlink(freshName.c_str()) != 0) FailFromErrno(errno);
}
