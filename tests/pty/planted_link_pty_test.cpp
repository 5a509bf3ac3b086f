// Links that another user, nobody, planted where everyone may write: a save
// by root follows one only where the kernel's rule for such directories
// would, whatever fs.protected_symlinks says. Root makes the files and
// nobody the links (through setpriv), so elsewhere these cases are skipped.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "pty/support/block_file.h"
#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr const char* kProtectedSymlinks = "/proc/sys/fs/protected_symlinks";
const std::string kRootsBytes = "\xFF\xFF root's own";  // no block: nothing loads from it

std::optional<std::string> ReadSetting() {
  std::ifstream in(kProtectedSymlinks);
  std::string value;
  if (!(in >> value)) return std::nullopt;
  return value;
}

bool WriteSetting(const std::string& value) {
  std::ofstream out(kProtectedSymlinks);
  out << value << '\n';
  out.flush();
  return out.good() && ReadSetting() == value;
}

// The setting as the case wants it, and back as it was afterwards.
class ScopedSetting {
 public:
  explicit ScopedSetting(const std::string& value) : old_(ReadSetting()) {
    set_ = old_ && (*old_ == value || WriteSetting(value));
  }
  ~ScopedSetting() {
    if (old_ && set_) WriteSetting(*old_);
  }
  bool Set() const { return set_; }

 private:
  std::optional<std::string> old_;
  bool set_ = false;
};

struct LinkCase {
  const char* Name;    // the link a save is given
  const char* Target;  // where it points, from the scratch directory
  bool Followed;       // the kernel's rule follows it: the save lands in the target
};

// sticky: 1777 and root's; open: 0777 without the sticky bit; theirs: 1777
// and nobody's. Every link is nobody's but "sticky/mine.bin", root's own.
const LinkCase kLinkCases[] = {
    {"sticky/planted.bin", "closed/target.bin", false},
    {"sticky/dangling.bin", "closed/made.bin", false},  // would make a file in root's closed directory
    {"sticky/through/target.bin", "closed/target.bin", false},  // a link on the way counts too
    {"sticky/mine.bin", "closed/mine.bin", true},
    {"open/planted.bin", "closed/open.bin", true},
    {"theirs/planted.bin", "closed/theirs.bin", true},  // the directory's owner owns the link
};

class PlantedLink : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "planted links need root, to save as root over links nobody made";
    if (access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "planted links need " << kSetpriv;
    const passwd* user = getpwnam("nobody");
    if (user == nullptr) GTEST_SKIP() << "planted links need the user nobody";
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    if (!ReadSetting()) GTEST_SKIP() << kProtectedSymlinks << " cannot be read here";
  }

  std::string At(const std::string& name) const { return dir_.Path() + "/" + name; }

  // Fresh directories and files for one setting, and nobody's links in them.
  void Prepare() {
    std::error_code ignored;
    for (const char* name : {"sticky", "open", "theirs", "closed"}) std::filesystem::remove_all(At(name), ignored);
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
    for (const auto& [name, mode] : {std::pair{"sticky", 01777}, {"open", 0777}, {"theirs", 01777}, {"closed", 0700}}) {
      ASSERT_EQ(mkdir(At(name).c_str(), 0700), 0) << name;
      ASSERT_EQ(chmod(At(name).c_str(), static_cast<mode_t>(mode)), 0) << name;
    }
    ASSERT_EQ(chown(At("theirs").c_str(), uid_, gid_), 0);
    for (const char* name : {"target.bin", "mine.bin", "open.bin", "theirs.bin"}) {
      dir_.Write(std::string("closed/") + name, kRootsBytes);
      ASSERT_EQ(chmod(At(std::string("closed/") + name).c_str(), 0644), 0);
    }
    for (const LinkCase& c : kLinkCases) {
      const std::string link = At(c.Name);
      if (std::string(c.Name) == "sticky/mine.bin") {
        ASSERT_EQ(symlink(At(c.Target).c_str(), link.c_str()), 0);
      } else if (std::string(c.Name) == "sticky/through/target.bin") {
        ASSERT_EQ(Plant(At("closed"), At("sticky/through")), 0);
      } else {
        ASSERT_EQ(Plant(At(c.Target), link), 0) << c.Name;
      }
    }
  }

  // A link made by nobody.
  int Plant(const std::string& target, const std::string& link) const {
    const std::string command = std::string(kSetpriv) + " --reuid=" + std::to_string(uid_) +
                                " --regid=" + std::to_string(gid_) + " --clear-groups ln -s '" + target + "' '" +
                                link + "'";
    return std::system(command.c_str());
  }

  // Every case under each setting that can be made here.
  void ForEachSetting(const std::function<void()>& body) {
    int ran = 0;
    for (const char* value : {"0", "1"}) {
      ScopedSetting setting(value);
      if (!setting.Set()) {
        std::cout << "fs.protected_symlinks cannot be set to " << value << " here: those cases are skipped\n";
        continue;
      }
      SCOPED_TRACE(std::string("fs.protected_symlinks = ") + value);
      Prepare();
      if (HasFatalFailure()) return;
      body();
      ++ran;
    }
    if (ran == 0) GTEST_SKIP() << "fs.protected_symlinks can be set to neither 0 nor 1 here";
  }

  void ExpectOutcome(const LinkCase& c, bool saved, const std::string& bytes) {
    EXPECT_EQ(saved, c.Followed);
    if (c.Followed) {
      EXPECT_EQ(dir_.Read(c.Target), bytes);
    } else {
      const bool existed = std::string(c.Target) != "closed/made.bin";
      EXPECT_EQ(std::filesystem::exists(At(c.Target)), existed) << "nothing is made behind the link";
      if (existed) {
        EXPECT_EQ(dir_.Read(c.Target), kRootsBytes);
      }
    }
    struct stat info;
    EXPECT_EQ(lstat(At(c.Name).c_str(), &info), 0);
    if (std::string(c.Name) != "sticky/through/target.bin") {
      EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays";
    }
  }

  ScratchDir dir_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

