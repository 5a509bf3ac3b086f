// The recovery save on its own: where a changed page goes when the place
// beside its file is taken or refused, and that nothing is ever replaced.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "support/headless_run.h"

namespace {

// Sets (or with nullopt removes) an environment variable for one test.
class ScopedVariable {
 public:
  // The old value is copied before the change, because setenv and unsetenv may invalidate the
  // pointer getenv returned.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  // Variables of one name may nest, as HOME does inside a test: the inner one puts back what the
  // fixture set, and the fixture's then restores the caller's. A variable that was absent is
  // removed again, not left empty.
  ~ScopedVariable() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The temporary stream closes at the end of the statement, so the bytes are in the file on return.
// An existing file is truncated, and a failed open goes unreported.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Names only, without descending. A directory that cannot be opened gives an empty set, just as an
// empty one does.
std::set<std::string> Listing(const std::string& directory) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
    names.insert(entry.path().filename().string());
  return names;
}

// Gives each test its own HOME and TMPDIR, so that the fallback places are empty at the start and
// can be listed whole afterwards.
class RecoverySaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = std::make_unique<EditorState>();
    // Marks in the first and the last cell make a shifted or shortened page differ from the
    // expected bytes.
    SetPageCell(*s, 1, 1, MakeCell('R', 0x1E));
    SetPageCell(*s, 25, 80, MakeCell('Z', 0x07));
  }
  // The bytes a saved page must have.
  std::string PageFile() const {
    // Braces make this two characters, the row count and the column count. With 2000 cells of two
    // bytes each, character before attribute, the whole comes to 4002 bytes.
    std::string bytes = {25, 80};
    for (int i = 0; i < 80 * 25; ++i) {
      bytes += static_cast<char>(CellCharacter(s->Page[i]));
      bytes += static_cast<char>(CellAttribute(s->Page[i]));
    }
    return bytes;
  }

  TempDir dir;  // the current directory
  ScratchDir home;
  ScratchDir temporary;
  // The directories must be declared before the variables that take their paths. Destruction runs
  // backwards, so the environment is restored before they go.
  ScopedVariable homeVariable{"HOME", home.Path()};
  ScopedVariable temporaryVariable{"TMPDIR", temporary.Path()};
  std::unique_ptr<EditorState> s;
};

