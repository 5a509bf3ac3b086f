// The recovery save of the real editor under the ways a terminal really goes
// away: bursts of signals, every signal that ends it from outside, the
// terminal closed under it, a tmux window killed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"

namespace {

const std::string kTyped = "Keep";

// Starts the editor on PIC in the directory and types the text on row 1.
bool StartAndType(PtySession& editor) {
  if (!FirstFrameShown(editor)) return false;
  for (std::size_t i = 0; i < kTyped.size(); ++i) {
    editor.Type(kTyped.substr(i, 1));
    if (!editor.WaitForText(1, 1, kTyped.substr(0, i + 1) + "+")) return false;
  }
  return true;
}

// The directory holds PIC.BIN.SAV with the typed text and nothing else.
::testing::AssertionResult PageRecovered(const ScratchDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.insert(entry.path().filename().string());
  if (names != std::set<std::string>{"PIC.BIN.SAV"}) {
    std::string listing;
    for (const std::string& name : names) listing += " [" + name + "]";
    return ::testing::AssertionFailure() << "the directory holds" << listing;
  }
  const std::string saved = dir.Read("PIC.BIN.SAV");
  if (saved.size() != 2u + 2 * 80 * 25) return ::testing::AssertionFailure() << saved.size() << " bytes";
  for (std::size_t i = 0; i < kTyped.size(); ++i)
    if (saved[2 + 2 * i] != kTyped[i]) return ::testing::AssertionFailure() << "cell " << i << " differs";
  return ::testing::AssertionSuccess();
}

bool SaidWhere(PtySession& editor) {
  return editor.ScreenText().find("zentile: page saved to PIC.BIN.SAV") != std::string::npos;
}

TEST(RecoveryPty, BurstsOfHangupsAndTerminationsNeverCutTheRescueShort) {
  for (const int burst : {2, 10}) {
    ScratchDir dir;
    PtySession editor(ZENTILE_BIN, {"PIC"}, OptionsIn(dir));
    ASSERT_TRUE(StartAndType(editor)) << editor.ScreenText();
    for (int i = 0; i < burst; ++i) editor.Signal(i % 2 == 0 ? SIGHUP : SIGTERM);
    // Which of the two the editor took first is the kernel's choice.
    const int code = editor.WaitExit();
    EXPECT_TRUE(code == 128 + SIGHUP || code == 128 + SIGTERM) << burst << ": " << code;
    EXPECT_TRUE(PageRecovered(dir)) << burst;
    EXPECT_TRUE(SaidWhere(editor)) << burst << "\n" << editor.ScreenText();
    EXPECT_TRUE(editor.Cooked()) << burst;
  }
}

TEST(RecoveryPty, EverySignalThatEndsItFromOutsideSavesThePage) {
  for (const int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
                        SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
    ScratchDir dir;
    PtySession editor(ZENTILE_BIN, {"PIC"}, OptionsIn(dir));
    ASSERT_TRUE(StartAndType(editor)) << strsignal(sig) << "\n" << editor.ScreenText();
    editor.Signal(sig);
    EXPECT_EQ(editor.WaitExit(), 128 + sig) << strsignal(sig);
    EXPECT_TRUE(PageRecovered(dir)) << strsignal(sig);
    EXPECT_TRUE(SaidWhere(editor)) << strsignal(sig) << "\n" << editor.ScreenText();
    EXPECT_FALSE(editor.AltScreen()) << strsignal(sig);
  }
}

// A crash writes the page straight from its array, gives the terminal back
// and ends by its own signal. Sent from outside here; a real fault takes the
// same handler.
TEST(RecoveryPty, ACrashSignalStillWritesThePage) {
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    ScratchDir dir;
    PtySession editor(ZENTILE_BIN, {"PIC"}, OptionsIn(dir));
    ASSERT_TRUE(StartAndType(editor)) << strsignal(sig) << "\n" << editor.ScreenText();
    editor.Signal(sig);
    EXPECT_EQ(editor.WaitExit(), 128 + sig) << strsignal(sig);
    EXPECT_TRUE(PageRecovered(dir)) << strsignal(sig);
    EXPECT_TRUE(SaidWhere(editor)) << strsignal(sig) << "\n" << editor.ScreenText();
    EXPECT_FALSE(editor.AltScreen()) << strsignal(sig);
    EXPECT_TRUE(editor.Cooked()) << strsignal(sig);
  }
}

