// `./dev run` from another directory: the editor starts there, so a save
// lands where the user ran it. The script runs from a copy of the checkout
// whose build step does nothing and whose build/zentile is the program under
// test, so that nothing is installed or built.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

// A checkout of its own: the real script, a build step that finds all
// installed and builds nothing, and the program under test as its build.
struct FakeCheckout {
  FakeCheckout() {
    const std::string script = checkout.Write("dev", ReadWhole(std::string(ZEN_SOURCE_DIR) + "/dev"));
    ::chmod(script.c_str(), 0755);
    std::filesystem::create_directory(checkout.Path() + "/build");
    std::filesystem::create_symlink(ZENTILE_BIN, checkout.Path() + "/build/zentile");
    std::filesystem::create_directory(checkout.Path() + "/bin");
    for (const auto& [name, body] : {std::pair<const char*, const char*>{"cmake", "exit 0"},
                                     {"dpkg-query", "printf 'install ok installed'"}}) {
      const std::string tool = checkout.Write(std::string("bin/") + name, std::string("#!/bin/sh\n") + body + "\n");
      ::chmod(tool.c_str(), 0755);
    }
  }
  static std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  PtySession::Options In(const ScratchDir& here) const {
    PtySession::Options options = OptionsIn(here);
    const char* path = std::getenv("PATH");
    options.Env.push_back("PATH=" + checkout.Path() + "/bin:" + (path ? path : "/usr/bin:/bin"));
    return options;
  }
  ScratchDir checkout;
};

TEST(DevRunPty, TheEditorStartsWhereTheUserRanIt) {
  FakeCheckout fake;
  ScratchDir here;
  PtySession editor(fake.checkout.Path() + "/dev", {"run", "pic.bin"}, fake.In(here));
  ASSERT_TRUE(FirstFrameShown(editor, 10000)) << editor.ScreenText();
  TypeText(editor, "Z");
  ASSERT_TRUE(PositionShown(editor, 1, 2)) << editor.ScreenText();
  // F9 F1, the name it was started with, and a rectangle of one cell.
  Press(editor, xterm::kF9);
  Press(editor, xterm::kF1);
  ASSERT_TRUE(editor.WaitForText(25, 11, "pic.bin")) << editor.ScreenText();
  Press(editor, xterm::kEnter);
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to Upper-Left corner")) << editor.ScreenText();
  Press(editor, xterm::kLeft);
  Press(editor, xterm::kEnter);
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to the Diagonally Opposite corner")) << editor.ScreenText();
  Press(editor, xterm::kEnter);
  ASSERT_TRUE(editor.WaitForText(25, 1, "pic.bin saved.")) << editor.ScreenText();
  EXPECT_NE(here.Read("pic.bin").find('Z'), std::string::npos) << "saved where dev was run";
  EXPECT_FALSE(std::filesystem::exists(fake.checkout.Path() + "/pic.bin"));
  EXPECT_FALSE(std::filesystem::exists(fake.checkout.Path() + "/build/pic.bin"));
  Press(editor, " ");
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
