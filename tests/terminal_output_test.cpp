// The diff renderer, checked by its effect: its output is replayed onto a
// small terminal model of our own and compared with what was wanted, and
// with a full redraw. The replay refuses every byte it does not understand,
// so a control byte leaking from cell content fails the tests.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/terminal_front.h"
#include "console/terminal_output.h"
#include "support/headless_run.h"

namespace {

// ANSI colour numbers back to PC colours, written out independently of the
// renderer's own table.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal's state as the bytes leave it. Row and Column count from 1, while Cells and Writes
// are row by row from 0. Faults are collected in Errors and the replay goes on, so a test sees
// them when it calls ExpectShows.
struct Replay {
  int Rows = 0;
  int Columns = 0;
  std::vector<TerminalCell> Cells;
  std::vector<int> Writes;  // how often each cell was written
  int Row = 1;
  int Column = 1;
  // Set after a glyph lands in the last column: the cursor stays there, and the next glyph wraps
  // first. This is what lets the bottom right cell be written without scrolling.
  bool PendingWrap = false;
  TerminalCell Pen;
  int Sgrs = 0;
  int Moves = 0;
  int Erases = 0;
  // bce: EL fills with the pen's background. Without it an erase is refused,
  // since what it leaves differs between terminals.
  bool ErasesInBackground = false;
  std::vector<std::string> Errors;
};

Replay MakeReplay(int rows, int columns, TerminalCell fill = {}) {
  Replay replay;
  replay.Rows = rows;
  replay.Columns = columns;
  replay.Cells.assign(rows * columns, fill);
  replay.Writes.assign(rows * columns, 0);
  return replay;
}

// Turns the colour parameter at p[i] back into a PC colour. For the longer forms it leaves i on
// the last parameter it used, so that the caller's own increment moves on to the next code. An
// unknown colour clears ok and returns 0.
int DecodeColour(ColourDepth depth, const std::vector<int>& p, std::size_t& i, bool& ok) {
  const int code = p[i];
  if (code == 39 || code == 49) return kTerminalDefaultColour;
  // For example, 31 is entry 1 of the table, PC colour 4, and its bright form 91 is 8 + 4 = 12.
  if (depth == ColourDepth::Sixteen) {
    if (code >= 30 && code <= 37) return kPcOfAnsi[code - 30];
    if (code >= 40 && code <= 47) return kPcOfAnsi[code - 40];
    if (code >= 90 && code <= 97) return 8 + kPcOfAnsi[code - 90];
    if (code >= 100 && code <= 107) return 8 + kPcOfAnsi[code - 100];
  } else if (depth == ColourDepth::Indexed256 && i + 2 < p.size() && p[i + 1] == 5) {
    // After the step p[i] is the palette number. It is searched for among the sixteen colours, so
    // 38;5;124 comes back as colour 4.
    i += 2;
    for (int c = 0; c < 16; ++c)
      if (NearestXterm256(c) == p[i]) return c;
  } else if (depth == ColourDepth::TrueColour && i + 4 < p.size() && p[i + 1] == 2) {
    // Packs the three parameters into one number for the comparison: 170;0;0 becomes 0xAA0000.
    const std::uint32_t rgb = static_cast<std::uint32_t>(p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4]);
    i += 4;
    for (int c = 0; c < 16; ++c)
      if (VgaColour(c) == rgb) return c;
  }
  ok = false;
  return 0;
}

void ApplySgr(Replay& r, ColourDepth depth, std::vector<int> p) {
  ++r.Sgrs;
  // An SGR without parameters means a reset, the same as 0. The list is taken by value so that it
  // can be filled in here.
  if (p.empty()) p.push_back(0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Kept apart from p[i] because DecodeColour may advance i, and the error should name the code
    // that began the colour.
    const int code = p[i];
    bool ok = true;
    if (code == 0) {
      r.Pen = TerminalCell{};
    } else if (code == 5) {
      r.Pen.Blink = true;
    } else if (code == 25) {
      r.Pen.Blink = false;
    } else if ((code >= 30 && code <= 39) || (code >= 90 && code <= 97)) {
      // The range takes in 38, which starts the palette and true colour forms, and 39, the
      // default. At sixteen colours 38 matches nothing in DecodeColour and becomes an error.
      r.Pen.Foreground = static_cast<std::uint8_t>(DecodeColour(depth, p, i, ok));
    } else if ((code >= 40 && code <= 49) || (code >= 100 && code <= 107)) {
      r.Pen.Background = static_cast<std::uint8_t>(DecodeColour(depth, p, i, ok));
    } else {
      ok = false;
    }
    if (!ok) r.Errors.push_back("SGR parameter " + std::to_string(code));
  }
}

void Print(Replay& r, char32_t glyph) {
  // A control glyph is recorded, but it still takes a cell, so what follows keeps its place.
  if (glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) r.Errors.push_back("control glyph " + std::to_string(glyph));
  // The wrap put off by the last column happens now. Going below the last row would scroll a real
  // terminal, so it is an error, and the row is held at the bottom to keep the index in range.
  if (r.PendingWrap) {
    r.PendingWrap = false;
    r.Column = 1;
    if (++r.Row > r.Rows) {
      r.Errors.push_back("scrolled");
      r.Row = r.Rows;
    }
  }
  const int index = (r.Row - 1) * r.Columns + r.Column - 1;
  // The pen supplies colours and blink; its own glyph is replaced on the next line.
  r.Cells[index] = r.Pen;
  r.Cells[index].Glyph = glyph;
  ++r.Writes[index];
  if (r.Column == r.Columns) r.PendingWrap = true;
  else ++r.Column;
}

