// The least output that brings a terminal up to date. We keep a model of
// what the terminal shows and send only the cells that differ, each run of
// one look under one SGR that changes only what differs, and we move the
// cursor by the cheapest of the few ways a terminal offers.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "console/terminal_output.h"
#include "console/cp437.h"

namespace {

// The VGA's 16 colours in PC order, as the text attribute numbers them.
constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000,  // 0 black
    0x0000AA,  // 1 blue
    0x00AA00,  // 2 green
    0x00AAAA,  // 3 cyan
    0xAA0000,  // 4 red
    0xAA00AA,  // 5 magenta
    0xAA5500,  // 6 brown
    0xAAAAAA,  // 7 light grey
    0x555555,  // 8 dark grey
    0x5555FF,  // 9 light blue
    0x55FF55,  // 10 light green
    0x55FFFF,  // 11 light cyan
    0xFF5555,  // 12 light red
    0xFF55FF,  // 13 light magenta
    0xFFFF55,  // 14 yellow
    0xFFFFFF,  // 15 white
};

// ANSI numbers its eight colours red-green-blue from bit 0, the PC
// blue-green-red: PC colour n is ANSI colour kAnsiOfPc[n & 7].
constexpr std::array<int, 8> kAnsiOfPc = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown (ANSI yellow)
    7,  // light grey (ANSI white)
};

// The six levels of each axis of the xterm 6 x 6 x 6 cube (entries 16-231).
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr int Distance(std::uint32_t a, int r, int g, int b) {
  const int dr = static_cast<int>(a >> 16 & 0xFF) - r;
  const int dg = static_cast<int>(a >> 8 & 0xFF) - g;
  const int db = static_cast<int>(a & 0xFF) - b;
  return dr * dr + dg * dg + db * db;
}

void AppendNumber(int value, std::string& out) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) out += digits[--count];
}

int NumberLength(int value) {
  int length = 1;
  while (value >= 10) {
    value /= 10;
    ++length;
  }
  return length;
}

int Utf8Length(char32_t glyph) {
  if (glyph < 0x80) return 1;
  if (glyph < 0x800) return 2;
  if (glyph < 0x10000) return 3;
  return 4;
}

bool IsBlank(char32_t glyph) { return glyph == U' '; }

// What a terminal could take as a control rather than a glyph: C0, DEL, C1,
// surrogates and anything past Unicode (and the no-break space, which some
// terminals show as nothing at all).
bool IsControlGlyph(char32_t glyph) {
  return glyph < 0x20 || (glyph >= 0x7F && glyph <= 0xA0) || (glyph >= 0xD800 && glyph < 0xE000) ||
         glyph > 0x10FFFF;
}

// Whether two cells look the same: a blank shows no foreground and no blink.
bool SameLook(const TerminalCell& shown, const TerminalCell& wanted) {
  if (shown.Glyph != wanted.Glyph || shown.Background != wanted.Background) return false;
  return IsBlank(wanted.Glyph) || (shown.Foreground == wanted.Foreground && shown.Blink == wanted.Blink);
}

// What the cell looks like once written with the pen.
TerminalCell Written(const TerminalModel& model, char32_t glyph) {
  TerminalCell cell = model.Pen;
  cell.Glyph = glyph;
  return cell;
}

// A cursor movement: ESC [ n letter, with n left out when it is 1.
void AppendMove(int count, char letter, std::string& out) {
  out += "\x1b[";
  if (count != 1) AppendNumber(count, out);
  out += letter;
}

int MoveLength(int count) { return count == 1 ? 3 : 3 + NumberLength(count); }

void AppendCup(int row, int column, std::string& out) {
  out += "\x1b[";
  if (row != 1 || column != 1) AppendNumber(row, out);
  if (column != 1) {
    out += ';';
    AppendNumber(column, out);
  }
  out += 'H';
}

int CupLength(int row, int column) {
  if (row == 1 && column == 1) return 3;
  return 3 + NumberLength(row) + (column != 1 ? 1 + NumberLength(column) : 0);
}

