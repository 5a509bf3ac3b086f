// Terminals smaller than the screen form: the dialogues and prompts stay in
// view while they wait, and the status line keeps its right end in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "pty/support/xterm_keys.h"

namespace {

const char kChartPrompt[] = "Move cursor, press ENTER --- ESC aborts";  // from column 5 of row 17

// The terminal column that shows the status line's column on a terminal of
// that width: its right end is in view.
int StatusColumn(const PtySession& editor, int column) {
  return editor.Columns() >= 80 ? column : column - (80 - editor.Columns());
}

bool PositionOnLastRow(PtySession& editor, int row, int column) {
  return editor.WaitForText(editor.Rows(), StatusColumn(editor, 76), PositionField(row, column));
}

// Each key waits for the position it gives.
bool PressFor(PtySession& editor, const char* key, int row, int column) {
  editor.Type(key);
  return PositionOnLastRow(editor, row, column);
}

// Where on the terminal a text shows, as (row, column), or (0, 0).
std::pair<int, int> Find(PtySession& editor, const std::string& text) {
  for (int row = 1; row <= editor.Rows(); ++row) {
    const std::string line = editor.RowText(row);
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    // Columns count cells; every glyph before it here is one byte or is
    // counted as the UTF-8 of a single cell.
    int column = 1;
    for (std::size_t i = 0; i < at; ++i)
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return {row, column};
  }
  return {0, 0};
}

struct Case {
  const char* Name;
  int Rows, Columns;
  std::vector<std::string> Args;
  int CursorRow, CursorColumn;  // where F1 is pressed, reached by Ctrl+End, Home and Up
};

const Case kCases[] = {
    {"80 x 25 with /50, cursor at row 41", 25, 80, {"/50"}, 41, 1},
    {"70 x 20, cursor at the far corner", 20, 70, {}, 24, 80},
    {"60 x 25, cursor at column 80", 25, 60, {}, 24, 80},
};

// The editor of a case on its terminal, once its first frame has come.
struct CaseEditor {
  explicit CaseEditor(const Case& c)
      : Editor(ZENTILE_BIN, c.Args, OptionsIn(Scratch, c.Rows, c.Columns)),
        LastRow(c.Args.empty() ? 24 : 49),
        Started(PositionOnLastRow(Editor, 1, 1)) {}
  ScratchDir Scratch;
  PtySession Editor;
  int LastRow;  // the page's last row with the status line shown
  bool Started;
};

// Ctrl+End, then Home when the column is 1, then Up to the row.
bool GoTo(PtySession& editor, int lastRow, int row, int column) {
  if (!PressFor(editor, xterm::kCtrlEnd, lastRow, 80)) return false;
  if (column == 1 && !PressFor(editor, xterm::kHome, lastRow, 1)) return false;
  for (int r = lastRow - 1; r >= row; --r)
    if (!PressFor(editor, xterm::kUp, r, column)) return false;
  return true;
}

TEST(SmallTerminalPty, TheCharacterChartIsWhollyInViewAndFollowsItsMarkers) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    CaseEditor run(c);
    PtySession& editor = run.Editor;
    const int lastRow = run.LastRow;
    ASSERT_TRUE(run.Started) << editor.ScreenText();
    ASSERT_TRUE(GoTo(editor, lastRow, c.CursorRow, c.CursorColumn)) << editor.ScreenText();

    editor.Type(xterm::kF1);
    // The chart fits: its first row on the terminal's first, its prompt on
    // row 17 from column 5, its markers round code 0 at the top left.
    ASSERT_TRUE(editor.WaitForText(17, 5, kChartPrompt)) << editor.ScreenText();
    EXPECT_EQ(editor.CellAt(1, 1).Character, U'>') << editor.ScreenText();
    EXPECT_EQ(editor.CellAt(1, 3).Character, U'<');
    EXPECT_EQ(editor.CellAt(15, 47).Character, U'\u25A0') << "code 254 next to the far corner";

