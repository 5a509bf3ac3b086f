// The viewer's font commands, run in-process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "support/headless_run.h"

namespace {

struct ViewerRun {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
};

ViewerRun RunViewer(const std::vector<std::string>& arguments) {
  InstallHeadless(7);
  HeadlessSetStdoutTerminal(false);
  std::vector<const char*> argv{"zenview"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  SetCommandTail(static_cast<int>(argv.size()), argv.data());
  const int code = RunZenview();
  return ViewerRun{code, HeadlessStdout(), HeadlessStderr()};
}

TEST(FontList, OneLinePerFontWithItsFileNameTypeHeightAndLetters) {
  const ViewerRun run = RunViewer({"--fonts", ZEN_BUILT_FONTS});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stderr, "");
  const std::string letters = "!',-.0123456789:?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  EXPECT_EQ(run.Stdout, std::string(ZEN_BUILT_FONTS) + "/zenblock.tdf\tZEN BLOCK\tblock\t3\t" + letters + "\n" +
                            ZEN_BUILT_FONTS + "/zencolour.tdf\tZEN COLOUR\tcolour\t3\t" + letters + "\n");
}

TEST(FontList, NamesNeverReachTheTerminalAsControlsAndNoFontIsAnError) {
  ScratchDir dir;
  // A font whose name holds ESC, and a file that is none.
  std::string font = "\x13TheDraw FONTS file\x1A";
  font += std::string("\x55\xAA\x00\xFF\x04", 5) + std::string("A\x1B]0", 4) + std::string(8, '\0');
  font += std::string(4, '\0') + std::string("\x01\x00", 2) + std::string("\x04\x00", 2);
  for (int i = 0; i < 94; ++i) font += i == 32 ? std::string("\x00\x00", 2) : std::string("\xFF\xFF", 2);
  font += std::string("\x01\x01" "A\x00", 4);
  dir.Write("esc.tdf", font);
  const ViewerRun run = RunViewer({"--fonts", dir.Path() + "/esc.tdf"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stdout.find('\x1B'), std::string::npos) << run.Stdout;
  EXPECT_NE(run.Stdout.find("A\xE2\x86\x90]0\tblock\t1\tA"), std::string::npos) << run.Stdout;

  dir.Write("none.tdf", "no font");
  const ViewerRun none = RunViewer({"--fonts", dir.Path() + "/none.tdf"});
  EXPECT_EQ(none.ExitCode, 1);
  EXPECT_EQ(none.Stdout, "");
  EXPECT_EQ(none.Stderr, "zenview: " + dir.Path() + "/none.tdf: not a TheDraw font file\nERROR! No font found.\n");
}

}  // namespace
