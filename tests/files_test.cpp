#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/files.h"
#include "support/headless_run.h"

namespace {

using namespace std::string_literals;

// A scratch directory as the current one, holding a few files to find.
class FileServices : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("hello.txt", "hello");
    dir_.Write(".hidden", "h");
    dir_.Write("empty.dat", "");
    // The directory must exist before the next line can put a file in it.
    std::filesystem::create_directory(dir_.Path() + "/sub");
    dir_.Write("sub/inner.bin", "12345");
  }

  // Lists hidden files and subdirectories too, so a forgotten temporary file cannot go unnoticed.
  // Sorting makes the result comparable, because directory iteration has no promised order.
  std::vector<std::string> Entries(const std::string& directory = ".") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() + "/" + directory))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  void MakeReadOnly(const std::string& name) const {
    ASSERT_EQ(chmod((dir_.Path() + "/" + name).c_str(), 0444), 0);
  }

  TempDir dir_;
};

// Two answers are checked per name: whether a file was found and whether the search itself failed.
// A name that is merely absent gives false without an error, while a path that cannot be searched
// gives false with one.
TEST_F(FileServices, FileExistsFindsFirstLikeTheDirectorySearch) {
  struct Case {
    std::string Name;
    bool Exists;
    bool Error;
  };
  const Case kCases[] = {
      {"hello.txt", true, false},
      {"HELLO.TXT", true, false},            // case does not matter
      {"nope.txt", false, false},            // not found is no error
      {"nodir/hello.txt", false, true},      // a missing directory is
      {"hello.txt/x", false, true},          // so is a file used as one
      {"sub", false, false},                 // a directory never counts
      {".hidden", true, false},              // a hidden file does
      {"SUB\\INNER.BIN", true, false},       // backslash separates, case folds
      {"Sub/Inner.Bin", true, false},
      {"*.TXT", true, false},                // wildcards answer for a match
      {"h?llo.*", true, false},
      {"sub\\*", true, false},
      {"*.xyz", false, false},
      {"nodir/*", false, true},
      {"*/inner.bin", false, true},          // wildcards only in the last part
      {"", false, true},                     // names of 1 byte up to the system's limit
      {std::string(79, 'a'), false, false},  // DOS's 78 no longer hold
      {std::string(kMaxFileName + 1, 'a'), false, true},
      {"hello.txt\0junk"s, false, true},     // a NUL would cut the name short
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FileExists(c.Name), c.Exists) << c.Name;
    EXPECT_EQ(FileError(), c.Error) << c.Name;
  }
  // The absolute form resolves too.
  EXPECT_TRUE(FileExists(dir_.Path() + "/HELLO.TXT"));
}

TEST_F(FileServices, FileSizeOfTheFirstMatch) {
  // b.dat is made before a.dat and has another size, so a wildcard result of 7 shows that the
  // first match goes by name and not by age.
  dir_.Write("b.dat", "bbb");
  dir_.Write("a.dat", "aaaaaaa");
  struct Case {
    std::string Name;
    std::int32_t Size;
    bool Error;
  };
  // Unlike FileExists, a missing file is an error here, with -1 as its size. That keeps it apart
  // from an empty file, which gives 0 and no error.
  const Case kCases[] = {
      {"hello.txt", 5, false}, {"EMPTY.DAT", 0, false}, {"missing", -1, true}, {"sub", -1, true},
      {"nodir/x", -1, true},   {"?.DAT", 7, false},     {"*.dat", 7, false},   {"", -1, true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FileSize(c.Name), c.Size) << c.Name;
    EXPECT_EQ(FileError(), c.Error) << c.Name;
  }
}

// The system lets root write to a file whatever its mode says, so this holds for root only if the
// service looks at the mode itself.
TEST_F(FileServices, ReadOnlyFileCannotBeOpenedEvenByRoot) {
  MakeReadOnly("hello.txt");
  // A value that is neither a handle from OpenFile nor kNoFile, so the check below proves that the
  // failed open set it.
  FileHandle handle = 99;
  OpenFile("hello.txt", handle);
  EXPECT_EQ(handle, kNoFile);
  EXPECT_TRUE(FileError());
  // Closing kNoFile is an error too, so a caller that closes after a failed open still finds
  // FileError set.
  CloseFile(handle);
  EXPECT_TRUE(FileError());
}

TEST_F(FileServices, OpenFileRefusesWhatIsNoWritableFile) {
  // A pipe exists and has write permission, but it is no regular file, so existence and mode alone
  // are not enough to accept a name.
  ASSERT_EQ(mkfifo((dir_.Path() + "/pipe").c_str(), 0666), 0);
  for (const std::string name : {"missing", "sub", "pipe", "nodir/hello.txt", "*.txt", ""}) {
    FileHandle handle = 99;
    OpenFile(name, handle);
    EXPECT_EQ(handle, kNoFile) << name;
    EXPECT_TRUE(FileError()) << name;
  }
}