// Reads one frame's bytes and acts on them one at a time: CR, LF, escape sequences, ASCII and
// UTF-8. Nothing carries over to the next call, so a sequence or character cut off at the end of
// the bytes is an error.
void Feed(Replay& r, ColourDepth depth, const std::string& bytes) {
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < bytes.size()) {
    const unsigned char b = byte(i);
    if (b == '\r') {
      r.Column = 1;
      r.PendingWrap = false;
      ++i;
    } else if (b == '\n') {
      // Line feeds and relative moves are refused while a wrap is pending, so the renderer has to
      // leave that state first, with a CR or an absolute move. A line feed changes the row and
      // keeps the column.
      if (r.PendingWrap) r.Errors.push_back("line feed at the wrap");
      if (++r.Row > r.Rows) {
        r.Errors.push_back("scrolled");
        r.Row = r.Rows;
      }
      ++i;
    } else if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t k = i + 2;
      const bool privateMode = k < bytes.size() && bytes[k] == '?';
      if (privateMode) ++k;
      std::vector<int> p;
      // -1 means no digit yet. It keeps a missing parameter apart from a written 0: an empty field
      // before a semicolon is stored as 0, while a sequence with no parameters leaves the list
      // empty.
      int value = -1;
      while (k < bytes.size() && (std::isdigit(byte(k)) || bytes[k] == ';')) {
        if (bytes[k] == ';') {
          p.push_back(value < 0 ? 0 : value);
          value = -1;
        } else {
          value = (value < 0 ? 0 : value * 10) + (bytes[k] - '0');
        }
        ++k;
      }
      if (value >= 0) p.push_back(value);
      if (k >= bytes.size()) {
        r.Errors.push_back("cut sequence");
        return;
      }
      const char final = bytes[k];
      // A missing or zero first parameter counts as 1 for the cursor moves.
      const int n = p.empty() || p[0] == 0 ? 1 : p[0];
      const bool relative = final == 'A' || final == 'B' || final == 'C' || final == 'D';
      if (relative && r.PendingWrap) r.Errors.push_back("relative move at the wrap");
      if (privateMode) {
        // Accepted are showing and hiding the cursor (25) and switching the alternate screen
        // (1049), each with h or l.
        if (p.size() != 1 || (p[0] != 25 && p[0] != 1049) || (final != 'h' && final != 'l'))
          r.Errors.push_back("private mode");
      } else if (final == 'm') {
        ApplySgr(r, depth, p);
      } else if (final == 'H') {
        r.Row = n;
        r.Column = p.size() > 1 && p[1] > 0 ? p[1] : 1;
      } else if (final == 'A') {
        r.Row -= n;
      } else if (final == 'B') {
        r.Row += n;
      } else if (final == 'C') {
        r.Column += n;
      } else if (final == 'D') {
        r.Column -= n;
      } else if (final == 'G') {
        r.Column = n;
      } else if (final == 'd') {
        r.Row = n;
      } else if (final == 'J' && p.size() == 1 && p[0] == 2) {
        // Clearing the screen does not count in Writes, unlike the row erase below.
        for (TerminalCell& cell : r.Cells) cell = TerminalCell{' ', r.Pen.Foreground, r.Pen.Background, false};
      } else if (final == 'K' && (p.empty() || (p.size() == 1 && p[0] == 0))) {
        // Erases from the cursor to the end of its row; the cursor stays.
        if (!r.ErasesInBackground) r.Errors.push_back("erase on a terminal without bce");
        if (r.PendingWrap) r.Errors.push_back("erase at the wrap");
        for (int column = r.Column; column <= r.Columns; ++column) {
          const int index = (r.Row - 1) * r.Columns + column - 1;
          // The erased blanks get the default foreground, whatever the pen has. LooksLike does not
          // compare the foreground of a blank, so such cells still match the wanted ones.
          r.Cells[index] = TerminalCell{' ', kTerminalDefaultColour, r.Pen.Background, false};
          ++r.Writes[index];
        }
        ++r.Erases;
        // Leaves early because an erase keeps the cursor where it is: it must not count as a move
        // or go through the checks for one.
        i = k + 1;
        continue;
      } else {
        r.Errors.push_back(std::string("CSI ") + final);
      }
      // All that gets here except SGR counts as a move and ends a pending wrap, private modes and
      // the screen clear included. A position off the screen is recorded and then clamped, so that
      // the next Print has a valid index.
      if (final != 'm') {
        ++r.Moves;
        r.PendingWrap = false;
        if (r.Row < 1 || r.Row > r.Rows || r.Column < 1 || r.Column > r.Columns) r.Errors.push_back("moved off");
        r.Row = std::clamp(r.Row, 1, r.Rows);
        r.Column = std::clamp(r.Column, 1, r.Columns);
      }
      i = k + 1;
    } else if (b < 0x20 || b == 0x7F) {
      r.Errors.push_back("control byte " + std::to_string(b));
      ++i;
    } else if (b < 0x80) {
      Print(r, b);
      ++i;
    } else {
      // The lead byte gives the length. A continuation byte with no lead gets 0 and is skipped
      // alone, so reading resumes at the byte after it.
      const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
      if (length == 0 || i + length > bytes.size()) {
        r.Errors.push_back("bad UTF-8");
        ++i;
        continue;
      }
      // The mask keeps the lead byte's own bits: for E2 98 BA it is 0x0F, leaving 2, and two
      // shifts by six bits give U+263A.
      char32_t glyph = b & (0x7F >> length);
      for (int k = 1; k < length; ++k) glyph = glyph << 6 | (byte(i + k) & 0x3F);
      Print(r, glyph);
      i += length;
    }
  }
}

bool IsBlankGlyph(char32_t glyph) { return glyph == U' '; }

// What the eye sees: a blank shows only its background.
bool LooksLike(const TerminalCell& shown, const TerminalCell& wanted) {
  if (shown.Glyph != wanted.Glyph || shown.Background != wanted.Background) return false;
  // Glyph and background have been compared by now, so what is left matters just for a glyph that
  // has ink.
  return IsBlankGlyph(wanted.Glyph) || (shown.Foreground == wanted.Foreground && shown.Blink == wanted.Blink);
}

void ExpectShows(const Replay& replay, const std::vector<TerminalCell>& wanted) {
  // The replay's complaints come first, since the cells mean little after a misread byte. An
  // ASSERT returns from this helper alone; the calling test runs on.
  ASSERT_TRUE(replay.Errors.empty()) << replay.Errors.front();
  for (int i = 0; i < replay.Rows * replay.Columns; ++i) {
    // A wanted cell with the unknown glyph means that the frame makes no demand there.
    if (wanted[i].Glyph == kUnknownGlyph) continue;
    ASSERT_TRUE(LooksLike(replay.Cells[i], wanted[i]))
        << "row " << i / replay.Columns + 1 << " column " << i % replay.Columns + 1 << ": shows U+"
        << std::hex << static_cast<unsigned>(replay.Cells[i].Glyph) << " wants U+"
        << static_cast<unsigned>(wanted[i].Glyph);
  }
}

TerminalCell Glyph(char32_t glyph, int foreground, int background, bool blink = false) {
  return TerminalCell{glyph, static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background), blink};
}

// A blank, plain ASCII, and characters of two and three UTF-8 bytes, so random frames mix all of
// these lengths.
const char32_t kGlyphs[] = {U' ', U'A', U'z', U'+', U'\u2502', U'\u263A', U'\u2588', U'\u00E9'};

// Couples the renderer's idea of the terminal with the replay that acts as the terminal. Both live
// on from frame to frame, so any difference between them shows as a wrong cell in a later frame.
struct Renderer {
  TerminalModel Model;
  Replay Screen;
  ColourDepth Depth;