// The cells from the cursor up to the column can be written through when the
// pen writes each of them exactly as the terminal already shows it.
int WriteThroughLength(const TerminalModel& model, int row, int fromColumn, int toColumn) {
  int length = 0;
  for (int column = fromColumn; column < toColumn; ++column) {
    const TerminalCell& shown = model.Cells[(row - 1) * model.Columns + column - 1];
    if (shown.Glyph == kUnknownGlyph || !model.PenKnown) return -1;
    if (!SameLook(Written(model, shown.Glyph), shown) || !SameLook(shown, Written(model, shown.Glyph)))
      return -1;
    length += Utf8Length(shown.Glyph);
  }
  return length;
}

// The horizontal part of a move within the cursor's row.
struct Horizontal {
  int Length = 0;
  enum { None, Forward, Back, Return, ReturnForward, Absolute, Through } Kind = None;
};

Horizontal CheapestHorizontal(const TerminalModel& model, int row, int from, int to, bool sameRow) {
  Horizontal best;
  if (from == to) return best;
  auto consider = [&best](int length, decltype(Horizontal::Kind) kind) {
    if (best.Kind == Horizontal::None || length < best.Length) best = Horizontal{length, kind};
  };
  consider(3 + NumberLength(to), Horizontal::Absolute);
  if (to > from) {
    consider(MoveLength(to - from), Horizontal::Forward);
    if (sameRow) {
      const int through = WriteThroughLength(model, row, from, to);
      if (through >= 0) consider(through, Horizontal::Through);
    }
  } else {
    consider(MoveLength(from - to), Horizontal::Back);
    if (to == 1) consider(1, Horizontal::Return);
    else consider(1 + MoveLength(to - 1), Horizontal::ReturnForward);
  }
  return best;
}

void AppendHorizontal(const TerminalModel& model, const Horizontal& move, int row, int from, int to,
                      std::string& out) {
  switch (move.Kind) {
    case Horizontal::None:
      break;
    case Horizontal::Forward:
      AppendMove(to - from, 'C', out);
      break;
    case Horizontal::Back:
      AppendMove(from - to, 'D', out);
      break;
    case Horizontal::Return:
      out += '\r';
      break;
    case Horizontal::ReturnForward:
      out += '\r';
      AppendMove(to - 1, 'C', out);
      break;
    case Horizontal::Absolute:
      out += "\x1b[";
      AppendNumber(to, out);
      out += 'G';
      break;
    case Horizontal::Through:
      for (int column = from; column < to; ++column)
        AppendUtf8(model.Cells[(row - 1) * model.Columns + column - 1].Glyph, out);
      break;
  }
}

// From the wait to wrap only CR, line feeds after it, and CUP are certain.
void MoveFromPendingWrap(TerminalModel& model, int row, int column, std::string& out) {
  const int down = row - model.CursorRow;
  const int viaReturn = down >= 0 && down <= 4 ? 1 + down + (column == 1 ? 0 : MoveLength(column - 1)) : -1;
  if (viaReturn >= 0 && viaReturn < CupLength(row, column)) {
    out += '\r';
    out.append(static_cast<std::size_t>(down), '\n');
    if (column != 1) AppendMove(column - 1, 'C', out);
  } else {
    AppendCup(row, column, out);
  }
  model.PendingWrap = false;
  model.CursorRow = row;
  model.CursorColumn = column;
}