// The counterpart of OpenFile for files that may only be read. The handle must refuse writes, and
// the content is compared after closing to show that nothing got through.
TEST_F(FileServices, OpenFileToReadTakesAReadOnlyFileAndOnlyReads) {
  MakeReadOnly("hello.txt");
  FileHandle handle = kNoFile;
  OpenFileToRead("HELLO.TXT", handle);
  ASSERT_FALSE(FileError());
  // Handles 0 to 4 count as the standard ones and CloseFile refuses them, so an opened file must
  // get a higher number or it could never be closed.
  EXPECT_GE(handle, 5);
  char bytes[5] = {};
  ReadBlock(handle, bytes, 5);
  EXPECT_FALSE(FileError());
  EXPECT_EQ(std::string(bytes, 5), "hello");
  WriteBlock(handle, "x", 1);
  EXPECT_TRUE(FileError());
  CloseFile(handle);
  EXPECT_FALSE(FileError());
  EXPECT_EQ(dir_.Read("hello.txt"), "hello");

  // Opening a pipe to read normally waits for a writer. The service has to turn it away without
  // waiting, or this test would hang instead of failing.
  ASSERT_EQ(mkfifo((dir_.Path() + "/pipe").c_str(), 0666), 0);
  for (const std::string name : {"missing", "sub", "pipe", "nodir/hello.txt", "*.txt", ""}) {
    handle = 99;
    OpenFileToRead(name, handle);
    EXPECT_EQ(handle, kNoFile) << name;
    EXPECT_TRUE(FileError()) << name;
  }
}

TEST_F(FileServices, OpenWriteReadRoundTripAboveTheStandardHandles) {
  FileHandle handle = kNoFile;
  OpenFile("Hello.Txt", handle);
  ASSERT_FALSE(FileError());
  EXPECT_GE(handle, 5);
  WriteBlock(handle, "HEL", 3);
  EXPECT_FALSE(FileError());
  // Reading and writing share one position, which stands at 3 after the write. Without going back,
  // only the last two bytes would be left to read. The handle can be given to lseek because it is
  // a plain file descriptor.
  ASSERT_EQ(lseek(handle, 0, SEEK_SET), 0);
  char bytes[5] = {};
  ReadBlock(handle, bytes, 5);
  EXPECT_FALSE(FileError());
  EXPECT_EQ(std::string(bytes, 5), "HELlo");
  CloseFile(handle);
  EXPECT_FALSE(FileError());
  EXPECT_EQ(dir_.Read("hello.txt"), "HELlo");
  // Closed once, the handle is no longer a file.
  CloseFile(handle);
  EXPECT_TRUE(FileError());
}

// A transfer succeeds only if the full count was moved and the count was not zero. Asking for 8
// bytes of a 5 byte file fails, yet the 5 bytes are delivered.
TEST_F(FileServices, CountsOfZeroAndShortTransfersFail) {
  FileHandle handle = kNoFile;
  OpenFile("hello.txt", handle);
  ASSERT_FALSE(FileError());
  char bytes[8] = {};
  ReadBlock(handle, bytes, 0);
  EXPECT_TRUE(FileError());
  WriteBlock(handle, bytes, 0);
  EXPECT_TRUE(FileError());
  ReadBlock(handle, bytes, 8);
  EXPECT_TRUE(FileError());
  EXPECT_EQ(std::string(bytes, 5), "hello");  // the bytes that were there
  // ReadString takes its count from the size of the string, so an empty one asks for zero bytes
  // and fails like the calls above.
  std::string empty;
  ReadString(handle, empty);
  EXPECT_TRUE(FileError());
  // Any success clears the error left by the failure before it.
  CloseFile(handle);
  EXPECT_FALSE(FileError());

  // One negative handle and one far above those in use: both must give an error.
  for (const FileHandle bad : {FileHandle{-1}, FileHandle{30000}}) {
    ReadBlock(bad, bytes, 1);
    EXPECT_TRUE(FileError());
    WriteBlock(bad, bytes, 1);
    EXPECT_TRUE(FileError());
  }
}

TEST_F(FileServices, StandardHandlesAreNeverClosed) {
  for (FileHandle handle = 0; handle <= 4; ++handle) {
    CloseFile(handle);
    EXPECT_TRUE(FileError()) << handle;
  }
  // The refusals above could still hide a real close, so the descriptors of input, output and
  // error are checked with the system directly.
  for (int fd = 0; fd <= 2; ++fd) EXPECT_NE(fcntl(fd, F_GETFD), -1) << fd;
}

