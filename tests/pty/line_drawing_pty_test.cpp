// Line drawing end to end: the arrow keys of a real terminal draw a box, and
// the terminal shows the box-drawing glyphs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "pty/support/pty_session.h"

namespace {

// As xterm sends them.
const char kF1[] = "\033OP";
const char kF4[] = "\033OS";
const char kF10[] = "\033[21~";
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/zenpty.XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

enum class Arrow { Up, Down, Left, Right };

// Keys typed ahead of a read are thrown away, so every arrow waits until the
// status line shows where the cursor went.
class Cursor {
 public:
  explicit Cursor(PtySession& session) : session_(session) {}
  bool Press(Arrow arrow, int times) {
    for (int i = 0; i < times; ++i) {
      switch (arrow) {
        case Arrow::Up:
          row_ = row_ == 1 ? 24 : row_ - 1;
          session_.Type("\033[A");
          break;
        case Arrow::Down:
          row_ = row_ == 24 ? 1 : row_ + 1;
          session_.Type("\033[B");
          break;
        case Arrow::Left:
          column_ = column_ == 1 ? 80 : column_ - 1;
          session_.Type("\033[D");
          break;
        case Arrow::Right:
          column_ = column_ == 80 ? 1 : column_ + 1;
          session_.Type("\033[C");
          break;
      }
      const std::string field = std::to_string(row_) + "," + std::to_string(column_);
      if (!session_.WaitForText(25, 76, field + std::string(5 - field.size(), ' '))) return false;
    }
    return true;
  }

 private:
  PtySession& session_;
  int row_ = 1;
  int column_ = 1;
};

TEST(LineDrawingPty, ArrowKeysDrawABoxOfBoxDrawingGlyphs) {
  ScratchDir dir;
  PtySession::Options options;
  options.WorkDir = dir.Path();
  PtySession session(ZENTILE_BIN, {}, options);
  ASSERT_TRUE(session.WaitForText(25, 3, "F1-Help F2-Color")) << session.ScreenText();

  Cursor cursor(session);
  ASSERT_TRUE(cursor.Press(Arrow::Down, 2) && cursor.Press(Arrow::Right, 4)) << session.ScreenText();
  session.Type(kF4);
  ASSERT_TRUE(session.WaitForText(25, 1, " F1-┌─┐  F2-╔═╗  F3-╓─╖  F4-╒═╕  F5-Erase  F6-Drag")) << session.ScreenText();
  session.Type(kF1);
  ASSERT_TRUE(session.WaitForText(25, 2, "┌─┐ F4 - Draw Off")) << session.ScreenText();

  ASSERT_TRUE(cursor.Press(Arrow::Right, 4) && cursor.Press(Arrow::Down, 2) && cursor.Press(Arrow::Left, 4) &&
              cursor.Press(Arrow::Up, 2) && cursor.Press(Arrow::Right, 1))
      << session.ScreenText();
  // The cursor marker stands on (3,6), over the top line.
  EXPECT_EQ(session.RowText(3).substr(0, 4), "    ");
  EXPECT_EQ(session.RowTextFrom(3, 5).substr(0, std::string("┌+──┐").size()), "┌+──┐") << session.ScreenText();
  EXPECT_EQ(session.RowTextFrom(4, 5).substr(0, std::string("│   │").size()), "│   │") << session.ScreenText();
  EXPECT_EQ(session.RowTextFrom(5, 5).substr(0, std::string("└───┘").size()), "└───┘") << session.ScreenText();
  EXPECT_EQ(session.CellAt(3, 5).Character, U'\u250C');
  EXPECT_EQ(session.CellAt(5, 9).Character, U'\u2518');

  session.Type(kF10);
  ASSERT_TRUE(session.WaitForText(25, 1, "QUIT: (Y/N) ?")) << session.ScreenText();
  session.Type("y");
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