void MoveCursor(TerminalModel& model, int row, int column, std::string& out) {
  const bool known = model.CursorRow > 0 && model.CursorColumn > 0;
  if (known && model.PendingWrap) {
    MoveFromPendingWrap(model, row, column, out);
    return;
  }
  if (known && model.CursorRow == row && model.CursorColumn == column) return;

  int bestLength = CupLength(row, column);
  enum { Cup, SameRow, Vertical, LineFeeds } bestKind = Cup;
  Horizontal bestHorizontal;
  if (known) {
    const int fromRow = model.CursorRow;
    const int fromColumn = model.CursorColumn;
    if (fromRow == row) {
      const Horizontal h = CheapestHorizontal(model, row, fromColumn, column, true);
      if (h.Length < bestLength) {
        bestLength = h.Length;
        bestKind = SameRow;
        bestHorizontal = h;
      }
    } else {
      // Up or down keeps the column; then along the row.
      const int vertical = MoveLength(std::abs(row - fromRow));
      const Horizontal h = CheapestHorizontal(model, row, fromColumn, column, false);
      if (vertical + h.Length < bestLength) {
        bestLength = vertical + h.Length;
        bestKind = Vertical;
        bestHorizontal = h;
      }
      // CR and line feeds reach column 1 of a lower row, in raw and cooked mode alike.
      if (row > fromRow && row - fromRow <= 4) {
        const Horizontal after = CheapestHorizontal(model, row, 1, column, false);
        const int length = 1 + (row - fromRow) + after.Length;
        if (length < bestLength) {
          bestLength = length;
          bestKind = LineFeeds;
          bestHorizontal = after;
        }
      }
    }
  }

  switch (bestKind) {
    case Cup:
      AppendCup(row, column, out);
      break;
    case SameRow:
      AppendHorizontal(model, bestHorizontal, row, model.CursorColumn, column, out);
      break;
    case Vertical:
      AppendMove(std::abs(row - model.CursorRow), row > model.CursorRow ? 'B' : 'A', out);
      AppendHorizontal(model, bestHorizontal, row, model.CursorColumn, column, out);
      break;
    case LineFeeds:
      out += '\r';
      out.append(static_cast<std::size_t>(row - model.CursorRow), '\n');
      AppendHorizontal(model, bestHorizontal, row, 1, column, out);
      break;
  }
  model.PendingWrap = false;
  model.CursorRow = row;
  model.CursorColumn = column;
}

// Sets the pen for a cell, sending only the parts of the SGR state that the
// cell needs changed: a blank needs only its background.
void SetPen(TerminalModel& model, const TerminalCell& wanted, std::string& out) {
  std::string parameters;
  auto add = [&parameters](std::string_view text) {
    if (!parameters.empty()) parameters += ';';
    parameters += text;
  };
  if (!model.PenKnown) {
    add("0");
    model.Pen = TerminalCell{};
    model.PenKnown = true;
  }
  const bool blank = IsBlank(wanted.Glyph);
  if (!blank && model.Pen.Foreground != wanted.Foreground) {
    std::string colour;
    AppendColourParameters(model.Depth, wanted.Foreground, false, colour);
    add(colour);
    model.Pen.Foreground = wanted.Foreground;
  }
  if (model.Pen.Background != wanted.Background) {
    std::string colour;
    AppendColourParameters(model.Depth, wanted.Background, true, colour);
    add(colour);
    model.Pen.Background = wanted.Background;
  }
  if (!blank && model.Pen.Blink != wanted.Blink) {
    add(wanted.Blink ? "5" : "25");
    model.Pen.Blink = wanted.Blink;
  }
  if (parameters.empty()) return;
  out += "\x1b[";
  out += parameters;
  out += 'm';
}

}  // namespace

std::uint32_t VgaColour(int colour) { return kVgaPalette[colour & 15]; }

namespace {

constexpr int SearchXterm256(int colour) {
  const std::uint32_t rgb = kVgaPalette[colour & 15];
  int best = 16;
  int bestDistance = -1;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        const int d = Distance(rgb, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
        if (bestDistance < 0 || d < bestDistance) {
          bestDistance = d;
          best = 16 + 36 * r + 6 * g + b;
        }
      }
  for (int grey = 0; grey < 24; ++grey) {
    const int level = 8 + 10 * grey;
    const int d = Distance(rgb, level, level, level);
    if (d < bestDistance) {
      bestDistance = d;
      best = 232 + grey;
    }
  }
  return best;
}

// Made when compiling, not at the first frame.
constexpr std::array<int, 16> kNearestXterm256 = [] {
  std::array<int, 16> table{};
  for (int c = 0; c < 16; ++c) table[c] = SearchXterm256(c);
  return table;
}();

}  // namespace

