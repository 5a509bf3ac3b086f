// When the terminal goes away the page must not go with it: a changed page
// is written as a block file, beside the one being edited if it can be, and
// else in the first of a row of places that takes it. Nothing is ever
// written over a name that is taken, and no place can hold the rescue: each
// is written by a child process that is given up on when it does not finish
// in time (a network disk that stopped answering), and the next place is
// tried.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "editor/editor.h"

namespace {

constexpr int kMaxRecoveryNumber = 999;  // PIC.BIN.SAV, PIC.BIN.1.SAV ... PIC.BIN.999.SAV; pic.bin.sav ...
// How long one place may take before the next is tried.
constexpr int kPlaceMilliseconds = 2000;
// Of a file we do not know, the rescue is the user's alone.
constexpr mode_t kPrivateMode = 0600;

// One place the page may go: names base.SAV, base.1.SAV ... in a directory.
struct RecoveryPlace {
  Text Base;           // as the line shows it
  bool DosName;        // looked up as the editor's own names are (case, backslashes)
};

// What a child tells of its place.
struct PlaceAnswer {
  NewFileResult Result = NewFileResult::Refused;
  int Number = 0;  // of the name written
};

int gStalledPlace = 0;  // test builds: the place (from 1) whose child never finishes

Text RecoveryHandler(void* context) { return SaveRecoveryFile(*static_cast<EditorState*>(context)); }

const char* RecoveryCrashHandler(void* context) { return WriteCrashRescue(*static_cast<EditorState*>(context)); }

bool PageChanged(const EditorState& s) {
  if (IsCanvas(s.Geometry)) return s.Page != s.StartPage;
  for (int row = 1; row <= s.Geometry.LineCount; ++row) {
    const int first = PageIndex(s.Geometry, row, 1);
    if (!std::equal(s.Page.begin() + first, s.Page.begin() + first + s.Geometry.Width, s.StartPage.begin() + first))
      return true;
  }
  return false;
}

Text NumberedName(const Text& base, int number) {
  const char* suffix = TypedInLowerCase(base) ? ".sav" : ".SAV";
  return number == 0 ? base + suffix : base + "." + IntToText(number) + suffix;
}

Text DirectoryVariable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? Text() : Text(value);
}

// Beside the file; the current directory; the home directory; the
// temporary one. A place whose names the file services could not take (too
// long, wildcards) is passed over.
std::vector<RecoveryPlace> RecoveryPlaces(const EditorState& s) {
  std::vector<RecoveryPlace> places;
  const bool besideFits = !s.FileName.empty() && s.FileName.find_first_of("*?") == Text::npos &&
                          NumberedName(s.FileName, kMaxRecoveryNumber).size() <= kMaxFileName;
  if (besideFits) places.push_back({s.FileName, true});
  places.push_back({"ZENTILE", true});
  if (const Text home = DirectoryVariable("HOME"); !home.empty()) places.push_back({home + "/ZENTILE", false});
  Text temporary = DirectoryVariable("TMPDIR");
  if (temporary.empty()) temporary = "/tmp";
  places.push_back({temporary + "/ZENTILE", false});
  return places;
}

PlaceAnswer WritePlace(const RecoveryPlace& place, const std::vector<std::uint8_t>& bytes, mode_t mode) {
  for (int number = 0; number <= kMaxRecoveryNumber; ++number) {
    const Text name = NumberedName(place.Base, number);
    const Text path = place.DosName ? ResolveFileName(name) : name;
    const NewFileResult result = WriteNewFile(path, bytes.data(), bytes.size(), mode);
    if (result != NewFileResult::Taken) return {result, number};
  }
  return {NewFileResult::Taken, kMaxRecoveryNumber};
}

void WriteAnswer(int channel, const void* bytes, std::size_t size) {
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t put = write(channel, at, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    at += put;
    size -= static_cast<std::size_t>(put);
  }
}