    // Right to the last chart column and Down: the markers stay in view.
    for (int i = 1; i < 16; ++i) {
      editor.Type(xterm::kRight);
      ASSERT_TRUE(editor.WaitFor([&] { return editor.CellAt(1, 3 * i + 1).Character == U'>'; }))
          << i << "\n" << editor.ScreenText();
    }
    editor.Type(xterm::kDown);
    ASSERT_TRUE(editor.WaitFor([&] { return editor.CellAt(2, 46).Character == U'>'; })) << editor.ScreenText();
    EXPECT_EQ(editor.CellAt(2, 48).Character, U'<');

    // Enter takes code 241; back on the page, the cursor is in view again.
    editor.Type(xterm::kEnter);
    EXPECT_TRUE(editor.WaitFor([&] { return Find(editor, kChartPrompt).first == 0; })) << editor.ScreenText();
    EXPECT_TRUE(PositionOnLastRow(editor, c.CursorRow, c.CursorColumn)) << editor.ScreenText();
    if (c.Columns >= 80) {
      EXPECT_EQ(editor.RowText(editor.Rows()).substr(0, 2), "\u00B1") << "the status line shows the code taken";
    }
    EXPECT_NE(Find(editor, "+").first, 0) << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

// The terminal column of a '>' with its '<' two columns on round the code
// on that terminal row, or 0.
int MarkersAround(PtySession& editor, int row, int code) {
  for (int column = 1; column + 2 <= editor.Columns(); ++column) {
    if (editor.CellAt(row, column).Character != U'>' || editor.CellAt(row, column + 2).Character != U'<') continue;
    const char32_t middle = editor.CellAt(row, column + 1).Character;
    if (middle == Cp437ToUnicode(static_cast<std::uint8_t>(code)) || (code == 0 && middle == U' ')) return column;
  }
  return 0;
}

TEST(SmallTerminalPty, OnATinyTerminalTheChartShowsBothMarkersWhereverTheyGo) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch, 12, 40));
  ASSERT_TRUE(PositionOnLastRow(editor, 1, 1)) << editor.ScreenText();
  editor.Type(xterm::kF1);
  ASSERT_TRUE(editor.WaitFor([&] { return MarkersAround(editor, 1, 0) == 1; })) << editor.ScreenText();
  // Along the chart's first row to its last column, then round both ways.
  for (int i = 2; i <= 16; ++i) {
    editor.Type(xterm::kRight);
    ASSERT_TRUE(editor.WaitFor([&] { return MarkersAround(editor, 1, 16 * (i - 1)) != 0; }))
        << "column " << i << "\n" << editor.ScreenText();
  }
  editor.Type(xterm::kRight);
  ASSERT_TRUE(editor.WaitFor([&] { return MarkersAround(editor, 1, 0) == 1; })) << editor.ScreenText();
  editor.Type(xterm::kLeft);
  ASSERT_TRUE(editor.WaitFor([&] { return MarkersAround(editor, 1, 240) != 0; })) << editor.ScreenText();
  // Down to the chart's last row, out of the first view: code 255.
  for (int j = 2; j <= 16; ++j) {
    editor.Type(xterm::kDown);
    ASSERT_TRUE(editor.WaitFor([&] {
      for (int row = 1; row < editor.Rows(); ++row)
        if (MarkersAround(editor, row, 240 + j - 1) != 0) return true;
      return false;
    })) << "row " << j << "\n" << editor.ScreenText();
  }
  editor.Type(xterm::kEnter);
  EXPECT_TRUE(PositionOnLastRow(editor, 1, 1)) << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(SmallTerminalPty, TheColourFieldAndItsLabelStayInViewWhileTheChooserWaits) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    CaseEditor run(c);
    PtySession& editor = run.Editor;
    ASSERT_TRUE(run.Started) << editor.ScreenText();
    editor.Type(xterm::kF2);
    ASSERT_TRUE(editor.WaitForText(c.Rows, 1, "F1 - Foreground")) << editor.ScreenText();
    editor.Type(xterm::kF1);
    ASSERT_TRUE(editor.WaitFor([&] { return Find(editor, "Color ?:").first == c.Rows; })) << editor.ScreenText();
    for (const char* digits : {"1", "12"}) {
      editor.Type(std::string(1, digits[std::string(digits).size() - 1]));
      EXPECT_TRUE(editor.WaitFor([&] { return Find(editor, std::string("Color ?: ") + digits).first == c.Rows; }))
          << digits << "\n" << editor.ScreenText();
    }
    editor.Type(xterm::kEnter);
    EXPECT_TRUE(PositionOnLastRow(editor, 1, 1)) << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