TEST_F(RecoverySaveTest, ANameTakenByAnythingAtAllIsPassedOver) {
  const struct {
    const char* What;
    // Gets the full path of the name the save would try first. The last case cuts the 11
    // characters of "PIC.BIN.SAV" off it to put a lower-case name in the same directory.
    std::function<void(const std::string&)> Take;
  } cases[] = {
      {"file", [](const std::string& path) { WriteFile(path, "old"); }},
      {"directory", [](const std::string& path) { mkdir(path.c_str(), 0755); }},
      {"FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0644); }},
      {"link to nowhere", [](const std::string& path) { symlink("nowhere", path.c_str()); }},
      {"link to a file", [](const std::string& path) {
         WriteFile(path + ".target", "kept");
         symlink((path + ".target").c_str(), path.c_str());
       }},
      {"other case", [](const std::string& path) { WriteFile(path.substr(0, path.size() - 11) + "pic.bin.sav", "x"); }},
  };
  for (const auto& c : cases) {
    TempDir here;
    s->FileName = "PIC.BIN";
    c.Take(here.Path() + "/PIC.BIN.SAV");
    // Taken after the name is occupied, so it includes the extra ".target" file that one case
    // makes.
    const std::set<std::string> before = Listing(here.Path());
    EXPECT_EQ(SaveRecoveryFile(*s), "zentile: page saved to PIC.BIN.1.SAV") << c.What;
    EXPECT_TRUE(here.Read("PIC.BIN.1.SAV") == PageFile()) << c.What;
    std::set<std::string> after = Listing(here.Path());
    // Erasing the expected file must remove exactly one name; what remains is then compared with
    // the earlier listing, so a leftover working file would fail the case.
    EXPECT_EQ(after.erase("PIC.BIN.1.SAV"), 1u) << c.What;
    EXPECT_EQ(after, before) << c.What << ": nothing else made, nothing left behind";
    EXPECT_FALSE(std::filesystem::exists(here.Path() + "/nowhere")) << c.What << ": no link followed";
  }
}

// The order the cases pin down is beside the file, then ZENTILE.SAV in the current directory, in
// HOME and in TMPDIR. A HOME that is unset is passed over like one that cannot be written.
TEST_F(RecoverySaveTest, EachPlaceThatCannotTakeItHandsOnToTheNext) {
  // Its parent directories do not exist either, so creating a file there fails whatever rights the
  // test runs with.
  const std::string unusable = dir.Path() + "/no/such/directory";
  const std::string longName(kMaxFileName - 2, 'L');  // no room left for ".SAV"
  const struct {
    const char* FileName;
    bool CurrentUsable;
    // In both columns "h" and "t" stand for the fixture's directories, nullopt removes the
    // variable, and any other text is used as the path itself.
    std::optional<std::string> Home;
    std::optional<std::string> Temporary;
    std::string Line;   // after "zentile: "
    std::string Where;  // the directory that holds it, "" for none
  } cases[] = {
      {"NODIR\\PIC.BIN", true, "h", "t", "page saved to ZENTILE.SAV", "."},
      {"P*.BIN", true, "h", "t", "page saved to ZENTILE.SAV", "."},
      {longName.c_str(), true, "h", "t", "page saved to ZENTILE.SAV", "."},
      {"NODIR\\PIC.BIN", false, "h", "t", "page saved to " + home.Path() + "/ZENTILE.SAV", home.Path()},
      {"NODIR\\PIC.BIN", false, unusable, "t", "page saved to " + temporary.Path() + "/ZENTILE.SAV",
       temporary.Path()},
      {"NODIR\\PIC.BIN", false, std::nullopt, "t", "page saved to " + temporary.Path() + "/ZENTILE.SAV",
       temporary.Path()},
      {"NODIR\\PIC.BIN", false, unusable, unusable, "the page could not be saved anywhere", ""},
  };
  for (const auto& c : cases) {
    // Made anew for each case, since a case may remove it and the others must find it empty.
    const std::string cwd = dir.Path() + "/cwd";
    std::filesystem::create_directory(cwd);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    // A directory removed under us takes nothing, even from root.
    if (!c.CurrentUsable) rmdir(cwd.c_str());
    ScopedVariable homeHere("HOME", c.Home == "h" ? std::optional(home.Path()) : c.Home);
    ScopedVariable temporaryHere("TMPDIR", c.Temporary == "t" ? std::optional(temporary.Path()) : c.Temporary);
    s->FileName = c.FileName;
    EXPECT_EQ(SaveRecoveryFile(*s), "zentile: " + c.Line) << c.FileName << " " << c.CurrentUsable;
    const std::string where = c.Where == "." ? cwd : c.Where;
    if (!where.empty()) {
      EXPECT_EQ(Listing(where), std::set<std::string>{"ZENTILE.SAV"});
      std::ifstream in(where + "/ZENTILE.SAV", std::ios::binary);
      EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == PageFile());
      // Two cases in a row save to the temporary directory; without this the second would find the
      // name taken and get a number.
      std::filesystem::remove(where + "/ZENTILE.SAV");
    }
    // Leaves the directory before it is deleted. The path is absolute because the current
    // directory may no longer exist.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    std::filesystem::remove_all(cwd);
  }
  // Each expected save was removed in the loop, so anything still here was written to a place that
  // should have been passed over.
  EXPECT_EQ(Listing(home.Path()), std::set<std::string>{});
  EXPECT_EQ(Listing(temporary.Path()), std::set<std::string>{});
}