  Renderer(int rows, int columns, ColourDepth depth, bool erasesInBackground = false)
      : Screen(MakeReplay(rows, columns)), Depth(depth) {
    ResetTerminalModel(Model, rows, columns, true);
    // The depth and the erase rule must agree on both sides: the replay reads colours in its own
    // depth and refuses an erase when its flag is off.
    Model.Depth = depth;
    Model.ErasesInBackground = erasesInBackground;
    Screen.ErasesInBackground = erasesInBackground;
  }
  // Renders the frame onto the replay and returns the bytes it took.
  std::string Frame(const std::vector<TerminalCell>& wanted) {
    std::string out;
    RenderTerminalFrame(Model, wanted, out);
    // Writes, Sgrs and Moves start afresh so that they describe this frame alone. Erases is left
    // to add up over the life of the object.
    std::fill(Screen.Writes.begin(), Screen.Writes.end(), 0);
    Screen.Sgrs = 0;
    Screen.Moves = 0;
    Feed(Screen, Depth, out);
    return out;
  }
};

class RendererByDepth : public ::testing::TestWithParam<ColourDepth> {};

INSTANTIATE_TEST_SUITE_P(Depths, RendererByDepth,
                         ::testing::Values(ColourDepth::Sixteen, ColourDepth::Indexed256, ColourDepth::TrueColour),
                         [](const ::testing::TestParamInfo<ColourDepth>& info) {
                           // The names become part of the test names, where gtest accepts letters,
                           // digits and underscores.
                           return info.param == ColourDepth::Sixteen      ? "Sixteen"
                                  : info.param == ColourDepth::Indexed256 ? "Indexed256"
                                                                          : "TrueColour";
                         });

TEST_P(RendererByDepth, RandomFramesReplayToTheWantedScreenAndCostLessThanARedraw) {
  struct Size {
    int Rows, Columns;
  };
  for (const bool bce : {false, true})
  for (const Size size : {Size{25, 80}, Size{7, 13}, Size{1, 1}}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    // The fixed seed gives the same frames on every run and starts again for each size and erase
    // mode, so a failure can be repeated.
    std::mt19937 random(1234);
    Renderer renderer(size.Rows, size.Columns, GetParam(), bce);
    std::vector<TerminalCell> wanted(size.Rows * size.Columns, Glyph(U' ', 7, 0));
    // Every fifth frame makes as many random changes as there are cells; the others make 0 to 11.
    // In every third frame a change covers a run of 1 to 9 cells, otherwise a single one.
    for (int frame = 0; frame < 40; ++frame) {
      // Some frames change a few cells, some runs, some everything.
      const int changes = frame % 5 == 0 ? size.Rows * size.Columns : static_cast<int>(random() % 12);
      for (int c = 0; c < changes; ++c) {
        const int start = static_cast<int>(random() % wanted.size());
        const int run = frame % 3 == 0 ? static_cast<int>(random() % 9) + 1 : 1;
        const TerminalCell cell = Glyph(kGlyphs[random() % std::size(kGlyphs)], random() % 16, random() % 16,
                                        random() % 4 == 0);
        // A run is cut at the end of the screen but may cross from one row into the next, which
        // brings in the wrap at the last column.
        for (int k = start; k < std::min<int>(start + run, wanted.size()); ++k) wanted[k] = cell;
      }
      const std::string incremental = renderer.Frame(wanted);
      SCOPED_TRACE("frame " + std::to_string(frame) + " of " + std::to_string(size.Rows) + "x" +
                   std::to_string(size.Columns));
      ExpectShows(renderer.Screen, wanted);

      // A second renderer without history draws the same frame from nothing. It checks the full
      // redraw and gives the size to compare with.
      Renderer fresh(size.Rows, size.Columns, GetParam(), bce);
      const std::string full = fresh.Frame(wanted);
      ExpectShows(fresh.Screen, wanted);
      // The saving is asked for where few cells change: at most 11 runs of 9, or 99 of 2000 cells.
      // Frames that change everything and the tiny screens could not promise it.
      if (frame % 5 != 0 && size.Rows == 25) {
        EXPECT_LT(incremental.size() * 4, full.size());
      }
    }
  }
}

TEST_P(RendererByDepth, SendsOnlyTheChangedCells) {
  Renderer renderer(25, 80, GetParam());
  std::vector<TerminalCell> wanted(25 * 80, Glyph(U'.', 7, 1));
  renderer.Frame(wanted);
  EXPECT_EQ(renderer.Frame(wanted), "") << "an unchanged frame sends nothing";

  // Places are written as (row - 1) * 80 + column - 1, so row 3, column 10 is cell 169, the 2 * 80
  // + 9 tested below.
  wanted[(3 - 1) * 80 + 10 - 1] = Glyph(U'X', 14, 1);
  wanted[(20 - 1) * 80 + 70 - 1] = Glyph(U'\u2502', 7, 4);
  wanted[(25 - 1) * 80 + 80 - 1] = Glyph(U'Z', 7, 1);  // the last cell must not scroll
  renderer.Frame(wanted);
  ExpectShows(renderer.Screen, wanted);
  for (int i = 0; i < 25 * 80; ++i) {
    const bool changed = i == 2 * 80 + 9 || i == 19 * 80 + 69 || i == 24 * 80 + 79;
    // Besides the right picture this asks for economy: one write for each changed cell and none
    // for its neighbours.
    EXPECT_EQ(renderer.Screen.Writes[i], changed ? 1 : 0) << "cell " << i;
  }
}

TEST_P(RendererByDepth, ARunOfOneLookSharesOneSgrAndOneMove) {
  Renderer renderer(25, 80, GetParam());
  std::vector<TerminalCell> wanted(25 * 80, Glyph(U' ', 7, 0));
  renderer.Frame(wanted);
  // Twenty neighbouring cells with the same colours and blink, so one sequence can set all of it
  // before the first glyph.
  for (int column = 11; column <= 30; ++column) wanted[4 * 80 + column - 1] = Glyph(U'\u2550', 14, 1, true);
  renderer.Frame(wanted);
  ExpectShows(renderer.Screen, wanted);
  EXPECT_EQ(renderer.Screen.Sgrs, 1);
  EXPECT_EQ(renderer.Screen.Moves, 1);
}