// What xterm sends for a left click and for the wheel with ?1002 and ?1006 set.
std::string LeftClick(int row, int column) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\033[<0;" + at + "M\033[<0;" + at + "m";
}
std::string Wheel(bool up, int row, int column) {
  return "\033[<" + std::string(up ? "64;" : "65;") + std::to_string(column) + ";" + std::to_string(row) + "M";
}

TEST(SmallTerminalPty, OnASixtyColumnTerminalEveryColourNumberComesIntoViewAndIsClicked) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch, 25, 60));
  ASSERT_TRUE(PositionOnLastRow(editor, 1, 1)) << editor.ScreenText();
  const auto numbersFromZero = [&] {
    return editor.CellAt(25, 1).Character == U'0' && editor.CellAt(25, 3).Character == U'1' &&
           editor.CellAt(25, 59).Character == U'2' && editor.CellAt(25, 60).Character == U'9';
  };
  const auto fieldShown = [&](const std::string& typed) {
    return editor.WaitFor([&] { return Find(editor, "Color ?: " + typed).first == 25; });
  };
  editor.Type(xterm::kF2);
  ASSERT_TRUE(editor.WaitForText(25, 1, "F1 - Foreground")) << editor.ScreenText();
  editor.Type(xterm::kF1);
  ASSERT_TRUE(fieldShown("")) << editor.ScreenText();
  // The numbers 30 and 31 stand beside the label.
  EXPECT_NE(editor.RowText(25).find("3031"), std::string::npos) << editor.ScreenText();
  // Left turns the view to the numbers from 0; a digit turns it back.
  editor.Type(xterm::kLeft);
  ASSERT_TRUE(editor.WaitFor(numbersFromZero)) << editor.ScreenText();
  editor.Type("1");
  ASSERT_TRUE(fieldShown("1")) << editor.ScreenText();
  // The wheel does the same, and a number in view is clicked: 3.
  editor.Type(Wheel(true, 25, 30));
  ASSERT_TRUE(editor.WaitFor(numbersFromZero)) << editor.ScreenText();
  editor.Type(Wheel(false, 25, 30));
  ASSERT_TRUE(fieldShown("1")) << editor.ScreenText();
  editor.Type(xterm::kHome);
  ASSERT_TRUE(editor.WaitFor(numbersFromZero)) << editor.ScreenText();
  const std::uint32_t three = editor.CellAt(25, 7).Foreground;
  const std::uint32_t four = editor.CellAt(25, 9).Foreground;
  ASSERT_NE(three, four);
  editor.Type(LeftClick(25, 7));
  ASSERT_TRUE(PositionOnLastRow(editor, 1, 1)) << editor.ScreenText();
  editor.Type("x");
  ASSERT_TRUE(editor.WaitForText(1, 1, "x")) << editor.ScreenText();
  EXPECT_EQ(editor.CellAt(1, 1).Foreground, three);
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(SmallTerminalPty, TypedPromptsStayInViewWhateverPartOfThePageWasShown) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    CaseEditor run(c);
    PtySession& editor = run.Editor;
    const int lastRow = run.LastRow;
    ASSERT_TRUE(run.Started) << editor.ScreenText();
    ASSERT_TRUE(PressFor(editor, xterm::kCtrlEnd, lastRow, 80)) << editor.ScreenText();

    // The file name: its label and the whole field, and what is typed.
    editor.Type(xterm::kF9);
    ASSERT_TRUE(editor.WaitForText(c.Rows, 1, "F1-Save  F2-Load")) << editor.ScreenText();
    editor.Type(xterm::kF2);
    ASSERT_TRUE(editor.WaitForText(c.Rows, 1, "FileName: ")) << editor.ScreenText();
    editor.Type("a");
    const std::string offered = c.Args.empty() ? "" : ".BIN";  // the name "/50" gives
    EXPECT_TRUE(editor.WaitForText(c.Rows, 11, offered + "a ")) << editor.ScreenText();
    editor.Type(xterm::kEscape);
    ASSERT_TRUE(PositionOnLastRow(editor, lastRow, 80)) << editor.ScreenText();

    // The quit question, with the page's far corner in view before it.
    editor.Type(xterm::kF10);
    EXPECT_TRUE(editor.WaitForText(c.Rows, 1, "QUIT: (Y/N) ?")) << editor.ScreenText();
    editor.Type("n");
    EXPECT_TRUE(PositionOnLastRow(editor, lastRow, 80)) << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

