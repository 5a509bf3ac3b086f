// A new file under a name nobody holds, both ways: through an unnamed file,
// and through a hidden one where the file system has no unnamed files.
// Whatever holds the name stays as it was, and no stand-in file is left.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "files/files.h"
#include "support/scratch_dir.h"

namespace {

using WriteWay = NewFileResult (*)(const std::string&, const unsigned char*, std::size_t, mode_t);

// Both ways share one signature, so each test runs the same checks on either; Name tells in a
// failure which one it was.
struct Way {
  const char* Name;
  WriteWay Write;
};

const Way kWays[] = {
    {"unnamed file", WriteNewFile},
    {"hidden file", WriteNewFileThroughHiddenFile},
};

// The zero byte in the middle shows up any handling as a C string, which would stop after three of
// the five bytes.
const unsigned char kBytes[] = {'N', 'E', 'W', 0, 0x1B};

NewFileResult WriteBytes(const Way& way, const std::string& path, mode_t mode = 0600) {
  return way.Write(path, kBytes, sizeof kBytes, mode);
}

// A set makes the order in which the directory is read irrelevant. Names starting with a dot are
// listed too, so a hidden file left behind is noticed.
std::set<std::string> Names(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

// What may hold the name, made in the directory; what it is afterwards must
// be as it was.
struct Holder {
  const char* Name;
  void (*Make)(const ScratchDir& dir);
  bool (*Unchanged)(const ScratchDir& dir);
};

const Holder kHolders[] = {
    {"a file", [](const ScratchDir& d) { d.Write("PAGE.SAV", "old"); },
     [](const ScratchDir& d) { return d.Read("PAGE.SAV") == "old"; }},
    {"a directory", [](const ScratchDir& d) { std::filesystem::create_directory(d.Path() + "/PAGE.SAV"); },
     [](const ScratchDir& d) {
       // The directory must also still be empty, in case a file was put inside it.
       return std::filesystem::is_directory(d.Path() + "/PAGE.SAV") &&
              std::filesystem::is_empty(d.Path() + "/PAGE.SAV");
     }},
    {"a FIFO", [](const ScratchDir& d) { ASSERT_EQ(mkfifo((d.Path() + "/PAGE.SAV").c_str(), 0600), 0); },
     [](const ScratchDir& d) {
       // Asks for the type of the name itself without opening it; opening a FIFO to read could
       // wait for a writer.
       return std::filesystem::is_fifo(std::filesystem::symlink_status(d.Path() + "/PAGE.SAV"));
     }},
    {"a link to a file",
     [](const ScratchDir& d) {
       d.Write("target", "kept");
       std::filesystem::create_symlink("target", d.Path() + "/PAGE.SAV");
     },
     [](const ScratchDir& d) {
       // Both parts matter: the link could be replaced while its target survives, or be followed
       // and the target overwritten.
       return std::filesystem::read_symlink(d.Path() + "/PAGE.SAV") == "target" && d.Read("target") == "kept";
     }},
    {"a dangling link", [](const ScratchDir& d) { std::filesystem::create_symlink("nowhere", d.Path() + "/PAGE.SAV"); },
     [](const ScratchDir& d) {
       // Creating a file through the dangling link would make its target appear, so that must
       // still be absent.
       return std::filesystem::read_symlink(d.Path() + "/PAGE.SAV") == "nowhere" &&
              !std::filesystem::exists(d.Path() + "/nowhere");
     }},
};

TEST(NewFile, AFreeNameGetsTheBytesAndNothingElseIsLeft) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.Name);
    ScratchDir dir;
    EXPECT_EQ(WriteBytes(way, dir.Path() + "/PAGE.SAV"), NewFileResult::Written);
    // The length is given because a string built from the pointer alone would end at the zero
    // byte.
    EXPECT_EQ(dir.Read("PAGE.SAV"), std::string(reinterpret_cast<const char*>(kBytes), sizeof kBytes));
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"PAGE.SAV"});
    struct stat info {};
    ASSERT_EQ(lstat((dir.Path() + "/PAGE.SAV").c_str(), &info), 0);
    // A second name for the same file, wherever it was, would make this count 2.
    EXPECT_EQ(info.st_nlink, 1u) << "the stand-in's name is gone";
  }
}

TEST(NewFile, ATakenNameIsNeverReplacedNorFollowed) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.Name);
    for (const Holder& holder : kHolders) {
      SCOPED_TRACE(holder.Name);
      ScratchDir dir;
      holder.Make(dir);
      // Listed after Make, since the holder brings names of its own, two of them for the link to a
      // file.
      const std::set<std::string> before = Names(dir.Path());
      EXPECT_EQ(WriteBytes(way, dir.Path() + "/PAGE.SAV"), NewFileResult::Taken);
      EXPECT_TRUE(holder.Unchanged(dir));
      EXPECT_EQ(Names(dir.Path()), before) << "no stand-in left";
    }
  }
}

TEST(NewFile, NowhereToWriteIsRefusedAndLeavesNothing) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.Name);
    ScratchDir dir;
    dir.Write("plain", "x");
    // Refused, unlike Taken, means that no file could be made there: the directory is missing, a
    // plain file stands in its place, or the path is empty.
    EXPECT_EQ(WriteBytes(way, dir.Path() + "/missing/PAGE.SAV"), NewFileResult::Refused);
    EXPECT_EQ(WriteBytes(way, dir.Path() + "/plain/PAGE.SAV"), NewFileResult::Refused);
    EXPECT_EQ(WriteBytes(way, ""), NewFileResult::Refused);
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"plain"});
  }
}

// The mode asked for, exactly: the umask neither widens nor narrows it, so a
// rescue of a 0600 file is no one else's to read.
TEST(NewFile, TheFileHasExactlyTheModeAskedFor) {
  const mode_t mask = umask(027);
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.Name);
    for (const mode_t mode : {0600u, 0640u, 0644u, 0666u, 0400u}) {
      SCOPED_TRACE(mode);
      ScratchDir dir;
      ASSERT_EQ(WriteBytes(way, dir.Path() + "/PAGE.SAV", mode), NewFileResult::Written);
      struct stat info {};
      ASSERT_EQ(lstat((dir.Path() + "/PAGE.SAV").c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, mode);
    }
  }
  umask(mask);
}

// The stand-in's name is the C library's random one: a link or file that
// another user put at a name we could foretell does not turn us away.
TEST(NewFile, TheHiddenStandInTakesANameNoOneCouldForetell) {
  ScratchDir dir;
  ScratchDir elsewhere;
  const std::string pid = std::to_string(getpid());
  for (const std::string& planted : {".zentile." + pid + ".part", std::string(".zentile.XXXXXX")})
    std::filesystem::create_symlink(elsewhere.Path() + "/pushed", dir.Path() + "/" + planted);
  EXPECT_EQ(WriteNewFileThroughHiddenFile(dir.Path() + "/PAGE.SAV", kBytes, sizeof kBytes, 0600),
            NewFileResult::Written);
  EXPECT_EQ(dir.Read("PAGE.SAV"), std::string(reinterpret_cast<const char*>(kBytes), sizeof kBytes));
  EXPECT_FALSE(std::filesystem::exists(elsewhere.Path() + "/pushed"));
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"PAGE.SAV", ".zentile." + pid + ".part", ".zentile.XXXXXX"}));
}

}  // namespace