// Where an erase fills with the pen's background, blank row ends in one
// colour are erased, not written blank by blank: the editor's first frame,
// a page of black blanks over a freshly cleared screen, and a status line.
TEST_P(RendererByDepth, WithBceRowsEndingInBlanksAreErased) {
  struct Case {
    const char* Name;
    int StatusColumns;  // the bottom row's text, the rest blank in colour 7 on 0
    int Background;     // of the page's blanks
  };
  for (const Case c : {Case{"a black page", 60, 0}, Case{"a blue page", 3, 1}, Case{"a full status line", 80, 0}}) {
    SCOPED_TRACE(c.Name);
    std::vector<TerminalCell> wanted(25 * 80, Glyph(U' ', 7, c.Background));
    for (int column = 1; column <= c.StatusColumns; ++column) wanted[24 * 80 + column - 1] = Glyph(U'S', 0, 7);
    // The same frame is drawn with and without the erase. Both must look right, and the plain
    // renderer must not use one, because the replay refuses it there.
    Renderer plain(25, 80, GetParam());
    const std::string written = plain.Frame(wanted);
    ExpectShows(plain.Screen, wanted);
    Renderer bce(25, 80, GetParam(), true);
    const std::string erased = bce.Frame(wanted);
    ExpectShows(bce.Screen, wanted);
    EXPECT_EQ(plain.Screen.Erases, 0);
    // One erase a page row, and one for the status line's blank end when it has one.
    EXPECT_EQ(bce.Screen.Erases, 24 + (80 - c.StatusColumns >= 4 ? 1 : 0));
    // The allowance grows with the status text, which has to be written glyph by glyph: 380 bytes
    // for 60 columns, 440 for a full line of 80.
    EXPECT_LT(erased.size(), 200u + 3u * static_cast<unsigned>(c.StatusColumns)) << erased.size();
    EXPECT_LT(erased.size() * 5, written.size());
    // Once the terminal shows it, the same frame costs nothing either way.
    EXPECT_EQ(bce.Frame(wanted), "");
  }
  // A row end of blanks that mostly show already is written, not erased,
  // and a row end in another background is not erased over.
  Renderer bce(2, 20, GetParam(), true);
  std::vector<TerminalCell> wanted(2 * 20, Glyph(U' ', 7, 0));
  bce.Frame(wanted);
  // Erases adds up over frames, so the count so far is kept to show that the next frame adds none.
  const int erases = bce.Screen.Erases;
  // Both changed row ends are short, one cell in the first row and three in the second. The blanks
  // before them are on the screen already and have another background.
  wanted[19] = Glyph(U' ', 7, 4);
  wanted[20 + 17] = Glyph(U' ', 7, 2);
  wanted[20 + 18] = Glyph(U' ', 7, 2);
  wanted[20 + 19] = Glyph(U' ', 7, 2);
  bce.Frame(wanted);
  ExpectShows(bce.Screen, wanted);
  EXPECT_EQ(bce.Screen.Erases, erases);
}

TEST(Renderer, ChangesOnlyThePartsOfTheSgrStateThatDiffer) {
  struct Case {
    ColourDepth Depth;
    TerminalCell Next;
    std::string Sgr;  // expected between the cells, "" for none
  };
  // Every case starts from a cell written light grey on black, steady.
  const Case cases[] = {
      {ColourDepth::Sixteen, Glyph('b', 4, 0), "\x1b[31m"},
      {ColourDepth::Sixteen, Glyph('b', 7, 1), "\x1b[44m"},
      {ColourDepth::Sixteen, Glyph('b', 7, 0, true), "\x1b[5m"},
      {ColourDepth::Sixteen, Glyph('b', 15, 12), "\x1b[97;101m"},
      {ColourDepth::Sixteen, Glyph(' ', 4, 0, true), ""},  // a blank shows no foreground and no blink
      {ColourDepth::Sixteen, Glyph(' ', 4, 6), "\x1b[43m"},
      {ColourDepth::Indexed256, Glyph('b', 4, 0), "\x1b[38;5;124m"},
      {ColourDepth::Indexed256, Glyph('b', 7, 6), "\x1b[48;5;130m"},
      {ColourDepth::TrueColour, Glyph('b', 4, 0), "\x1b[38;2;170;0;0m"},
      {ColourDepth::TrueColour, Glyph('b', 7, 9), "\x1b[48;2;85;85;255m"},
  };
  for (const Case& c : cases) {
    TerminalModel model;
    ResetTerminalModel(model, 1, 10, true);
    model.Depth = c.Depth;
    // Unknown cells are not drawn, so the output concerns just the cells set below.
    std::vector<TerminalCell> wanted(10, TerminalCell{kUnknownGlyph});
    wanted[0] = Glyph('a', 7, 0);
    std::string out;
    // This frame leaves the pen at 7 on 0 and the cursor on the second cell, so the next one needs
    // no move and its output is the change of look alone.
    RenderTerminalFrame(model, wanted, out);
    wanted[1] = c.Next;
    out.clear();
    RenderTerminalFrame(model, wanted, out);
    std::string glyph;
    AppendUtf8(c.Next.Glyph, glyph);
    // Bytes are compared exactly, so a repeated or needless parameter fails too. Foreground 4 on
    // the same black gives ESC[31m and the letter, with no mention of the background.
    EXPECT_EQ(out, c.Sgr + glyph) << "case with SGR " << c.Sgr.substr(1);
  }
}

TEST(Renderer, MovesTheCheapestWayAndWritesThroughShortGaps) {
  struct Case {
    const char* Why;
    int ThirdCellForeground;  // of the unchanged cell between the two changes
    const char* Bytes;
  };
  // After a full row the terminal waits to wrap: CR then one step right
  // beats CUP. The gap cell is rewritten when the pen shows it as it is.
  const Case cases[] = {
      {"same look: written through", 7, "\r\x1b[CXcX"},
      {"other look: stepped over", 2, "\r\x1b[CX\x1b[CX"},
  };
  for (const Case& c : cases) {
    TerminalModel model;
    ResetTerminalModel(model, 1, 20, true);
    std::vector<TerminalCell> wanted(20, Glyph('a', 7, 0));
    for (int i = 0; i < 20; ++i) wanted[i].Glyph = U'a' + i;
    // Cell 3 holds a 'c' between the two cells that change. With its foreground at 7 it matches
    // the pen and costs one byte to rewrite, less than the three of a step right; in another
    // colour it would need SGRs as well.
    wanted[2].Foreground = static_cast<std::uint8_t>(c.ThirdCellForeground);
    std::string out;
    // The whole row is written, which leaves the cursor in the last column with the wrap pending.
    // The second frame has to start from there, hence the CR.
    RenderTerminalFrame(model, wanted, out);
    wanted[1].Glyph = U'X';
    wanted[3].Glyph = U'X';
    out.clear();
    RenderTerminalFrame(model, wanted, out);
    EXPECT_EQ(out, c.Bytes) << c.Why;
  }
}