TEST_F(FileServices, ReadStringFillsTheWholeBuffer) {
  dir_.Write("ansi.txt", "\x1b[1mHi\r\n");
  FileHandle handle = kNoFile;
  OpenFile("ANSI.TXT", handle);
  // The size of the string is the number of bytes wanted. The file holds exactly 8: the escape
  // byte, "[1mHi", CR and LF, which come through unchanged as ReadString does not look for line
  // ends.
  std::string buffer(8, ' ');
  ReadString(handle, buffer);
  EXPECT_FALSE(FileError());
  EXPECT_EQ(buffer, "\x1b[1mHi\r\n");
  // The file is used up, so even one more byte is a short read and fails.
  std::string more(1, ' ');
  ReadString(handle, more);
  EXPECT_TRUE(FileError());
  CloseFile(handle);
}

// The result expected from one ReadLine call: the text without its line end, and whether FileError
// is set afterwards.
struct LineStep {
  std::string Line;
  bool Error;
};

// Steps lists the calls in order on one open file, so each step starts where the one before
// stopped. Buffer is the space ReadLine gets, which decides where a long line is cut.
struct LineCase {
  const char* Title;
  std::string Bytes;
  std::size_t Buffer;
  std::vector<LineStep> Steps;
};

// An error with text means the buffer filled before a line end was seen; an error with no text is
// also how the end of the file shows. With a buffer of 4, "ABCD" fills it and gives an error, and
// the next call finds just the line end and returns an empty line. "ABC" and its CR fit, so that
// line succeeds. One Ctrl-Z directly before a line end or the end of the file is dropped, and a
// second one before it stays.
TEST_F(FileServices, ReadLineEndsLinesAtCrLfLfOrLoneCr) {
  const std::string longLine(200, 'x');
  const LineCase kCases[] = {
      {"CR LF, last line without end", "AB\r\nC", 128, {{"AB", false}, {"C", false}, {"", true}}},
      {"lone CR keeps the next byte", "AB\rXC\r\n", 128, {{"AB", false}, {"XC", false}, {"", true}}},
      {"LF alone ends a line", "A\nB\n", 128, {{"A", false}, {"B", false}, {"", true}}},
      {"LF CR is two line ends", "A\n\rB", 128, {{"A", false}, {"", false}, {"B", false}, {"", true}}},
      {"CR CR LF", "A\r\r\nB", 128, {{"A", false}, {"", false}, {"B", false}, {"", true}}},
      {"empty lines", "\r\n\r\n", 128, {{"", false}, {"", false}, {"", true}}},
      {"Ctrl-Z alone as last line", "A\r\n\x1A", 128, {{"A", false}, {"", false}, {"", true}}},
      {"Ctrl-Z ending a line", "A\x1A\r\nB\x1A\x1A", 128, {{"A", false}, {"B\x1A", false}, {"", true}}},
      {"Ctrl-Z inside a line stays", "A\x1A" "B\n", 128, {{"A\x1A" "B", false}, {"", true}}},
      {"NUL is an ordinary byte", "A\0B\n"s, 128, {{"A\0B"s, false}, {"", true}}},
      {"line longer than the buffer", longLine + "\r\nZ", 128,
       {{std::string(128, 'x'), true}, {std::string(72, 'x'), false}, {"Z", false}, {"", true}}},
      {"line exactly the buffer", "ABCD\r\nE", 4, {{"ABCD", true}, {"", false}, {"E", false}, {"", true}}},
      {"CR as the buffer's last byte, LF after", "ABC\r\nD", 4, {{"ABC", false}, {"D", false}, {"", true}}},
      {"CR as the buffer's last byte, no LF", "ABC\rD", 4, {{"ABC", false}, {"D", false}, {"", true}}},
      {"CR as the last byte of the file", "ABC\r", 4, {{"ABC", false}, {"", true}}},
      {"empty file", "", 128, {{"", true}}},
  };
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(c.Title);
    dir_.Write("lines.txt", c.Bytes);
    FileHandle handle = kNoFile;
    OpenFile("lines.txt", handle);
    ASSERT_FALSE(FileError());
    std::string buffer(c.Buffer, ' ');
    for (std::size_t step = 0; step < c.Steps.size(); ++step) {
      const std::string line = ReadLine(handle, buffer);
      EXPECT_EQ(line, c.Steps[step].Line) << "line " << step + 1;
      EXPECT_EQ(FileError(), c.Steps[step].Error) << "line " << step + 1;
      // ReadLine may overwrite the buffer but must not resize it, as its size is the capacity for
      // the next call.
      EXPECT_EQ(buffer.size(), c.Buffer);
      EXPECT_EQ(buffer.substr(0, line.size()), line);  // the line sits in the buffer
    }
    CloseFile(handle);
  }
}

