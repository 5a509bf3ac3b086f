// The real editor importing ANSI art in a terminal: the art's colours and
// cursor moves show as cells, while the sequences that would retitle or
// query the user's terminal never reach it.
#include <gtest/gtest.h>

#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"

namespace {

std::uint32_t Red(std::uint32_t rgb) { return rgb >> 16 & 0xFF; }
std::uint32_t Green(std::uint32_t rgb) { return rgb >> 8 & 0xFF; }
std::uint32_t Blue(std::uint32_t rgb) { return rgb & 0xFF; }

}  // namespace

TEST(ImportPty, AnsiArtShowsRenderedAndNeverReachesTheTerminal) {
  ScratchDir directory;
  const std::string art =
      "\x1b]0;PWNED\x07"              // retitle the window
      "\x1b[6n\x1b[c\x1b[>c"          // cursor and device queries
      "\x1b[2J\x1b[2;3H\x1b[1;31;44mHELLO\x1b[0m"
      "\x1b[4;10H\x1b[32mGREEN"
      "\x1b]2;TITLE\x1b\\"            // retitle again, ended by ST
      "\x1b[6;1H\x1b[0;7mREV\x1b[0m"
      "\x1bP$q m\x1b\\"               // a DCS request
      "\x1a" "SAUCE00 record";
  directory.Write("ART.ANS", art);
  PtySession editor(ZENTILE_BIN, {"ART.ANS", "/N"}, OptionsIn(directory));
  ASSERT_TRUE(editor.WaitForText(2, 3, "HELLO", 10000)) << editor.ScreenText();
  ASSERT_TRUE(editor.WaitForText(4, 10, "GREEN")) << editor.ScreenText();
  ASSERT_TRUE(editor.WaitForText(6, 1, "REV")) << editor.ScreenText();

  const PtyCell hello = editor.CellAt(2, 3);
  EXPECT_GT(Red(hello.Foreground), Blue(hello.Foreground));  // bright red on blue
  EXPECT_GT(Red(hello.Foreground), Green(hello.Foreground));
  EXPECT_GT(Blue(hello.Background), Red(hello.Background));
  EXPECT_GT(Blue(hello.Background), Green(hello.Background));
  const PtyCell green = editor.CellAt(4, 10);
  EXPECT_GT(Green(green.Foreground), Red(green.Foreground));
  EXPECT_GT(Green(green.Foreground), Blue(green.Foreground));
  const PtyCell reversed = editor.CellAt(6, 1);  // black on light grey
  EXPECT_GT(Red(reversed.Background) + Green(reversed.Background) + Blue(reversed.Background),
            Red(reversed.Foreground) + Green(reversed.Foreground) + Blue(reversed.Foreground));
  EXPECT_EQ(editor.CellAt(2, 8).Character, U' ');

  const std::string screen = editor.ScreenText();
  for (const char* absent : {"PWNED", "TITLE", "SAUCE", "$q"})
    EXPECT_EQ(screen.find(absent), std::string::npos) << absent << " drawn:\n" << screen;
  // The one operating system command is our own title, which names the file
  // a save offers.
  std::string raw = editor.RawOutput();
  for (std::size_t at = raw.find("\x1b]2;zentile - ART.BIN\x07"); at != std::string::npos;
       at = raw.find("\x1b]2;zentile - ART.BIN\x07"))
    raw.erase(at, std::string("\x1b]2;zentile - ART.BIN\x07").size());
  for (const char* absent : {"\x1b]", "\x1b[6n", "\x1b[c", "\x1b[>c", "\x1bP", "PWNED", "TITLE", "SAUCE"})
    EXPECT_EQ(raw.find(absent), std::string::npos) << "the terminal was sent a part of the art";

  EXPECT_TRUE(QuitEditor(editor, 10000)) << editor.ScreenText();
}