// Runs the work, which fills in the answer of `size` bytes, in a child
// process; false when the child did not answer within the time. A child
// that did not is killed and left behind: it may be stuck in the kernel,
// and waiting for it would hold us with it. Where no child can be made
// (no processes left), the work is done here, as it was before there were
// children: a save that may hang is better than none.
bool AnswerWithin(const std::function<void(void*)>& work, void* answer, std::size_t size, bool stall) {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    work(answer);
    return true;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    work(answer);
    return true;
  }
  if (child == 0) {
    // The signals are the parent's to take; a later hangup must not cut the
    // child's file short or run the parent's handlers twice.
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    close(channel[0]);
    if (stall) for (;;) pause();
    work(answer);
    WriteAnswer(channel[1], answer, size);
    _exit(0);
  }
  close(channel[1]);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kPlaceMilliseconds);
  std::size_t got = 0;
  auto* into = static_cast<char*>(answer);
  while (got < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{channel[0], POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    const ssize_t count = read(channel[0], into + got, size - got);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    got += static_cast<std::size_t>(count);
  }
  close(channel[0]);
  if (got < size) kill(child, SIGKILL);
  int status = 0;
  // A child that answered ends at once. One that is stuck is waited for a
  // moment only: a kill cannot reach it while the kernel holds it.
  if (got == size) {
    waitpid(child, &status, 0);
  } else {
    for (int tries = 0; tries < 10 && waitpid(child, &status, WNOHANG) == 0; ++tries) usleep(10000);
  }
  return got == size;
}

enum class ModeLookUp { Known, NoFile, NoAnswer };

// The rescued file's own permissions, asked of a child too: its disk may
// be the one that stopped answering.
ModeLookUp FileMode(const EditorState& s, mode_t& mode) {
  if (s.FileName.empty()) return ModeLookUp::NoFile;
  const Text name = s.FileName;
  mode_t found = 0;
  const bool answered = AnswerWithin(
      [&name](void* answer) {
        struct stat info;
        const Text path = ResolveFileName(name);
        *static_cast<mode_t*>(answer) = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_mode & 0777 : 0;
      },
      &found, sizeof found, false);
  if (!answered) return ModeLookUp::NoAnswer;
  if (found == 0) return ModeLookUp::NoFile;
  mode = found;
  return ModeLookUp::Known;
}