// With the current directory gone and HOME unset, only TMPDIR is left. Two names are taken there,
// so the number goes up to 2, placed before the extension.
TEST_F(RecoverySaveTest, FallbackPlacesNumberTheirNamesToo) {
  const std::string cwd = dir.Path() + "/gone";
  std::filesystem::create_directory(cwd);
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  rmdir(cwd.c_str());
  for (const char* taken : {"ZENTILE.SAV", "ZENTILE.1.SAV"}) WriteFile(temporary.Path() + "/" + taken, "x");
  ScopedVariable noHome("HOME", std::nullopt);
  EXPECT_EQ(SaveRecoveryFile(*s), "zentile: page saved to " + temporary.Path() + "/ZENTILE.2.SAV");
  EXPECT_EQ(temporary.Read("ZENTILE.SAV"), "x");
  EXPECT_TRUE(temporary.Read("ZENTILE.2.SAV") == PageFile());
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
}

TEST_F(RecoverySaveTest, TheSuffixFollowsTheCaseTheNameWasTypedIn) {
  s->FileName = "art/pic.bin";
  ASSERT_TRUE(std::filesystem::create_directory(dir.Path() + "/art"));
  EXPECT_EQ(SaveRecoveryFile(*s), "zentile: page saved to art/pic.bin.sav");
  EXPECT_EQ(SaveRecoveryFile(*s), "zentile: page saved to art/pic.bin.1.sav");
  // Both earlier saves count as taken although their case differs, so the number is 2. The message
  // keeps the directory as typed, while the file lands in "art".
  s->FileName = "ART/PIC.BIN";  // the directory found whatever its case
  EXPECT_EQ(SaveRecoveryFile(*s), "zentile: page saved to ART/PIC.BIN.2.SAV");
  EXPECT_TRUE(dir.Read("art/PIC.BIN.2.SAV") == PageFile());
}