TEST(SmallTerminalPty, APromptOfLabelsShowsFromItsFirstColumn) {
  // The draw menu fills the line with blanks; its labels are what must show,
  // from the page's far corner as from anywhere.
  const Case narrow[] = {
      {"70 x 25", 25, 70, {}, 24, 80},
      {"60 x 25", 25, 60, {}, 24, 80},
  };
  for (const Case& c : narrow) {
    SCOPED_TRACE(c.Name);
    CaseEditor run(c);
    PtySession& editor = run.Editor;
    ASSERT_TRUE(run.Started) << editor.ScreenText();
    ASSERT_TRUE(PressFor(editor, xterm::kCtrlEnd, 24, 80)) << editor.ScreenText();
    editor.Type(xterm::kF4);
    EXPECT_TRUE(editor.WaitForText(c.Rows, 1, " F1-\u250C\u2500\u2510  F2-\u2554\u2550\u2557  F3-"))
        << editor.ScreenText();
    editor.Type(xterm::kEscape);
    ASSERT_TRUE(PositionOnLastRow(editor, 24, 80)) << editor.ScreenText();
    editor.Type(xterm::kF3);
    EXPECT_TRUE(editor.WaitForText(c.Rows, 1, " F1 - Paint  F2 - Cut")) << editor.ScreenText();
    editor.Type(xterm::kEscape);
    ASSERT_TRUE(PositionOnLastRow(editor, 24, 80)) << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

TEST(SmallTerminalPty, ANarrowTerminalShowsTheStatusLinesRightEndOverAnyPartOfThePage) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch, 25, 50));
  // The page from column 1, the status line's columns 31 to 80: the pen
  // state and the position.
  ASSERT_TRUE(editor.WaitForText(25, 46, "1,1  ")) << editor.ScreenText();
  EXPECT_EQ(editor.RowTextFrom(25, 33).substr(0, 10), "PgDn-PenDn") << editor.ScreenText();
  EXPECT_EQ(editor.CellAt(1, 1).Character, U'+');
  // The page scrolled to its right end: the status line is where it was.
  ASSERT_TRUE(PressFor(editor, xterm::kEnd, 1, 80)) << editor.ScreenText();
  EXPECT_EQ(editor.CellAt(1, 50).Character, U'+') << editor.ScreenText();
  ASSERT_TRUE(PressFor(editor, xterm::kPageDown, 1, 80)) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitForText(25, 33, "PgUp-PenUp")) << editor.ScreenText();
  // With the status line hidden the bottom row is the page's, in line with
  // the rows above it.
  editor.Type("\033s");
  EXPECT_TRUE(editor.WaitFor([&] { return editor.TrimmedRowText(25).empty(); })) << editor.ScreenText();
  editor.Type("\033s");
  EXPECT_TRUE(editor.WaitForText(25, 46, "1,80 ")) << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace

namespace {

// Choosing a rectangle's corners moves the page's cursor with the prompt on
// the bottom line: the position field stays in view, as the status line's
// does, while the view follows the cursor; the prompt is cut at the left.
TEST(SmallTerminalPty, ChoosingARectanglesCornersKeepsThePositionFieldInView) {
  const Case narrow[] = {
      {"70 x 20", 20, 70, {}, 1, 1},
      {"60 x 25", 25, 60, {}, 1, 1},
  };
  for (const Case& c : narrow) {
    SCOPED_TRACE(c.Name);
    for (const bool save : {false, true}) {
      SCOPED_TRACE(save ? "save" : "copy");
      CaseEditor run(c);
      PtySession& editor = run.Editor;
      ASSERT_TRUE(run.Started) << editor.ScreenText();
      if (save) {
        editor.Type(xterm::kF9);
        ASSERT_TRUE(editor.WaitFor([&] { return Find(editor, "F1-Save").first == c.Rows; })) << editor.ScreenText();
        editor.Type(xterm::kF1);
        ASSERT_TRUE(editor.WaitFor([&] { return Find(editor, "FileName:").first == c.Rows; })) << editor.ScreenText();
        TypeText(editor, "r");
        ASSERT_TRUE(editor.WaitFor([&] { return Find(editor, "FileName: r").first == c.Rows; })) << editor.ScreenText();
        editor.Type(xterm::kEnter);
      } else {
        editor.Type(xterm::kF3);
        ASSERT_TRUE(editor.WaitFor([&] { return Find(editor, "F3 - Copy").first == c.Rows; })) << editor.ScreenText();
        editor.Type(xterm::kF3);
      }
      // The first corner: the field shows where the cursor is, before and
      // after a move, with the page's left end in view.
      ASSERT_TRUE(PositionOnLastRow(editor, 1, 1)) << editor.ScreenText();
      EXPECT_NE(editor.RowText(c.Rows).find("orner, press ENTER"), std::string::npos) << editor.ScreenText();
      EXPECT_EQ(editor.CellAt(1, 1).Character, U'+') << editor.ScreenText();
      ASSERT_TRUE(PressFor(editor, xterm::kDown, 2, 1)) << editor.ScreenText();
      ASSERT_TRUE(PressFor(editor, xterm::kRight, 2, 2)) << editor.ScreenText();
      // The second corner, out at the page's far end and back.
      editor.Type(xterm::kEnter);
      ASSERT_TRUE(editor.WaitFor([&] { return Find(editor, "Opposite corner, press ENTER").first == c.Rows; })) << editor.ScreenText();
      ASSERT_TRUE(PositionOnLastRow(editor, 2, 2)) << editor.ScreenText();
      ASSERT_TRUE(PressFor(editor, xterm::kEnd, 2, 80)) << editor.ScreenText();
      EXPECT_EQ(editor.CellAt(2, c.Columns).Character, U'+') << editor.ScreenText();
      ASSERT_TRUE(PressFor(editor, xterm::kHome, 2, 1)) << editor.ScreenText();
      ASSERT_TRUE(PressFor(editor, xterm::kCtrlEnd, 24, 80)) << editor.ScreenText();
      EXPECT_EQ(editor.CellAt(c.Rows - 1, c.Columns).Character, U'+') << editor.ScreenText();
      ASSERT_TRUE(PressFor(editor, xterm::kUp, 23, 80)) << editor.ScreenText();
      editor.Type(xterm::kEnter);
      if (save) {
        ASSERT_TRUE(editor.WaitFor([&] { return Find(editor, "Size = 79W X 22H").first == c.Rows; }))
            << editor.ScreenText();
        EXPECT_FALSE(run.Scratch.Read("r").empty()) << "the rectangle saved";
        editor.Type(" ");
      }
      ASSERT_TRUE(editor.WaitFor([&] { return Find(editor, "PgDn-PenDn").first == c.Rows; })) << editor.ScreenText();
      EXPECT_TRUE(PositionOnLastRow(editor, 23, 80)) << editor.ScreenText();
      EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
    }
  }
}

}  // namespace