// The editor's save, F9 F1 with the offered name and the corners at the top left.
TEST_F(PlantedLink, TheEditorSavesThroughALinkOnlyWhereTheKernelWould) {
  ForEachSetting([&] {
    for (const LinkCase& c : kLinkCases) {
      SCOPED_TRACE(c.Name);
      PtySession editor(ZENTILE_BIN, {c.Name}, OptionsIn(dir_));
      ASSERT_TRUE(FirstFrameShown(editor, 10000)) << editor.ScreenText();
      Press(editor, "X");
      ASSERT_TRUE(editor.WaitForText(1, 1, "X")) << editor.ScreenText();
      Press(editor, xterm::kLeft);
      ASSERT_TRUE(PositionShown(editor, 1, 1)) << editor.ScreenText();
      Press(editor, xterm::kF9);
      Press(editor, xterm::kF1);
      ASSERT_TRUE(editor.WaitForText(25, 1, std::string("FileName: ") + c.Name)) << editor.ScreenText();
      Press(editor, xterm::kEnter);
      ASSERT_TRUE(editor.WaitForText(25, 1, "Move to Upper-Left corner")) << editor.ScreenText();
      Press(editor, xterm::kEnter);
      ASSERT_TRUE(editor.WaitForText(25, 1, "Move to the Diagonally Opposite corner")) << editor.ScreenText();
      Press(editor, xterm::kEnter);
      editor.WaitFor([&] { return editor.RowText(25).find("Any key") != std::string::npos; });
      const std::string message = editor.TrimmedRowText(25);
      const bool saved = message == std::string(c.Name) + " saved. Size = 1W X 1H.  Any key . . .";
      if (!c.Followed) {
        EXPECT_EQ(message, "Error creating file.  Any key...");
      }
      ExpectOutcome(c, saved, BlockFile(1, 1, BlockCells("X", 0x07)));
      Press(editor, "x");
      EXPECT_TRUE(QuitEditor(editor, 10000)) << editor.ScreenText();
    }
  });
}

// zenview --ansi -o through the same links.
TEST_F(PlantedLink, TheViewersExportWritesThroughALinkOnlyWhereTheKernelWould) {
  ForEachSetting([&] {
    dir_.Write("pic.bin", BlockFile(1, 2, BlockCells("OK", 0x1E)));
    const std::string expected = [&] {
      const std::string command = std::string(ZENVIEW_BIN) + " --ansi '" + At("pic.bin") + "'";
      std::string out;
      if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        pclose(pipe);
      }
      return out;
    }();
    ASSERT_FALSE(expected.empty());
    for (const LinkCase& c : kLinkCases) {
      SCOPED_TRACE(c.Name);
      const std::string command = "cd '" + dir_.Path() + "' && " + ZENVIEW_BIN + " --ansi pic.bin -o '" + c.Name +
                                  "' 2>err.txt";
      const int status = std::system(command.c_str());
      const bool saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!c.Followed) {
        EXPECT_EQ(dir_.Read("err.txt"), "ERROR! Error writing file.\n");
      }
      ExpectOutcome(c, saved, expected);
    }
  });
}

}  // namespace