TEST_F(RecoverySaveTest, ControlBytesInTheNameAreShownEscaped) {
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape before it. Only the message is escaped; the file on disk keeps the raw bytes.
  s->FileName = "A\x1b]0;OWNED\x07\x9b" "B";
  const std::string line = SaveRecoveryFile(*s);
  EXPECT_EQ(line, "zentile: page saved to A\\x1b]0;OWNED\\x07\\x9bB.SAV");
  EXPECT_TRUE(dir.Read(s->FileName + ".SAV") == PageFile());
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A rescue is as private as the file it rescues, and a page of no file is
// the user's alone: never the umask's 0644, in the shared /tmp least of all.
TEST_F(RecoverySaveTest, ARescueHasTheModeOfItsFileOrElse0600) {
  const mode_t mask = umask(022);
  const struct {
    const char* What;
    mode_t FileMode;  // 0: no such file
    bool Beside;      // else only the temporary directory takes it
    mode_t Expected;
  } cases[] = {
      {"a private file", 0600, true, 0600},
      {"a group's file", 0640, true, 0640},
      {"anyone's file", 0666, true, 0666},
      {"a new file", 0, true, 0600},
      {"a new file, rescued in the temporary directory", 0, false, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string cwd = dir.Path() + "/cwd";
    ASSERT_TRUE(std::filesystem::create_directory(cwd));
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    s->FileName = c.Beside ? "PIC.BIN" : "NODIR\\PIC.BIN";
    if (c.FileMode != 0) {
      WriteFile(cwd + "/PIC.BIN", "old");
      ASSERT_EQ(chmod((cwd + "/PIC.BIN").c_str(), c.FileMode), 0);
    }
    if (!c.Beside) rmdir(cwd.c_str());
    ScopedVariable noHome("HOME", std::nullopt);
    const std::string saved = c.Beside ? cwd + "/PIC.BIN.SAV" : temporary.Path() + "/ZENTILE.SAV";
    EXPECT_NE(SaveRecoveryFile(*s).find("page saved to"), std::string::npos);
    EXPECT_EQ(ModeOf(saved), c.Expected);
    std::filesystem::remove(saved);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    std::filesystem::remove_all(cwd);
  }
  umask(mask);
}

// A place whose writer never finishes (a disk that stopped answering) is
// given up after its time, and the page goes to the next place.
TEST_F(RecoverySaveTest, APlaceThatDoesNotAnswerHandsOnToTheNext) {
  s->FileName = "PIC.BIN";
  const struct {
    int Stalled;
    std::string Line;
  } cases[] = {
      {1, "page saved to ZENTILE.SAV"},
      {2, "page saved to PIC.BIN.SAV"},  // a later place stalls nothing before it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stalled);
    SetStalledRescuePlace(c.Stalled);
    const std::string line = SaveRecoveryFile(*s);
    SetStalledRescuePlace(0);
    EXPECT_EQ(line, "zentile: " + c.Line);
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{c.Line.substr(14)});
    EXPECT_TRUE(dir.Read(c.Line.substr(14)) == PageFile());
    std::filesystem::remove(dir.Path() + "/" + c.Line.substr(14));
  }
}

// Where no child process can be made, the places are written by the editor
// itself, as before: a rescue that might wait is better than none. Only
// root can take a user's processes away (nobody, with a limit of none).
TEST_F(RecoverySaveTest, WithNoChildProcessLeftThePageIsStillSaved) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as nobody with no processes to spare";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "needs the user nobody";
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  s->FileName = "PIC.BIN";
  const pid_t child = fork();
  if (child == 0) {
    const rlimit none = {0, 0};
    if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0 || setrlimit(RLIMIT_NPROC, &none) != 0) _exit(2);
    if (fork() >= 0 || errno != EAGAIN) _exit(3);  // the limit holds
    _exit(SaveRecoveryFile(*s) == "zentile: page saved to PIC.BIN.SAV" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not saved, 2 or 3: the limit could not be set";
  EXPECT_TRUE(dir.Read("PIC.BIN.SAV") == PageFile());
}

// The crash rescue writes the page's own array in the place kept for it.
TEST_F(RecoverySaveTest, ACrashWritesThePageWhereItWasToldTo) {
  s->FileName = "PIC.BIN";
  WriteFile(dir.Path() + "/PIC.BIN", "old");
  ASSERT_EQ(chmod((dir.Path() + "/PIC.BIN").c_str(), 0640), 0);
  PrepareCrashRescue(*s);
  WriteCrashRescue(*s);
  EXPECT_TRUE(dir.Read("PIC.BIN.SAV") == PageFile());
  EXPECT_EQ(ModeOf(dir.Path() + "/PIC.BIN.SAV"), 0640u);
  // Taken now: the next kept place.
  WriteCrashRescue(*s);
  EXPECT_TRUE(dir.Read("ZENTILE.SAV") == PageFile());
  // Nothing changed, nothing written.
  s->StartPage = s->Page;
  WriteCrashRescue(*s);
  EXPECT_EQ(Listing(home.Path()), std::set<std::string>{});
}

TEST(EscapeControls, OnlyControlsAndBrokenUtf8AreEscaped) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"PIC.BIN", "PIC.BIN"},
      {"NODIR\\PIC.BIN", "NODIR\\PIC.BIN"},
      {"\x1b[2J", "\\x1b[2J"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},          // UTF-8 stays
      {"\xc2\x9b" "1m", "\\xc2\\x9b1m"},       // C1 CSI as UTF-8
      {"\x9b" "1m", "\\x9b1m"},                // C1 CSI as a byte
      {"\xe2\x94\x80", "\xe2\x94\x80"},        // box drawing
      {"\xe2\x94", "\\xe2\\x94"},              // cut short
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},     // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.In), c.Out) << c.In;
  // Needs an explicit length: as a plain C string in the table it would end at the NUL.
  EXPECT_EQ(EscapeControls(std::string("a\0b", 3)), "a\\x00b");
}

}  // namespace