TEST(Renderer, PalettesFollowTheDepth) {
  struct Case {
    ColourDepth Depth;
    int Colour;
    bool Background;
    const char* Parameters;
  };
  // PC and ANSI number colours differently: red is 4 here and 1 there, so it becomes 31, and
  // bright red as a background becomes 101. Colour 6 is brown, which shows in its true colour form
  // 170;85;0.
  const Case cases[] = {
      {ColourDepth::Sixteen, 0, false, "30"},   {ColourDepth::Sixteen, 1, false, "34"},
      {ColourDepth::Sixteen, 4, false, "31"},   {ColourDepth::Sixteen, 6, false, "33"},
      {ColourDepth::Sixteen, 7, false, "37"},   {ColourDepth::Sixteen, 8, false, "90"},
      {ColourDepth::Sixteen, 14, false, "93"},  {ColourDepth::Sixteen, 15, false, "97"},
      {ColourDepth::Sixteen, 3, true, "46"},    {ColourDepth::Sixteen, 12, true, "101"},
      {ColourDepth::Indexed256, 0, false, "38;5;16"},    {ColourDepth::Indexed256, 6, false, "38;5;130"},
      {ColourDepth::Indexed256, 7, false, "38;5;248"},   {ColourDepth::Indexed256, 8, true, "48;5;240"},
      {ColourDepth::Indexed256, 15, false, "38;5;231"},  {ColourDepth::Indexed256, 9, false, "38;5;63"},
      {ColourDepth::TrueColour, 6, false, "38;2;170;85;0"}, {ColourDepth::TrueColour, 14, true, "48;2;255;255;85"},
      {ColourDepth::TrueColour, 0, true, "48;2;0;0;0"},
      {ColourDepth::TrueColour, kTerminalDefaultColour, true, "49"},
  };
  for (const Case& c : cases) {
    std::string parameters;
    AppendColourParameters(c.Depth, c.Colour, c.Background, parameters);
    EXPECT_EQ(parameters, c.Parameters) << "colour " << c.Colour;
  }
}

TEST(Renderer, ShowsCp437AsUtf8Glyphs) {
  struct Case {
    std::uint8_t Code;
    char32_t Glyph;
    const char* Utf8;
  };
  // Codes 0x00 and 0xFF are both blank. Codes below 0x20 and 0x7F have pictures in CP437 and must
  // come out as those, not as the controls they would be in ASCII.
  const Case cases[] = {
      {0x00, U' ', " "},          {0xFF, U' ', " "},          {0x01, U'\u263A', "\xE2\x98\xBA"},
      {0x07, U'\u2022', "\xE2\x80\xA2"}, {0x0D, U'\u266A', "\xE2\x99\xAA"}, {0x1B, U'\u2190', "\xE2\x86\x90"},
      {0x7F, U'\u2302', "\xE2\x8C\x82"}, {0xB3, U'\u2502', "\xE2\x94\x82"}, {0x82, U'\u00E9', "\xC3\xA9"},
      {'A', U'A', "A"},
  };
  for (const Case& c : cases) {
    const TerminalCell cell = TerminalCellFor(ShownCell{c.Code, 7, 0, false});
    EXPECT_EQ(cell.Glyph, c.Glyph) << "code " << int{c.Code};
    std::string utf8;
    AppendUtf8(cell.Glyph, utf8);
    EXPECT_EQ(utf8, c.Utf8) << "code " << int{c.Code};
  }
}

TEST_P(RendererByDepth, NoCellContentReachesTheTerminalAsAControl) {
  // All 256 codes in every attribute's position, replayed strictly.
  Renderer renderer(4, 80, GetParam());
  // 320 cells hold each of the 256 codes at least once, the first 64 twice.
  std::vector<TerminalCell> wanted(4 * 80);
  for (int i = 0; i < 4 * 80; ++i) {
    const int code = i % 256;
    // The low four bits of the index give the foreground and the next four the background, so the
    // first 256 cells pass through every pair of the sixteen colours.
    wanted[i] = TerminalCellFor(ShownCell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(i % 16),
                                          static_cast<std::uint8_t>(i / 16 % 16), i % 3 == 0});
  }
  const std::string out = renderer.Frame(wanted);
  ExpectShows(renderer.Screen, wanted);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(out[i]);
    // The renderer's own controls are ESC, CR and LF. This check on the raw bytes stands beside
    // the replay and names the place of a stray one.
    if (b < 0x20 || b == 0x7F) {
      EXPECT_TRUE(b == 0x1B || b == '\r' || b == '\n') << "byte " << int{b} << " at " << i;
    }
  }
}

TEST_P(RendererByDepth, AControlGlyphInTheFrameIsSentAsABlank) {
  // The frame is built from the display, which never holds these; should one
  // get in anyway, it must still not act on the terminal.
  const char32_t controls[] = {0x00, 0x07, 0x0A, 0x0D, 0x1B, 0x7F, 0x85, 0x9B, 0x9D, 0xA0, 0xD800, 0x110000};
  Renderer renderer(2, 20, GetParam());
  std::vector<TerminalCell> wanted(2 * 20, Glyph(U'.', 7, 0));
  renderer.Frame(wanted);
  std::vector<TerminalCell> blanks = wanted;
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    // Every third cell gets one, the last at index 33 of 40. The dots between them would be out of
    // place if one moved the cursor or took no cell.
    wanted[i * 3] = Glyph(controls[i], 14, 1);
    // The colours stay as they were asked for; just the glyph becomes a blank.
    blanks[i * 3] = Glyph(U' ', 14, 1);
  }
  const std::string out = renderer.Frame(wanted);
  ExpectShows(renderer.Screen, blanks);
  for (unsigned char b : out) EXPECT_TRUE(b >= 0x20 || b == 0x1B || b == '\r' || b == '\n') << int{b};
}

TEST(Renderer, LeavesCellsItWasNotGivenAlone) {
  // The viewer's terminal shows something we do not know; we draw three cells.
  Replay replay = MakeReplay(5, 20, Glyph(U'#', 2, 0));
  TerminalModel model;
  ResetTerminalModel(model, 5, 20, false);
  std::vector<TerminalCell> wanted(5 * 20, TerminalCell{kUnknownGlyph});
  wanted[0] = Glyph(U'a', 7, 0);
  // This is the last column of row 3, and the next one is the bottom right corner, so the wrap and
  // the danger of scrolling are part of the test.
  wanted[2 * 20 + 19] = Glyph(U'b', 1, 7);
  wanted[4 * 20 + 19] = Glyph(U'c', 15, 4);
  std::string out;
  RenderTerminalFrame(model, wanted, out);
  Feed(replay, model.Depth, out);
  ExpectShows(replay, wanted);
  for (int i = 0; i < 5 * 20; ++i)
    if (wanted[i].Glyph == kUnknownGlyph) {
      // The count matters here: rewriting a cell with what happens to be there would look right
      // but is not allowed.
      EXPECT_EQ(replay.Writes[i], 0) << "cell " << i;
    }
  // The reset shares one sequence with the first cell's colours, as the semicolon shows.
  EXPECT_TRUE(out.starts_with("\x1b[0;")) << "an unknown pen is reset first";
}