// The place beside the file never finishes (the test build's stand-in for a
// disk that stopped answering): the terminal is back at once, and after the
// place's 2 s the page lands in the next one.
TEST(RecoveryPty, APlaceThatDoesNotAnswerHandsThePageOn) {
  ScratchDir dir;
  PtySession::Options options = OptionsIn(dir);
  options.Env.push_back("ZEN_TEST_STALL_RESCUE_PLACE=1");
  PtySession editor(ZENTILE_HOOKED_BIN, {"PIC"}, options);
  ASSERT_TRUE(StartAndType(editor)) << editor.ScreenText();
  editor.Signal(SIGHUP);
  // While the place is still being waited for, the terminal is the user's.
  EXPECT_TRUE(editor.WaitFor([&] { return !editor.AltScreen(); }, 1000)) << editor.ScreenText();
  EXPECT_TRUE(editor.Cooked());
  EXPECT_FALSE(editor.Exited()) << "the rescue ended before the place's time was up";
  EXPECT_EQ(editor.WaitExit(10000), 128 + SIGHUP);
  EXPECT_TRUE(editor.ScreenText().find("zentile: page saved to ZENTILE.SAV") != std::string::npos)
      << editor.ScreenText();
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.insert(entry.path().filename());
  EXPECT_EQ(names, std::set<std::string>{"ZENTILE.SAV"});
  EXPECT_EQ(dir.Read("ZENTILE.SAV").substr(2, 1), "K");
}

// A FUSE file system whose daemon never answers: every request on it waits
// in the kernel for as long as the connection lives. Closing it at the end
// lets every waiter go.
class SilentFuse {
 public:
  explicit SilentFuse(const std::string& at) : at_(at) {
    fd_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
      why_ = std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
      return;
    }
    const std::string options = "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0";
    if (mount("zentest", at.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why_ = std::string("a FUSE file system cannot be mounted here: ") + std::strerror(errno);
      close(fd_);
      fd_ = -1;
      return;
    }
    mounted_ = true;
  }
  ~SilentFuse() {
    if (fd_ >= 0) close(fd_);
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }

 private:
  std::string at_;
  int fd_ = -1;
  bool mounted_ = false;
  std::string why_;
};

// The file's directory and the home directory on a file system that stopped
// answering: the rescue passes both after their time and lands in the
// temporary directory, with the terminal given back first.
TEST(RecoveryPty, ARescueOnAFileSystemThatStoppedAnsweringLandsElsewhere) {
  if (geteuid() != 0) GTEST_SKIP() << "a FUSE file system of the test's own needs root";
  ScratchDir dir;
  ScratchDir temporary;
  ASSERT_EQ(mkdir((dir.Path() + "/dead").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir.Path() + "/cwd").c_str(), 0755), 0);
  PtySession::Options options = OptionsIn(dir);
  options.WorkDir = dir.Path() + "/cwd";
  options.Env = {"HOME=" + dir.Path() + "/dead", "TMPDIR=" + temporary.Path()};
  PtySession editor(ZENTILE_BIN, {"../dead/PIC"}, options);
  ASSERT_TRUE(StartAndType(editor)) << editor.ScreenText();
  // The current directory takes nothing: it is gone.
  ASSERT_EQ(rmdir((dir.Path() + "/cwd").c_str()), 0);
  SilentFuse fuse(dir.Path() + "/dead");
  if (!fuse.Mounted()) GTEST_SKIP() << fuse.Why();
  editor.Signal(SIGHUP);
  EXPECT_TRUE(editor.WaitFor([&] { return !editor.AltScreen(); }, 1000)) << editor.ScreenText();
  EXPECT_TRUE(editor.Cooked());
  EXPECT_EQ(editor.WaitExit(15000), 128 + SIGHUP) << editor.ScreenText();
  const std::string where = temporary.Path() + "/ZENTILE.SAV";
  EXPECT_NE(editor.ScreenText().find("zentile: page saved to " + where), std::string::npos) << editor.ScreenText();
  EXPECT_EQ(temporary.Read("ZENTILE.SAV").substr(2, 1), "K");
}