TEST_F(FileServices, SkipLinePassesTheRestOfALineOfAnyLength) {
  // One mebibyte of text. With its first character cut off, a following CR becomes byte 1048576
  // and the LF the byte after it, so the pair is split if the skip reads a mebibyte at a time.
  const std::string mebibyte(1 << 20, 'x');
  const struct {
    const char* Title;
    std::string Bytes;
    bool Skipped;
    std::string Next;  // the line ReadLine gives after the skip
  } kCases[] = {
      {"LF", "abc\nNEXT", true, "NEXT"},
      {"CR LF", "abc\r\nNEXT", true, "NEXT"},
      {"lone CR keeps the next byte", "abc\rNEXT", true, "NEXT"},
      {"LF CR is two line ends", "abc\n\rNEXT", true, ""},
      {"CR LF astride two reads", mebibyte.substr(1) + "\r\nNEXT", true, "NEXT"},
      {"CR ending a read, no LF", mebibyte.substr(1) + "\rNEXT", true, "NEXT"},
      {"line end in the second read", mebibyte + "abc\nNEXT", true, "NEXT"},
      {"no line end", mebibyte + "abc", false, ""},
      {"CR as the last byte", "abc\r", true, ""},
      {"nothing left", "", false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Title);
    dir_.Write("lines.txt", c.Bytes);
    FileHandle handle = kNoFile;
    OpenFile("lines.txt", handle);
    ASSERT_FALSE(FileError());
    EXPECT_EQ(SkipLine(handle), c.Skipped);
    // Running out of file without finding a line end is reported by the false result alone and is
    // no error.
    EXPECT_FALSE(FileError());
    std::string buffer(128, ' ');
    // Reading on shows where the skip stopped: directly after the line end, with no byte of the
    // next line lost.
    EXPECT_EQ(ReadLine(handle, buffer), c.Next);
    CloseFile(handle);
  }
}

TEST_F(FileServices, FileLengthGoesPast2GiB) {
  // Sparse: nothing of it is on the disk.
  const std::int64_t length = (std::int64_t{3} << 30) + 5;
  ASSERT_EQ(truncate(dir_.Write("huge.ans", "").c_str(), length), 0);
  FileHandle handle = kNoFile;
  OpenFile("huge.ans", handle);
  ASSERT_FALSE(FileError());
  EXPECT_EQ(FileLength(handle), length);
  EXPECT_FALSE(FileError());
  CloseFile(handle);
  EXPECT_EQ(FileSize("huge.ans"), INT32_MAX);  // as the PC's call gave it, at most
}

// A buffer without room can hold no line, so the call fails. It must also leave the file position
// alone, which the second read proves by returning the line from its start.
TEST_F(FileServices, ReadLineWithAnEmptyBufferFails) {
  FileHandle handle = kNoFile;
  OpenFile("hello.txt", handle);
  std::string buffer;
  EXPECT_EQ(ReadLine(handle, buffer), "");
  EXPECT_TRUE(FileError());
  std::string one(16, ' ');
  EXPECT_EQ(ReadLine(handle, one), "hello");  // nothing was consumed
  CloseFile(handle);
}

// Each part of the path is matched on its own, first as written and then without regard to case. A
// part that matches nothing keeps its spelling, so "SUB/NEW.BIN" becomes "sub/NEW.BIN".
// Backslashes turn into slashes, but doubled slashes and dots stay as they are.
TEST_F(FileServices, ResolveFileNameFoldsCaseOnlyWhereNeeded) {
  // Two names that differ only in case, which needs a file system that tells them apart. 'T' sorts
  // before 't', so "TWIN.BIN" finds "Twin.bin".
  dir_.Write("Twin.bin", "1");
  dir_.Write("twin.bin", "2");
  struct Case {
    std::string Name, Resolved;
  };
  const Case kCases[] = {
      {"HELLO.TXT", "hello.txt"},
      {"hello.txt", "hello.txt"},
      {"SUB\\INNER.BIN", "sub/inner.bin"},
      {"SUB/NEW.BIN", "sub/NEW.BIN"},     // a new name keeps its spelling
      {"NODIR\\X.BIN", "NODIR/X.BIN"},
      {"TWIN.BIN", "Twin.bin"},           // of several, the first in byte order
      {"twin.bin", "twin.bin"},           // as written when it exists
      {"./SUB/../HELLO.TXT", "./sub/../hello.txt"},
      {"sub//INNER.BIN", "sub//inner.bin"},
  };
  for (const Case& c : kCases) EXPECT_EQ(ResolveFileName(c.Name), c.Resolved) << c.Name;
  EXPECT_EQ(ResolveFileName(dir_.Path() + "\\SUB\\INNER.BIN"), dir_.Path() + "/sub/inner.bin");
}