TEST(TerminalView, FollowsTheFocusAndKeepsTheBottomLine) {
  struct Case {
    int TerminalRows, TerminalColumns, ScreenRows;
    TerminalView Before;
    int FocusRow, FocusColumn;
    TerminalView After;
  };
  // The last terminal row belongs to the screen's bottom line, so 20 rows leave 19 to scroll.
  // Focus row 24 then needs top row 24 - 19 + 1 = 6, and column 80 in 60 columns needs 80 - 60 + 1
  // = 21. A focus above or left of the view, such as (3, 5), becomes its corner.
  const Case cases[] = {
      {25, 80, 25, {1, 1}, 24, 80, {1, 1}},    // room for all
      {60, 200, 50, {1, 1}, 50, 80, {1, 1}},
      {20, 60, 25, {1, 1}, 24, 80, {6, 21}},   // the far corner scrolls into view
      {20, 60, 25, {6, 21}, 10, 40, {6, 21}},  // inside the view: no movement
      {20, 60, 25, {6, 21}, 3, 5, {3, 5}},
      {20, 60, 25, {6, 21}, 25, 1, {6, 1}},    // the bottom line is pinned: rows stay
      {10, 80, 50, {1, 1}, 49, 1, {41, 1}},    // 9 scrolled rows above the pinned line
      {1, 80, 25, {1, 1}, 17, 1, {17, 1}},     // one row: it shows the focus
  };
  for (const Case& c : cases) {
    const TerminalView view =
        FollowFocus(c.Before, c.TerminalRows, c.TerminalColumns, c.ScreenRows, c.FocusRow, c.FocusColumn);
    EXPECT_EQ(view.TopRow, c.After.TopRow) << c.TerminalRows << "x" << c.TerminalColumns << " focus " << c.FocusRow;
    EXPECT_EQ(view.LeftColumn, c.After.LeftColumn) << c.TerminalRows << "x" << c.TerminalColumns << " focus "
                                                    << c.FocusColumn;
  }
}