TEST(RecoveryPty, CtrlCIsACharacterNotAnEnd) {
  ScratchDir dir;
  PtySession editor(ZENTILE_BIN, {"PIC"}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type("\x03");
  // Character 3 is CP437's heart.
  EXPECT_TRUE(editor.WaitForText(1, 1, "\u2665+")) << editor.ScreenText();
  EXPECT_FALSE(editor.Exited());
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(RecoveryPty, ATerminalClosedUnderItLeavesThePageSaved) {
  ScratchDir dir;
  PtySession editor(ZENTILE_BIN, {"PIC"}, OptionsIn(dir));
  ASSERT_TRUE(StartAndType(editor)) << editor.ScreenText();
  editor.CloseTerminal();
  EXPECT_EQ(editor.WaitExit(), 128 + SIGHUP);
  EXPECT_TRUE(PageRecovered(dir));
}

TEST(RecoveryPty, AKilledTmuxWindowLeavesThePageSaved) {
  if (!Shell("command -v tmux")) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  ScratchDir server;  // the server's socket, away from the page's directory
  const std::string tmux = "tmux -S " + server.Path() + "/socket -f /dev/null";
  // The window's shell runs the editor as a user's would, and is not told to
  // pass the hangup on in any way of its own.
  ASSERT_TRUE(Shell(tmux + " new-session -d -s rescue -x 80 -y 25 -c " + dir.Path() + " 'sh -c \"" +
                  ZENTILE_BIN + " PIC; sleep 1\"'"));
  const auto pane = [&] { return Shell(tmux + " capture-pane -p -t rescue").value_or(""); };
  EXPECT_TRUE(Eventually([&] { return pane().find("1,1") != std::string::npos; })) << pane();
  // One key at a time: the editor drops keys typed ahead.
  for (std::size_t i = 0; i < kTyped.size(); ++i) {
    ASSERT_TRUE(Shell(tmux + " send-keys -t rescue -l " + kTyped.substr(i, 1)));
    ASSERT_TRUE(Eventually([&] { return pane().starts_with(kTyped.substr(0, i + 1) + "+"); })) << pane();
  }
  ASSERT_TRUE(Shell(tmux + " kill-window -t rescue"));
  EXPECT_TRUE(Eventually([&] { return dir.Read("PIC.BIN.SAV").size() == 2u + 2 * 80 * 25; }));
  EXPECT_TRUE(Eventually([&] { return PageRecovered(dir); }, 2000)) << PageRecovered(dir);
  Shell(tmux + " kill-server");
}

TEST(RecoveryPty, ALongImportEndsAtOnceOnAnEndingSignal) {
  for (const char* option : {"/n", "/a"}) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
      ScratchDir dir;
      // A gigabyte of NULs, sparse: seconds of reading and rendering.
      ASSERT_EQ(truncate(dir.Write("huge.txt", "").c_str(), off_t{1} << 30), 0);
      PtySession editor(ZENTILE_BIN, {"huge.txt", option}, OptionsIn(dir));
      editor.WaitQuiet(300);
      ASSERT_FALSE(editor.Exited());
      const auto sent = std::chrono::steady_clock::now();
      editor.Signal(sig);
      EXPECT_EQ(editor.WaitExit(3000), 128 + sig) << option << " " << strsignal(sig);
      EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1)) << option << " " << strsignal(sig);
      EXPECT_TRUE(editor.Cooked());
    }
  }
}

}  // namespace