// Async-signal-safe.
bool WriteAllNow(int fd, const void* bytes, std::size_t size) {
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t put = write(fd, at, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// A file name as the crash rescue keeps it, or empty when it cannot. Only
// the name and its NUL are written: the rest of the place is never read.
void KeepName(const Text& path, std::array<char, kCrashNameSize>& into) {
  into[0] = '\0';
  if (path.empty() || path.size() >= into.size() || path.find('\0') != Text::npos) return;
  std::memcpy(into.data(), path.data(), path.size());
  into[path.size()] = '\0';
}

}  // namespace

void InstallRecovery(EditorState& s) {
  // The crash rescue's places wait for the first key (EditingLoop): until
  // then the page is what start-up filled it with, nothing to rescue, and
  // the look-ups stay out of the time to the first frame.
  s.Crash.Count = 0;
  SetHangupHandler(RecoveryHandler, &s);
  SetCrashHandler(RecoveryCrashHandler, &s);
}

void SetStalledRescuePlace(int place) { gStalledPlace = place; }

Text SaveRecoveryFile(EditorState& s) {
  const PageGeometry& g = s.Geometry;
  if (!InStorage(g, PageRows(g), g.Width) || !PageChanged(s)) return {};
  std::vector<std::uint8_t> bytes;
  std::vector<RecoveryPlace> places;
  try {
    if (IsCanvas(g)) {
      // A canvas no block holds goes whole into an XBin, which zentile
      // opens again by its first bytes whatever the name.
      const std::string xbin = WriteXbin(PagePicture(s, true), true);
      bytes.assign(xbin.begin(), xbin.end());
    } else {
      // The whole page, status line row included: the page itself is never covered.
      ScreenBlock block;
      SizeBlock(block, g.Width, g.LineCount);
      for (int row = 1; row <= g.LineCount; ++row) {
        const int first = PageIndex(g, row, 1);
        std::copy_n(s.Page.begin() + first, g.Width, block.Words.begin() + 1 + (row - 1) * g.Width);
      }
      bytes = BlockFileBytes(block, g.Width, g.LineCount);
    }
    places = RecoveryPlaces(s);
  } catch (const std::bad_alloc&) {
    return "zentile: the page could not be saved: out of memory";
  }
  mode_t mode = kPrivateMode;
  const ModeLookUp lookUp = FileMode(s, mode);
  int index = 0;
  for (const RecoveryPlace& place : places) {
    ++index;
    // The place beside a file whose disk did not answer is on that disk.
    if (lookUp == ModeLookUp::NoAnswer && &place == &places.front() && place.Base == s.FileName) continue;
    PlaceAnswer answer;
    const bool answered = AnswerWithin(
        [&](void* into) { *static_cast<PlaceAnswer*>(into) = WritePlace(place, bytes, mode); },
        &answer, sizeof answer, index == gStalledPlace);
    if (answered && answer.Result == NewFileResult::Written)
      return "zentile: page saved to " + EscapeControls(NumberedName(place.Base, answer.Number));
  }
  return "zentile: the page could not be saved anywhere";
}

void PrepareCrashRescue(EditorState& s) {
  CrashRescue& rescue = s.Crash;
  rescue.Count = 0;
  rescue.Mode = kPrivateMode;
  std::vector<RecoveryPlace> places;
  try {
    places = RecoveryPlaces(s);
    if (!s.FileName.empty()) {
      struct stat info;
      if (stat(ResolveFileName(s.FileName).c_str(), &info) == 0 && S_ISREG(info.st_mode))
        rescue.Mode = info.st_mode & 0777;
    }
    for (const RecoveryPlace& place : places) {
      if (rescue.Count >= kCrashPlaces) break;
      const Text name = NumberedName(place.Base, 0);
      const Text path = place.DosName ? ResolveFileName(name) : name;
      KeepName(path, rescue.Paths[rescue.Count]);
      if (rescue.Paths[rescue.Count][0] == '\0') continue;
      const Text line = "zentile: page saved to " + EscapeControls(name) + "\n";
      KeepName(line, rescue.Lines[rescue.Count]);
      // The handler may read the place as soon as Count takes it in.
      std::atomic_signal_fence(std::memory_order_release);
      ++rescue.Count;
    }
  } catch (const std::bad_alloc&) {
    // A crash then has nowhere to go, which is what it had before.
  }
}

// Async-signal-safe: open, write and close on what PrepareCrashRescue kept
// and on the page's own array. What a crash left of the page may be damaged;
// it is still worth more than nothing.
const char* WriteCrashRescue(const EditorState& s) {
  static_assert(std::endian::native == std::endian::little, "a cell's bytes in memory are the file's: character, then attribute");
  static_assert(sizeof(Cell) == 2);
  if (s.Geometry.LineCount < 1 || s.Geometry.LineCount > kMaxRows) return nullptr;
  const int cells = kColumns * s.Geometry.LineCount;
  bool changed = false;
  for (int i = 0; i < cells && !changed; ++i) changed = s.Page[static_cast<std::size_t>(i)] != s.StartPage[static_cast<std::size_t>(i)];
  if (!changed) return nullptr;
  const unsigned char header[2] = {static_cast<unsigned char>(s.Geometry.LineCount), static_cast<unsigned char>(kColumns)};
  for (int place = 0; place < s.Crash.Count && place < kCrashPlaces; ++place) {
    const int fd = open(s.Crash.Paths[place].data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        s.Crash.Mode);
    if (fd < 0) continue;
    const bool whole = WriteAllNow(fd, header, sizeof header) &&
                       WriteAllNow(fd, s.Page.data(), static_cast<std::size_t>(cells) * sizeof(Cell));
    close(fd);
    if (whole) return s.Crash.Lines[place].data();
  }
  return nullptr;
}