// Walks through a replacement step by step. The upper-case name must lead both calls to the same
// existing hello.txt, and the target changes only at ReplaceFile.
TEST_F(FileServices, FreshFileReplacesTheTargetKeepingItsPermissions) {
  ASSERT_EQ(chmod((dir_.Path() + "/hello.txt").c_str(), 0640), 0);
  std::string fresh;
  CreateFileBeside("HELLO.TXT", fresh);
  ASSERT_FALSE(FileError());
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(dir_.Read("hello.txt"), "hello");  // the target is not touched yet
  FileHandle handle = kNoFile;
  OpenFile(fresh, handle);
  ASSERT_FALSE(FileError());
  WriteBlock(handle, "new", 3);
  CloseFile(handle);
  ReplaceFile(fresh, "HELLO.TXT");
  EXPECT_FALSE(FileError());
  EXPECT_EQ(dir_.Read("hello.txt"), "new");
  struct stat info;
  ASSERT_EQ(stat((dir_.Path() + "/hello.txt").c_str(), &info), 0);
  // The mask leaves out the file type bits and keeps the permission bits with setuid, setgid and
  // sticky.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{".hidden", "empty.dat", "hello.txt", "sub"}));
}

TEST_F(FileServices, DiscardedFreshFileLeavesNoTrace) {
  // The target made.bin does not exist, and creating a fresh file for it must not bring it into
  // being either.
  std::string fresh;
  CreateFileBeside("sub\\made.bin", fresh);
  ASSERT_FALSE(FileError());
  DiscardFile(fresh);
  EXPECT_FALSE(FileError());
  EXPECT_EQ(Entries("sub"), (std::vector<std::string>{"inner.bin"}));
  // The file is already gone, so discarding it again is an error.
  DiscardFile(fresh);
  EXPECT_TRUE(FileError());
}

// The longest name a directory takes leaves no room for a suffix: the fresh
// file gets a shorter name of its own.
TEST_F(FileServices, FreshFileOfTheLongestNameStillOpens) {
  // NAME_MAX is the limit for a single part of a path, so adding even one character to this name
  // would make it too long.
  const std::string name(NAME_MAX, 'L');
  std::string fresh;
  CreateFileBeside(name, fresh);
  ASSERT_FALSE(FileError());
  FileHandle handle = kNoFile;
  OpenFile(fresh, handle);
  EXPECT_FALSE(FileError());
  WriteBlock(handle, "x", 1);
  CloseFile(handle);
  ReplaceFile(fresh, name);
  EXPECT_FALSE(FileError());
  EXPECT_EQ(dir_.Read(name), "x");
}

TEST_F(FileServices, CreateFileBesideRefusesReadOnlyTargetsBadPathsAndBadNames) {
  MakeReadOnly("hello.txt");
  for (const std::string& name :
       std::vector<std::string>{"hello.txt", "HELLO.TXT", "sub", "nodir/x.bin", "", "a?.bin",
                                std::string(kMaxFileName + 1, 'c')}) {
    // Filled beforehand to prove that a refusal clears it. A caller that went on to open or
    // discard the name would otherwise act on an unrelated file.
    std::string fresh = "stale";
    CreateFileBeside(name, fresh);
    EXPECT_TRUE(FileError()) << name;
    EXPECT_EQ(fresh, "") << name;
  }
  EXPECT_EQ(dir_.Read("hello.txt"), "hello");
  EXPECT_EQ(Entries(), (std::vector<std::string>{".hidden", "empty.dat", "hello.txt", "sub"}));
}