int NearestXterm256(int colour) { return kNearestXterm256[colour & 15]; }

void AppendColourParameters(ColourDepth depth, int colour, bool background, std::string& out) {
  if (colour == kTerminalDefaultColour) {
    out += background ? "49" : "39";
    return;
  }
  colour &= 15;
  switch (depth) {
    case ColourDepth::Sixteen: {
      const int base = colour < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      AppendNumber(base + kAnsiOfPc[colour & 7], out);
      break;
    }
    case ColourDepth::Indexed256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(NearestXterm256(colour), out);
      break;
    case ColourDepth::TrueColour: {
      const std::uint32_t rgb = VgaColour(colour);
      out += background ? "48;2;" : "38;2;";
      AppendNumber(static_cast<int>(rgb >> 16 & 0xFF), out);
      out += ';';
      AppendNumber(static_cast<int>(rgb >> 8 & 0xFF), out);
      out += ';';
      AppendNumber(static_cast<int>(rgb & 0xFF), out);
      break;
    }
  }
}

void AppendUtf8(char32_t glyph, std::string& out) {
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    out += static_cast<char>(0xC0 | glyph >> 6);
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else if (glyph < 0x10000) {
    out += static_cast<char>(0xE0 | glyph >> 12);
    out += static_cast<char>(0x80 | (glyph >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | glyph >> 18);
    out += static_cast<char>(0x80 | (glyph >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (glyph >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  }
}

char32_t ShownGlyph(std::uint8_t code) {
  const char32_t glyph = Cp437ToUnicode(code);
  // Whatever the table says, nothing from a cell may act as a control.
  return IsControlGlyph(glyph) ? U' ' : glyph;
}

TerminalCell TerminalCellFor(const ShownCell& shown) {
  const char32_t glyph = ShownGlyph(shown.Character);
  return TerminalCell{glyph, static_cast<std::uint8_t>(shown.Foreground & 15),
                      static_cast<std::uint8_t>(shown.Background & 15), shown.Blink};
}

void ResetTerminalModel(TerminalModel& model, int rows, int columns, bool cleared) {
  model.Rows = std::max(rows, 0);
  model.Columns = std::max(columns, 0);
  TerminalCell fill;
  if (!cleared) fill.Glyph = kUnknownGlyph;
  model.Cells.assign(static_cast<std::size_t>(model.Rows) * model.Columns, fill);
  model.CursorRow = cleared ? 1 : 0;
  model.CursorColumn = cleared ? 1 : 0;
  model.PendingWrap = false;
  model.PenKnown = cleared;
  model.Pen = TerminalCell{};
}

namespace {

// The last guard before the terminal: a control glyph, however it got into
// the frame, is sent as a blank.
TerminalCell Sendable(TerminalCell cell) {
  if (IsControlGlyph(cell.Glyph)) cell.Glyph = U' ';
  return cell;
}

// An erase costs three bytes; below this many blanks to send it gains nothing.
constexpr int kBlanksWorthAnErase = 4;

// Where the row's last run of blanks of one background starts (the row's
// end when it ends in something else or in a cell left alone).
std::size_t BlankTailStart(const std::vector<TerminalCell>& wanted, std::size_t rowStart, std::size_t rowEnd) {
  std::size_t start = rowEnd;
  while (start > rowStart) {
    const TerminalCell& cell = wanted[start - 1];
    if (cell.Glyph == kUnknownGlyph || !IsBlank(Sendable(cell).Glyph)) break;
    if (start < rowEnd && cell.Background != wanted[rowEnd - 1].Background) break;
    --start;
  }
  return start;
}

}  // namespace

void RenderTerminalFrame(TerminalModel& model, const std::vector<TerminalCell>& wanted, std::string& out) {
  const std::size_t cells = std::min(wanted.size(), model.Cells.size());
  const std::size_t width = static_cast<std::size_t>(model.Columns);
  std::size_t rowEnd = 0;
  std::size_t tailStart = 0;
  for (std::size_t index = 0; index < cells; ++index) {
    if (index >= rowEnd) {
      rowEnd = std::min(cells, (index / width + 1) * width);
      tailStart = model.ErasesInBackground ? BlankTailStart(wanted, index, rowEnd) : rowEnd;
    }
    if (wanted[index].Glyph == kUnknownGlyph) continue;
    const TerminalCell want = Sendable(wanted[index]);
    TerminalCell& shown = model.Cells[index];
    if (SameLook(shown, want)) continue;
    const int row = static_cast<int>(index / width) + 1;
    const int column = static_cast<int>(index % width) + 1;
    if (index >= tailStart && rowEnd == (index / width + 1) * width) {
      int blanks = 0;
      for (std::size_t k = index; k < rowEnd; ++k) blanks += SameLook(model.Cells[k], want) ? 0 : 1;
      if (blanks >= kBlanksWorthAnErase) {
        // The rest of the row in one erase; the cursor stays where it began.
        SetPen(model, want, out);
        MoveCursor(model, row, column, out);
        out += "\x1b[K";
        for (std::size_t k = index; k < rowEnd; ++k) model.Cells[k] = Written(model, U' ');
        index = rowEnd - 1;
        continue;
      }
    }
    // The pen first: a move by writing through depends on it.
    SetPen(model, want, out);
    MoveCursor(model, row, column, out);
    AppendUtf8(want.Glyph, out);
    shown = Written(model, want.Glyph);
    // After the last column the terminal waits to wrap. Terminals differ in
    // what a relative move does then; CR and CUP do the same everywhere.
    if (column == model.Columns) model.PendingWrap = true;
    else ++model.CursorColumn;
  }
}

int ViewRow(const TerminalView& view, int terminalRows, int screenRows, int terminalRow) {
  if (terminalRow < 1 || terminalRow > terminalRows) return 0;
  if (screenRows <= terminalRows) return terminalRow <= screenRows ? terminalRow : 0;
  if (terminalRows >= 2 && terminalRow == terminalRows) return screenRows;
  return view.TopRow + terminalRow - 1;
}

MouseReport MouseOnScreen(const TerminalView& view, int terminalRows, int terminalColumns, int screenRows,
                          MouseReport report) {
  const int row = ViewRow(view, terminalRows, screenRows, report.Row);
  const int column = ViewLeftColumn(view, screenRows, row) + report.Column - 1;
  const bool onScreen = row >= 1 && row <= screenRows && report.Column >= 1 &&
                        report.Column <= terminalColumns && column <= kColumns;
  report.Row = onScreen ? row : 0;
  report.Column = onScreen ? column : 0;
  return report;
}

namespace {

// One axis of the view: its first position, how many it shows, and the
// last first position it may take.
int FollowAlong(int first, int shown, int lastFirst, int low, int high, int at) {
  if (high - low + 1 <= shown) {
    if (low < first) first = low;
    if (high > first + shown - 1) first = high - shown + 1;
  }
  if (at < first) first = at;
  if (at > first + shown - 1) first = at - shown + 1;
  return std::clamp(first, 1, std::max(1, lastFirst));
}

}  // namespace

TerminalView FollowFocus(TerminalView view, int terminalRows, int terminalColumns, int screenRows,
                         const ViewFocus& focus) {
  // Rows: a terminal with room for the whole screen shows it from the top;
  // otherwise the rows above the pinned bottom line scroll to the focus.
  if (screenRows <= terminalRows || terminalRows < 1) {
    view.TopRow = 1;
  } else {
    const bool pinned = terminalRows >= 2;
    const int height = pinned ? terminalRows - 1 : terminalRows;
    const int lastScrolled = pinned ? screenRows - 1 : screenRows;
    if (!pinned || focus.Row < screenRows) {
      const int bottom = std::min(focus.Bottom, lastScrolled);
      view.TopRow = FollowAlong(view.TopRow, height, lastScrolled - height + 1, focus.Top, bottom, focus.Row);
    }
    view.TopRow = std::clamp(view.TopRow, 1, std::max(1, lastScrolled - height + 1));
  }
  if (kColumns <= terminalColumns || terminalColumns < 1) {
    view.LeftColumn = 1;
    view.BottomLeftColumn = 0;
    return view;
  }
  const int lastLeft = kColumns - terminalColumns + 1;
  view.LeftColumn = FollowAlong(view.LeftColumn, terminalColumns, lastLeft, focus.Left, focus.Right, focus.Column);
  view.BottomLeftColumn = focus.StatusLine && focus.Row != screenRows ? lastLeft : 0;
  return view;
}

TerminalView FollowFocus(TerminalView view, int terminalRows, int terminalColumns, int screenRows,
                         int focusRow, int focusColumn) {
  return FollowFocus(view, terminalRows, terminalColumns, screenRows,
                     ViewFocus{focusRow, focusColumn, focusRow, focusColumn, focusRow, focusColumn, false});
}

int ViewLeftColumn(const TerminalView& view, int screenRows, int screenRow) {
  return screenRow == screenRows && view.BottomLeftColumn > 0 ? view.BottomLeftColumn : view.LeftColumn;
}

void ComposeFullScreenFrame(const TerminalView& view, int rows, int columns, std::vector<TerminalCell>& wanted) {
  wanted.assign(static_cast<std::size_t>(std::max(rows, 0)) * std::max(columns, 0), TerminalCell{});
  const int screenRows = ScreenRows();
  for (int row = 1; row <= rows; ++row) {
    const int screenRow = ViewRow(view, rows, screenRows, row);
    if (screenRow < 1 || screenRow > screenRows) continue;
    const int left = ViewLeftColumn(view, screenRows, screenRow);
    for (int column = 1; column <= columns; ++column) {
      const int screenColumn = left + column - 1;
      if (screenColumn > kColumns) break;
      wanted[(row - 1) * columns + column - 1] = TerminalCellFor(ShownCellAt(screenRow, screenColumn));
    }
  }
}

void ComposeInPlaceFrame(int rows, int columns, std::vector<TerminalCell>& wanted) {
  TerminalCell untouched;
  untouched.Glyph = kUnknownGlyph;
  wanted.assign(static_cast<std::size_t>(std::max(rows, 0)) * std::max(columns, 0), untouched);
  const VirtualDisplay& display = Screen();
  const int lastRow = std::min(rows, ScreenRows());
  const int lastColumn = std::min(columns, kColumns);
  for (int row = 1; row <= lastRow; ++row)
    for (int column = 1; column <= lastColumn; ++column) {
      const int index = (row - 1) * kColumns + column - 1;
      if (display.Written[index]) wanted[(row - 1) * columns + column - 1] = TerminalCellFor(ShownCellAt(row, column));
    }
}

std::string PlainScreenLines() {
  std::vector<std::string> lines;
  std::size_t lastNonBlank = 0;
  for (int row = 1; row <= ScreenRows(); ++row) {
    std::string line;
    std::size_t kept = 0;
    for (int column = 1; column <= kColumns; ++column) {
      const TerminalCell cell = TerminalCellFor(ShownCellAt(row, column));
      AppendUtf8(cell.Glyph, line);
      if (!IsBlank(cell.Glyph)) kept = line.size();
    }
    line.resize(kept);
    lines.push_back(std::move(line));
    if (kept > 0) lastNonBlank = lines.size();
  }
  std::string out;
  for (std::size_t i = 0; i < lastNonBlank; ++i) {
    out += lines[i];
    out += "\r\n";
  }
  return out;
}