TEST(TerminalView, ADialogueThatFitsIsShownWholeAndAStatusLineByItsRightEnd) {
  struct Case {
    const char* Name;
    int TerminalRows, TerminalColumns, ScreenRows;
    TerminalView Before;
    ViewFocus Focus;
    int TopRow, LeftColumn, BottomLeft;  // BottomLeft: the column the bottom line starts from
  };
  // The focus cell comes first, then the top, left, bottom and right of the area to keep in sight,
  // and last whether the focus is on the page.
  const ViewFocus chart{1, 2, 1, 1, 17, 48, false};
  // An area that fits is shown whole; one that does not gives way to its focus cell. With 10 rows,
  // 9 of them scrolling, focus row 16 gives top row 16 - 9 + 1 = 8, and in 40 columns focus column
  // 46 gives 46 - 40 + 1 = 7. The right end of a status line in 60 columns starts at 80 - 60 + 1 =
  // 21.
  const Case cases[] = {
      {"the chart over a view scrolled down", 25, 80, 50, {18, 1, 0}, chart, 1, 1, 1},
      {"the chart over a view scrolled right", 20, 70, 25, {6, 11, 0}, chart, 1, 1, 1},
      {"the chart's far corner", 20, 70, 25, {6, 11, 0}, {16, 47, 1, 1, 17, 48, false}, 1, 1, 1},
      {"a chart too tall follows its marker", 10, 80, 50, {1, 1, 0}, {16, 46, 1, 1, 17, 48, false}, 8, 1, 1},
      {"a chart too wide follows its marker", 25, 40, 25, {1, 1, 0}, {1, 46, 1, 1, 17, 48, false}, 1, 7, 7},
      {"the colour field with its label", 25, 60, 25, {1, 1, 0}, {25, 77, 25, 68, 25, 80, false}, 1, 21, 21},
      {"the whole file name field", 25, 60, 25, {1, 21, 0}, {25, 11, 25, 1, 25, 50, false}, 1, 1, 1},
      {"a status line shows its right end", 25, 60, 25, {1, 1, 0}, {3, 5, 3, 5, 3, 5, true}, 1, 1, 21},
      {"... wherever the page is", 20, 60, 25, {1, 1, 0}, {24, 80, 24, 80, 24, 80, true}, 6, 21, 21},
      {"... and is whole where it fits", 25, 80, 25, {1, 1, 0}, {3, 5, 3, 5, 3, 5, true}, 1, 1, 1},
      {"a prompt on it scrolls with the view", 25, 60, 25, {1, 21, 0}, {25, 1, 25, 1, 25, 1, true}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const TerminalView view = FollowFocus(c.Before, c.TerminalRows, c.TerminalColumns, c.ScreenRows, c.Focus);
    EXPECT_EQ(view.TopRow, c.TopRow) << c.Name;
    EXPECT_EQ(view.LeftColumn, c.LeftColumn) << c.Name;
    // The bottom line can start at another column than the rows above it, so the view is asked for
    // both: the last screen row here and row 1 below.
    EXPECT_EQ(ViewLeftColumn(view, c.ScreenRows, c.ScreenRows), c.BottomLeft) << c.Name;
    EXPECT_EQ(ViewLeftColumn(view, c.ScreenRows, 1), c.LeftColumn) << c.Name;
  }
}

TEST(TerminalView, MouseReportsAreMappedToTheScreenCellShown) {
  struct Case {
    int TerminalRows, TerminalColumns, ScreenRows;
    TerminalView View;
    int TerminalRow, TerminalColumn;
    int Row, Column;  // 0, 0: no cell of the screen
  };
  // A scrolled view adds its offset: terminal row 19 under top row 6 is screen row 24, and column
  // 60 from left column 21 is 80. The last terminal row is pinned, so row 20 gives 25 whatever the
  // top row is.
  const Case cases[] = {
      {25, 80, 25, {1, 1}, 1, 1, 1, 1},
      {25, 80, 25, {1, 1}, 25, 80, 25, 80},
      {30, 100, 25, {1, 1}, 26, 5, 0, 0},     // below the screen
      {30, 100, 25, {1, 1}, 5, 81, 0, 0},     // right of it
      {20, 60, 25, {6, 21}, 1, 1, 6, 21},     // a scrolled view
      {20, 60, 25, {6, 21}, 19, 60, 24, 80},
      {20, 60, 25, {6, 21}, 20, 3, 25, 23},   // the pinned bottom line
      {20, 60, 25, {6, 21}, 21, 3, 0, 0},     // past the terminal
      {20, 60, 25, {6, 21}, 5, 61, 0, 0},
      {25, 80, 25, {1, 1}, 0, 5, 0, 0},       // no cell at all
      {25, 80, 25, {1, 1}, 5, 0, 0, 0},
      {25, 80, 25, {1, 1}, 99999, 99999, 0, 0},
  };
  for (const Case& c : cases) {
    MouseReport report;
    // Action, button and Alt are set so that the checks below can tell whether they survive the
    // mapping, also where the place becomes 0, 0.
    report.Action = MouseAction::Drag;
    report.Button = MouseButton::Right;
    report.Alt = true;
    report.Row = c.TerminalRow;
    report.Column = c.TerminalColumn;
    const MouseReport mapped =
        MouseOnScreen(c.View, c.TerminalRows, c.TerminalColumns, c.ScreenRows, report);
    EXPECT_EQ(mapped.Row, c.Row) << c.TerminalRow << "," << c.TerminalColumn;
    EXPECT_EQ(mapped.Column, c.Column) << c.TerminalRow << "," << c.TerminalColumn;
    EXPECT_EQ(mapped.Action, MouseAction::Drag);
    EXPECT_EQ(mapped.Button, MouseButton::Right);
    EXPECT_TRUE(mapped.Alt);
  }
}

TEST(TerminalView, SmallTerminalShowsTheFocusAndTheBottomLine) {
  InstallHeadless();
  PrintAt("Z", 24, 80, 0x1E);
  PrintAt("STATUS", 25, 21, 0x0F);
  PrintAt("top", 1, 1, 0x07);
  // The view begins at row 6, column 21, so the Z at (24,80) is in the last scrolling row and
  // STATUS starts at the left edge.
  const TerminalView view = FollowFocus(TerminalView{}, 20, 60, 25, 24, 80);
  std::vector<TerminalCell> wanted;
  ComposeFullScreenFrame(view, 20, 60, wanted);
  ASSERT_EQ(wanted.size(), 20u * 60u);
  EXPECT_EQ(wanted[18 * 60 + 59], Glyph(U'Z', 14, 1));  // row 24 column 80 at the terminal's row 19, column 60
  EXPECT_EQ(wanted[19 * 60 + 0].Glyph, U'S');           // row 25 column 21 on the last terminal row
  // The sixth letter of STATUS is an S too, so the word is there as a whole and not just its
  // start.
  EXPECT_EQ(wanted[19 * 60 + 5].Glyph, U'S');
  for (const TerminalCell& cell : wanted) EXPECT_NE(cell.Glyph, U't') << "row 1 has scrolled away";
}

TEST(TerminalView, LargerTerminalKeepsTheRestInItsOwnColours) {
  InstallHeadless();
  PrintAt("x", 25, 80, 0x07);
  std::vector<TerminalCell> wanted;
  ComposeFullScreenFrame(TerminalView{}, 30, 90, wanted);
  // A screen smaller than the terminal keeps its top left place, so row 25, column 80 is at 24 *
  // 90 + 79 in the wider frame.
  EXPECT_EQ(wanted[24 * 90 + 79], Glyph(U'x', 7, 0));
  // The cell right of the screen, and below it one in row 30, keep the default cell, which leaves
  // the terminal its own colours.
  EXPECT_EQ(wanted[24 * 90 + 80], TerminalCell{});
  EXPECT_EQ(wanted[29 * 90 + 0], TerminalCell{});
}

TEST(InPlaceFrame, HoldsOnlyWrittenCellsCutAtTheTerminal) {
  InstallHeadless();
  // At column 79 the A fits a terminal of 79 columns and the B does not. The attribute 0x1F is
  // foreground 15 on background 1.
  PrintAtDirect("AB", 2, 79, 0x1F);
  PrintAtDirect(std::string(1, '\0'), 12, 1, 0x00);  // an empty black cell is still drawn
  std::vector<TerminalCell> wanted;
  ComposeInPlaceFrame(10, 79, wanted);
  int known = 0;
  // Counts the cells that the frame would draw. It must be the A alone.
  for (const TerminalCell& cell : wanted) known += cell.Glyph != kUnknownGlyph;
  EXPECT_EQ(known, 1) << "column 80 and row 12 lie outside a 10 x 79 terminal";
  EXPECT_EQ(wanted[1 * 79 + 78], Glyph(U'A', 15, 1));

  ComposeInPlaceFrame(25, 80, wanted);
  EXPECT_EQ(wanted[1 * 80 + 79], Glyph(U'B', 15, 1));
  // A written zero cell becomes a blank in 0 on 0, while cell 1 of the screen, not written at all,
  // stays unknown.
  EXPECT_EQ(wanted[11 * 80 + 0], Glyph(U' ', 0, 0));
  EXPECT_EQ(wanted[0].Glyph, kUnknownGlyph);
}

TEST(InPlaceFrame, GraphicsCellsCountAsWrittenOnlyOnceDrawn) {
  InstallHeadless();
  SetGraphicsLines(60);
  PrintAtGraphics(60, 1, "Q", 12, 8);
  std::vector<TerminalCell> wanted;
  ComposeInPlaceFrame(60, 80, wanted);
  // With 60 lines the last row starts at 59 * 80. The text was drawn in 12 on 8, and the cell
  // after it stays unknown because nothing was drawn there.
  EXPECT_EQ(wanted[59 * 80], Glyph(U'Q', 12, 8));
  EXPECT_EQ(wanted[59 * 80 + 1].Glyph, kUnknownGlyph);
}

TEST(PlainScreenLines, GivesTheTextUpToTheLastNonBlankRow) {
  InstallHeadless();
  PrintAtDirect("Banner \x01  ", 1, 1, 0x07);
  PrintAt("x", 3, 5, 0x4E);
  // Blanks at the end of a row are dropped and those before the text stay, four of them for column
  // 5. Row 2 is empty but comes before a row with text, so it keeps its line end.
  EXPECT_EQ(PlainScreenLines(), "Banner \xE2\x98\xBA\r\n\r\n    x\r\n");
  InstallHeadless();
  // A new console has no row with text, and the result is empty rather than a series of empty
  // lines.
  EXPECT_EQ(PlainScreenLines(), "");
}

// The terminal's output path, against pipes that stand in for a terminal
// that is slow, one that stopped reading, and one that went away.
class TerminalWrite : public ::testing::Test {
 protected:
  // Both ends start without blocking, and the pipe holds 4096 bytes. The 256 KiB of test data must
  // therefore go out in many parts, with the writer waiting for room in between.
  void SetUp() override {
    ASSERT_EQ(pipe2(ends_, O_NONBLOCK | O_CLOEXEC), 0);
    ASSERT_EQ(fcntl(ends_[1], F_SETPIPE_SZ, 4096), 4096) << "a small pipe fills at once";
  }
  // A test that closes an end itself sets it to -1, so it is not closed a second time here, when
  // the number might belong to another file.
  void TearDown() override {
    for (int fd : ends_)
      if (fd >= 0) close(fd);
  }
  int ends_[2] = {-1, -1};
  // The alphabet repeats every 26 bytes and a full pipe of 4096 is 14 more than a multiple of
  // that, so losing one pipeful shifts the letters and shows.
  const std::string bytes_ = [] {
    std::string bytes(256 * 1024, ' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
  }();
};

TEST_F(TerminalWrite, ASlowReaderGetsEveryByteInOrder) {
  std::string received;
  std::thread reader([&] {
    const int fd = ends_[0];
    // The two ends of a pipe have separate status flags, so clearing them here leaves the write
    // end as it was.
    fcntl(fd, F_SETFL, 0);  // the reader blocks; the writer does not
    char chunk[1000];
    while (received.size() < bytes_.size()) {
      // A read takes at most 1000 bytes, a small part of the pipe, so room appears bit by bit and
      // the writer has to resume in the middle of its data.
      const ssize_t count = read(fd, chunk, sizeof chunk);
      if (count <= 0) break;
      received.append(chunk, static_cast<std::size_t>(count));
    }
  });
  EXPECT_TRUE(WriteWithin(ends_[1], bytes_.data(), bytes_.size(), 30000));
  // The join must come before the comparison: until then the other thread may still be appending
  // to received.
  reader.join();
  EXPECT_TRUE(received == bytes_) << "received " << received.size() << " of " << bytes_.size();
}

TEST_F(TerminalWrite, ATerminalThatTakesNothingDoesNotHoldTheWriter) {
  // Nobody reads, so the pipe fills and the rest cannot go out. The call must give up at its limit
  // of 50 and report failure, though part of the data went in.
  EXPECT_FALSE(WriteWithin(ends_[1], bytes_.data(), bytes_.size(), 50));
}

TEST_F(TerminalWrite, AVanishedReaderIsAFailureAndNoSignal) {
  struct sigaction ignore {}, previous {};
  // With SIGPIPE ignored, writing to a pipe without a reader fails with an error; by default the
  // signal would end the whole test program.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  close(ends_[0]);
  ends_[0] = -1;
  EXPECT_FALSE(WriteWithin(ends_[1], "x", 1, 30000));
  // A descriptor that is not open must be a plain failure as well.
  EXPECT_FALSE(WriteWithin(-1, "x", 1, 30000));
  // Signal handling belongs to the process, so the former action is put back for the tests that
  // follow.
  sigaction(SIGPIPE, &previous, nullptr);
}

TEST(TerminalSize, ZerosKeepTheSizeAndHugeSizesAreCut) {
  const struct {
    int ReportedRows, ReportedColumns;
    int Rows, Columns;  // from 24 x 80
  } cases[] = {
      {0, 0, 24, 80},         {0, 132, 24, 80},      {50, 0, 24, 80},    {1, 1, 1, 1},
      {60, 200, 60, 200},     {65535, 65535, 1000, 1000}, {-1, 80, 24, 80},
  };
  for (const auto& c : cases) {
    // Each case starts again from 24 x 80. A zero or negative value in either direction leaves
    // both as they were, so 0 x 132 does not change the columns alone, and each is cut at 1000.
    int rows = 24;
    int columns = 80;
    TakeTerminalSize(c.ReportedRows, c.ReportedColumns, rows, columns);
    EXPECT_EQ(rows, c.Rows) << c.ReportedRows << "x" << c.ReportedColumns;
    EXPECT_EQ(columns, c.Columns) << c.ReportedRows << "x" << c.ReportedColumns;
  }
}

// The real front, in a child without a terminal whose stdout is a pipe that
// nobody reads any more: the lines are lost, the exit code is the program's.
void EndWithoutTerminal(int code) {
  // A new session has no controlling terminal, so the front cannot find the one the tests were
  // started from.
  setsid();
  int ends[2];
  if (pipe(ends) != 0) _exit(100);
  // With the read end closed, whatever is written to stdout after the dup2 has no reader and
  // fails.
  close(ends[0]);
  dup2(ends[1], 1);
  InstallTerminalFront(TerminalUse::InPlace);
  // The exit codes from 100 to 102 tell which step went wrong. None of them is among the codes the
  // test expects.
  if (DetectDisplay() != DisplayCode::Monochrome) _exit(101);
  PrintLine("ERROR! Color monitor required.");
  EndProgram(code);
  // Reached only if EndProgram returns, which then shows as a wrong exit code.
  _exit(102);
}

TEST(TerminalFrontDeathTest, EndsWithTheLowEightBitsWhateverBecameOfStdout) {
  const struct {
    int Code, Exit;
  } cases[] = {{0, 0}, {1, 1}, {257, 1}, {-1, 255}};
  // An exit status has eight bits: 257 is 256 + 1 and leaves 1, and -1 leaves 255. ExitedWithCode
  // also fails when a signal ended the child, so a lost stdout must not kill it.
  for (const auto& c : cases)
    EXPECT_EXIT(EndWithoutTerminal(c.Code), ::testing::ExitedWithCode(c.Exit), "") << "code " << c.Code;
}

// A file written past the size limit fails that write (the file services
// report it) instead of ending the editor with its page unsaved.
void WritePastTheFileSizeLimit() {
  setsid();
  // Must come before the writes: by default the system ends a process with SIGXFSZ when it writes
  // past the limit, and the front is what should prevent that.
  InstallTerminalFront(TerminalUse::FullScreen);
  // Both the soft and the hard limit are 16 bytes. They hold for this child process alone, so the
  // other tests can write as before.
  const rlimit limit{16, 16};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
  char name[] = "/tmp/zen-fsize-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) _exit(101);
  // The open descriptor keeps the file usable without its name, and nothing is left behind however
  // the child ends.
  unlink(name);
  const std::string bytes(64, 'x');
  // Of the 64 bytes, 16 fit under the limit, so this write is cut short. The second starts at the
  // limit and has to fail with EFBIG.
  const ssize_t first = write(fd, bytes.data(), bytes.size());
  const ssize_t second = write(fd, bytes.data(), bytes.size());
  // errno is read right after the second write, with no call in between that could change it.
  _exit(first == 16 && second < 0 && errno == EFBIG ? 0 : 102);
}

TEST(TerminalFrontDeathTest, AFileSizeLimitFailsTheWriteAndEndsNothing) {
  EXPECT_EXIT(WritePastTheFileSizeLimit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