// The safe save as the block writer makes it: fresh file, bytes, replace.
bool Save(const std::string& name, const std::string& bytes) {
  std::string fresh;
  CreateFileBeside(name, fresh);
  if (FileError()) return false;
  FileHandle handle = kNoFile;
  OpenFile(fresh, handle);
  // WriteBlock takes a 16-bit count and refuses zero, so `bytes` must hold between 1 and 65535
  // bytes.
  WriteBlock(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  CloseFile(handle);
  ReplaceFile(fresh, name);
  // FileError has to be read before DiscardFile, which sets it anew and would hide why the
  // replacement failed.
  if (!FileError()) return true;
  DiscardFile(fresh);
  return false;
}

// Uses lstat, so for a link it gives the link's own inode and not that of its target. A missing
// file gives 0 from the cleared structure.
ino_t Inode(const std::string& path) {
  struct stat info = {};
  lstat(path.c_str(), &info);
  return info.st_ino;
}

bool IsLink(const std::string& path) {
  struct stat info = {};
  // With stat the link would be followed and its target examined, so a link would never be
  // recognised.
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Real files in the scratch directory: every name a file had keeps seeing
// it, a link stays a link, and no fresh file is left behind.
TEST_F(FileServices, SavesKeepLinksAndEveryNameOfAFile) {
  const std::string& here = dir_.Path();
  std::filesystem::create_directory(here + "/art");
  dir_.Write("one.bin", "old");
  ASSERT_EQ(link((here + "/one.bin").c_str(), (here + "/two.bin").c_str()), 0);
  dir_.Write("real.bin", "old");
  ASSERT_EQ(symlink("real.bin", (here + "/link.bin").c_str()), 0);
  // A relative link is resolved from the directory that holds it: art/up.bin leads to real.bin one
  // level up, not to a place relative to the current directory.
  ASSERT_EQ(symlink("../real.bin", (here + "/art/up.bin").c_str()), 0);
  ASSERT_EQ(symlink("link.bin", (here + "/chain.bin").c_str()), 0);
  ASSERT_EQ(symlink("art/made.bin", (here + "/dangling.bin").c_str()), 0);
  // Two links that point at each other never reach a file, so saving through them must fail
  // without turning either into a file.
  ASSERT_EQ(symlink("loop2.bin", (here + "/loop1.bin").c_str()), 0);
  ASSERT_EQ(symlink("loop1.bin", (here + "/loop2.bin").c_str()), 0);
  // Taken before the first save. The same number afterwards shows that the file was written in
  // place; putting a new file under the name would cut two.bin off from it.
  const ino_t hardLinked = Inode(here + "/one.bin");

  // Hard links are written in place: the other name sees the new bytes.
  ASSERT_TRUE(Save("ONE.BIN", "hard"));
  EXPECT_EQ(dir_.Read("two.bin"), "hard");
  EXPECT_EQ(Inode(here + "/one.bin"), hardLinked);
  // A shorter save leaves none of the old bytes behind.
  ASSERT_TRUE(Save("two.bin", "h"));
  EXPECT_EQ(dir_.Read("one.bin"), "h");

  struct Case {
    const char* Name;
    const char* Link;    // stays a link
    const char* Target;  // holds the bytes
  };
  const Case kCases[] = {
      {"link.bin", "link.bin", "real.bin"},
      {"ART/UP.BIN", "art/up.bin", "real.bin"},      // relative to the link's own directory
      {"chain.bin", "chain.bin", "real.bin"},        // link to a link
      {"dangling.bin", "dangling.bin", "art/made.bin"},  // the missing target is made
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    // Three of the cases end in real.bin, so each writes text of its own; otherwise bytes left by
    // the case before could pass for a successful save.
    const std::string bytes = std::string("new ") + c.Name;
    ASSERT_TRUE(Save(c.Name, bytes));
    EXPECT_TRUE(IsLink(here + "/" + c.Link));
    EXPECT_EQ(dir_.Read(c.Target), bytes);
  }
  EXPECT_FALSE(Save("loop1.bin", "x"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{".hidden", "art", "chain.bin", "dangling.bin", "empty.dat", "hello.txt",
                                                 "link.bin", "loop1.bin", "loop2.bin", "one.bin", "real.bin", "sub",
                                                 "two.bin"}));
  EXPECT_EQ(Entries("art"), (std::vector<std::string>{"made.bin", "up.bin"}));
}

TEST_F(FileServices, SavesKeepTheModeAndGiveANewFileTheUsualOne) {
  ASSERT_EQ(chmod((dir_.Path() + "/hello.txt").c_str(), 0604), 0);
  ASSERT_TRUE(Save("hello.txt", "kept"));
  struct stat info;
  ASSERT_EQ(stat((dir_.Path() + "/hello.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  // With 027 masked out of the usual 0666, a new file gets 0640. The mask belongs to the whole
  // process, so it is put back before an assertion can leave the test.
  const mode_t mask = umask(027);
  const bool saved = Save("new.bin", "new");
  umask(mask);
  ASSERT_TRUE(saved);
  ASSERT_EQ(stat((dir_.Path() + "/new.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Runs `body` in a child limited to `limit` bytes per file, with SIGXFSZ back
// at its default so that only the file services can keep it alive. The
// child's exit code is the body's result; a signal shows as 128 + signal.
int RunWithFileSizeLimit(rlim_t limit, int (*body)()) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit small = {limit, limit};
    // Exit code 90 keeps a failed setup apart from the small numbers the body returns. The limit
    // is set in the child, so the test program can go on writing larger files.
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(90);
    _exit(body());
  }
  int status = 0;
  // The result is -1 when no child was made or its status could not be collected, a value no exit
  // code can have.
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(FileServices, WriteBeyondTheFileSizeLimitFailsWithoutASignal) {
  // The body becomes a plain function pointer, so the lambda can capture nothing and must report
  // by its return value: 0 when the write failed as it should, 1 when it succeeded, 2 when the
  // file could not be opened.
  const int result = RunWithFileSizeLimit(1000, [] {
    FileHandle handle = kNoFile;
    OpenFile("empty.dat", handle);
    if (FileError()) return 2;
    static const std::string bytes(4000, 'w');
    WriteBlock(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    // Kept before closing, because a successful CloseFile clears the error of the write.
    const bool failed = FileError();
    CloseFile(handle);
    return failed ? 0 : 1;
  });
  EXPECT_EQ(result, 0) << "1: the write succeeded, 128+: a signal ended the child";
}

}  // namespace

namespace {

// RunWithFileSizeLimit for a body that needs its case.
int RunChild(const std::function<int()>& body, rlim_t limit = RLIM_INFINITY) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit small = {limit, limit};
    if (limit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(90);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

constexpr int kSkipped = 77;  // the child could not make its file system

// A page's worth of bytes that no old file holds.
const std::string kNewBlock(9602, 'N');
constexpr std::size_t kDiskPage = 4096;

struct RouteCase {
  const char* What;
  bool HardLinked;  // written in place; else replaced by a fresh file
  std::size_t OldSize;
  int RoomLeft;     // on the full disk, in pages: 3 take the fresh file and no more
};
const RouteCase kRouteCases[] = {
    {"in place, short old file", true, 6, 3},
    {"in place, old file past its first page", true, 5000, 3},
    {"fresh file beside", false, 6, 2},
};

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills the disk but for `pages` pages.
bool FillDisk(const std::string& directory, int pages) {
  const std::string room = directory + "/ROOM";
  if (!(std::ofstream(room, std::ios::binary) << std::string(kDiskPage * static_cast<std::size_t>(pages), 'r')))
    return false;
  const int fd = open((directory + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string page(kDiskPage, 'f');
  while (write(fd, page.data(), page.size()) > 0) {
  }
  while (write(fd, page.data(), 1) > 0) {
  }
  close(fd);
  return unlink(room.c_str()) == 0;
}

// The editor's save of the new block over OLD.BIN, step by step, with
// `beforeSave` run once the old file is there and `beforeReplace` once the
// fresh file is whole. 0 when the save failed
// and every name of the old file still holds its old bytes; else what went
// wrong.
int FailedSaveKeptTheOld(const RouteCase& c, const std::string& directory, const std::function<bool()>& beforeSave,
                         const std::function<bool()>& beforeReplace) {
  const std::string old(c.OldSize, 'o');
  const std::string path = directory + "/OLD.BIN";
  if (!(std::ofstream(path, std::ios::binary) << old)) return 10;
  if (c.HardLinked && link(path.c_str(), (directory + "/TWIN.BIN").c_str()) != 0) return 11;
  if (!beforeSave()) return 12;
  std::string fresh;
  CreateFileBeside(path, fresh);
  bool failed = FileError();
  if (!failed) {
    FileHandle handle = kNoFile;
    OpenFile(fresh, handle);
    WriteBlock(handle, kNewBlock.data(), static_cast<std::uint16_t>(kNewBlock.size()));
    failed = FileError();
    CloseFile(handle);
    if (!failed && !beforeReplace()) return 13;
    if (!failed) {
      ReplaceFile(fresh, path);
      failed = FileError();
    }
    if (failed) DiscardFile(fresh);
  }
  if (!failed) return 1;
  if (ReadAll(path) != old) return 2;
  if (c.HardLinked && ReadAll(directory + "/TWIN.BIN") != old) return 3;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename();
    if (name != "OLD.BIN" && name != "TWIN.BIN" && name != "FILLER") return 4;  // a fresh file left behind
  }
  return 0;
}

const char* Meaning(int result) {
  switch (result) {
    case 0: return "kept";
    case 1: return "the save said it saved";
    case 2: return "the old file was changed";
    case 3: return "its other name was changed";
    case 4: return "a fresh file was left behind";
    default: return "the set-up failed";
  }
}

// A write in place that fails part way, after any room was reserved: once
// the fresh file is whole, the file size limit stops the new bytes at 8192,
// past the old file's end.
TEST_F(FileServices, AnInPlaceSaveWhoseWriteFailsPartWayLeavesTheOldFile) {
  for (const RouteCase& c : kRouteCases) {
    if (!c.HardLinked) continue;  // a rename writes nothing more
    SCOPED_TRACE(c.What);
    const std::string directory = dir_.Path() + "/" + std::to_string(&c - kRouteCases);
    ASSERT_TRUE(std::filesystem::create_directory(directory));
    const int result = RunChild([&] {
      return FailedSaveKeptTheOld(c, directory, [] { return true; }, [] {
        const rlimit small = {8192, 8192};
        return setrlimit(RLIMIT_FSIZE, &small) == 0;
      });
    });
    EXPECT_EQ(result, 0) << Meaning(result);
  }
}

// A tmpfs of its own, full but for room for the fresh file at most, in a
// mount namespace of the child.
TEST_F(FileServices, ASaveOnAFullDiskLeavesTheOldFile) {
  if (geteuid() != 0) GTEST_SKIP() << "a full disk of its own needs root, to mount a tiny tmpfs";
  for (const RouteCase& c : kRouteCases) {
    SCOPED_TRACE(c.What);
    const std::string directory = dir_.Path() + "/" + std::to_string(&c - kRouteCases);
    ASSERT_TRUE(std::filesystem::create_directory(directory));
    const int result = RunChild([&] {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kSkipped;
      if (mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=64k") != 0) return kSkipped;
      return FailedSaveKeptTheOld(c, directory, [&] { return FillDisk(directory, c.RoomLeft); }, [] { return true; });
    });
    if (result == kSkipped) GTEST_SKIP() << "no tmpfs could be mounted in a mount namespace here (unshare or mount refused)";
    EXPECT_EQ(result, 0) << Meaning(result);
  }
}

}  // namespace

// The folder services the font library looks with: names as the system
// spells them, links followed, nothing that is not a regular file.
TEST(Folders, ListRegularFilesSortedAndFollowLinks) {
  ScratchDir dir;
  dir.Write("b.tdf", "b");
  dir.Write("A.tdf", "a");
  dir.Write(".hidden", "h");
  std::filesystem::create_directory(dir.Path() + "/folder.tdf");
  std::filesystem::create_symlink(dir.Path() + "/b.tdf", dir.Path() + "/link");
  std::filesystem::create_symlink(dir.Path() + "/nowhere", dir.Path() + "/dangling");
  std::filesystem::create_symlink(dir.Path() + "/folder.tdf", dir.Path() + "/to-folder");
  mkfifo((dir.Path() + "/pipe").c_str(), 0600);
  const std::vector<std::string> want = {dir.Path() + "/.hidden", dir.Path() + "/A.tdf", dir.Path() + "/b.tdf",
                                         dir.Path() + "/link"};
  EXPECT_EQ(RegularFilesIn(dir.Path()), want);
  EXPECT_EQ(RegularFilesIn(dir.Path() + "/"), want);  // one slash between, however the folder ends
  EXPECT_TRUE(RegularFilesIn(dir.Path() + "/folder.tdf").empty());
  EXPECT_TRUE(RegularFilesIn(dir.Path() + "/missing").empty());
  EXPECT_TRUE(RegularFilesIn(dir.Path() + "/b.tdf").empty());

  EXPECT_TRUE(IsFolder(dir.Path()));
  EXPECT_TRUE(IsFolder(dir.Path() + "/to-folder"));
  EXPECT_FALSE(IsFolder(dir.Path() + "/b.tdf"));
  EXPECT_FALSE(IsFolder(dir.Path() + "/missing"));
  EXPECT_FALSE(IsFolder(""));
  EXPECT_TRUE(PathExists(dir.Path() + "/pipe"));
  EXPECT_TRUE(PathExists(dir.Path() + "/link"));
  EXPECT_FALSE(PathExists(dir.Path() + "/dangling"));
  EXPECT_FALSE(PathExists(""));
}

TEST(Folders, JoinAndParentNames) {
  const struct {
    const char* Path;
    const char* Parent;
  } parents[] = {
      {"/usr/bin/zentile", "/usr/bin"}, {"/zentile", "/"}, {"/", "/"},         {"zentile", ""},
      {"a/b", "a"},                     {"/usr//bin", "/usr"}, {"/usr/bin/", "/usr"}, {"", ""},
  };
  for (const auto& c : parents) EXPECT_EQ(ParentFolder(c.Path), c.Parent) << c.Path;
  EXPECT_EQ(JoinPath("/usr/share", "fonts"), "/usr/share/fonts");
  EXPECT_EQ(JoinPath("/usr/share/", "fonts"), "/usr/share/fonts");
  EXPECT_EQ(JoinPath("", "fonts"), "fonts");
  EXPECT_EQ(JoinPath("/", "fonts"), "/fonts");
}

TEST(Folders, TheProgramIsWhereTheKernelSaysItIs) {
  EXPECT_EQ(ProgramPath(), std::filesystem::read_symlink("/proc/self/exe").string());
}
