// The real programs run as another user, nobody, over files that root made:
// what may be read loads, shows and imports; a save refuses what is not the
// user's to write before writing anything, and writes in place what it may
// write but not replace. Only root can make those files and drop to nobody,
// so elsewhere these cases are skipped.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "pty/support/block_file.h"
#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";
const std::string kOld = "\xFF\xFF old bytes";  // no block: nothing loads from it
const std::string kSavedCell("\x01\x01\x00\x00", 4);  // the empty 1 x 1 block at the top left

// Every directory on the way and the file itself open to others.
bool OthersMayRun(const std::string& path) {
  for (std::filesystem::path at = path; !at.empty() && at != at.root_path(); at = at.parent_path()) {
    struct stat info;
    if (stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

class AsNobody : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "permission cases need root, to make the files and run the programs as nobody "
                                        "through setpriv";
    if (access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "permission cases need " << kSetpriv;
    const passwd* user = getpwnam("nobody");
    if (user == nullptr) GTEST_SKIP() << "permission cases need the user nobody";
    if (!OthersMayRun(ZENTILE_BIN) || !OthersMayRun(ZENVIEW_BIN))
      GTEST_SKIP() << "nobody cannot reach the programs under test";
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  }

  // The program in a terminal, as nobody in no group but its own.
  std::unique_ptr<PtySession> Start(const char* binary, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
                                    "--clear-groups", binary};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<PtySession>(kSetpriv, all, OptionsIn(dir_));
  }

  void Directory(const std::string& name, mode_t mode) {
    ASSERT_TRUE(std::filesystem::create_directory(dir_.Path() + "/" + name));
    ASSERT_EQ(chmod((dir_.Path() + "/" + name).c_str(), mode), 0);
  }

  // A file of root's, or of nobody's, with the mode.
  void File(const std::string& name, mode_t mode, bool nobodys = false, const std::string& bytes = kOld) {
    const std::string path = dir_.Write(name, bytes);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    if (nobodys) {
      ASSERT_EQ(chown(path.c_str(), uid_, gid_), 0);
    }
  }

  // Starts the editor on the name, saves the empty cell at the top left
  // under the name the prompt offers, and returns the bottom row's message.
  std::string SaveOffered(const std::string& name) {
    auto editor = Start(ZENTILE_BIN, {name});
    if (!FirstFrameShown(*editor, 10000)) return "no first frame: " + editor->ScreenText();
    Press(*editor, xterm::kF9);
    Press(*editor, xterm::kF1);
    if (!editor->WaitForText(25, 1, "FileName: " + name)) return "no prompt: " + editor->ScreenText();
    Press(*editor, xterm::kEnter);
    if (!editor->WaitForText(25, 1, "Move to Upper-Left corner")) return "no corner: " + editor->ScreenText();
    Press(*editor, xterm::kEnter);
    if (!editor->WaitForText(25, 1, "Move to the Diagonally Opposite corner")) return "no corner: " + editor->ScreenText();
    Press(*editor, xterm::kEnter);
    // The old bytes are no block file, so the save asks before it replaces them.
    editor->WaitFor([&] { return editor->RowText(25).find("Any key") != std::string::npos ||
                                 editor->RowText(25).find("(Y/N)?") != std::string::npos; });
    if (editor->TrimmedRowText(25) == "Replace " + name + " (Y/N)?") Press(*editor, "y");
    editor->WaitFor([&] { return editor->RowText(25).find("Any key") != std::string::npos; });
    const std::string message = editor->TrimmedRowText(25);
    Press(*editor, "x");
    if (!QuitEditor(*editor, 10000)) return "no quit: " + editor->ScreenText();
    return message;
  }

  struct stat Stat(const std::string& name) const {
    struct stat info = {};
    lstat((dir_.Path() + "/" + name).c_str(), &info);
    return info;
  }

  std::set<std::string> Listing(const std::string& name) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() + "/" + name))
      names.insert(entry.path().filename());
    return names;
  }

  ScratchDir dir_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

// Root's 0644 picture and text: nobody may read them, and that is enough.
TEST_F(AsNobody, AnotherUsersFilesLoadShowAndImport) {
  File("pic.bin", 0644, false, BlockFile(1, 3, BlockCells("ABC", 0x1E)));
  File("notes.txt", 0644, false, "TEXT\r\n");

  auto load = Start(ZENTILE_BIN, {"pic"});
  EXPECT_TRUE(load->WaitForText(1, 2, "BC", 10000)) << load->ScreenText();
  EXPECT_TRUE(QuitEditor(*load, 10000)) << load->ScreenText();

  auto import = Start(ZENTILE_BIN, {"notes.txt", "/a"});
  EXPECT_TRUE(import->WaitForText(1, 2, "EXT", 10000)) << import->ScreenText();
  EXPECT_TRUE(QuitEditor(*import, 10000)) << import->ScreenText();

  auto view = Start(ZENVIEW_BIN, {"pic", "3,5"});
  ASSERT_EQ(view->WaitExit(10000), 0) << view->ScreenText();
  EXPECT_EQ(view->RowTextFrom(3, 5).substr(0, 3), "ABC");
}

struct SaveCase {
  const char* Name;
  bool Saved;    // else "Error creating file."
  bool InPlace;  // the same file (inode) holds the new bytes
};

// A save writes where the user may write, in place where a rename could
// not keep the file's owner or its directory is closed; other users' files
// are refused, in a sticky directory too, before a byte is written.
TEST_F(AsNobody, SavesRespectTheFileTheyReplace) {
  Directory("open", 0777);
  Directory("sticky", 01777);
  File("open/theirs.bin", 0644);
  File("open/shared.bin", 0666);
  File("sticky/theirs.bin", 0644);
  File("sticky/shared.bin", 0666);
  File("sticky/mine.bin", 0644, true);
  Directory("locked", 0755);
  File("locked/mine.bin", 0644, true);
  ASSERT_EQ(chmod((dir_.Path() + "/locked").c_str(), 0555), 0);

  const SaveCase kCases[] = {
      {"open/theirs.bin", false, false},
      {"sticky/theirs.bin", false, false},   // not "DISK ERROR!" after the rename fails
      {"open/shared.bin", true, true},       // writable, but a new file would be nobody's
      {"sticky/shared.bin", true, true},
      {"sticky/mine.bin", true, false},      // nobody's own: the atomic rename
      {"locked/mine.bin", true, true},       // a directory that takes no new file
      {"locked/new.bin", false, false},
  };
  for (const SaveCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    const std::string directory = std::filesystem::path(c.Name).parent_path();
    const std::set<std::string> before = Listing(directory);
    const struct stat old = Stat(c.Name);
    const std::string message = SaveOffered(c.Name);
    if (c.Saved) {
      EXPECT_EQ(message, std::string(c.Name) + " saved. Size = 1W X 1H.  Any key . . .");
      EXPECT_EQ(dir_.Read(c.Name), kSavedCell);
      const struct stat now = Stat(c.Name);
      EXPECT_EQ(now.st_uid, old.st_uid) << "the owner is kept";
      EXPECT_EQ(now.st_mode, old.st_mode) << "the mode is kept";
      EXPECT_EQ(now.st_ino == old.st_ino, c.InPlace);
    } else {
      EXPECT_EQ(message, "Error creating file.  Any key...");
      EXPECT_EQ(dir_.Read(c.Name), old.st_ino != 0 ? kOld : "");
    }
    EXPECT_EQ(Listing(directory), before) << "nothing is left beside the file";
  }
}

}  // namespace
