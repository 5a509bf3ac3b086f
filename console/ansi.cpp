// The ANSI interpreter: a console driver of our own that renders escape
// sequences onto a surface of cells. Nothing it reads ever reaches the
// terminal; sequences it does not know are swallowed.
//
// Like a DOS console driver it keeps its state between writes: the colours,
// the saved cursor, the wrap mode, a sequence or character cut in two by the
// caller, and whether a Ctrl-Z has ended the text. There are three surfaces,
// one interpreter: the console's text memory (ConsoleWrite), the import's
// screen of a few rows that scrolls by turning a ring of rows, and the
// rendering of art, which grows downward as the text goes and never scrolls.
// The cursor's column may lie past the cells a row stores when the text's
// lines are wider, and what is drawn there is cut.
#include <algorithm>
#include <array>
#include <cstring>

#include "console/ansi.h"
#include "console/backend.h"
#include "console/cp437.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::uint8_t kBel = 0x07;
constexpr Attribute kScrollAttribute = kAttrNormal;  // the new bottom row after a scroll
constexpr Cell kBlank = MakeCell(' ', kAttrNormal);      // a fresh surface, a row that comes in

constexpr int kMaxParameters = 32;   // SGR lists longer than this lose their tail
constexpr int kMaxParameter = 9999;  // larger numbers clamp here; every use clamps further
constexpr int kDefaultParameter = -1;

// ANSI colour number to the PC's colour number (attribute bits).
constexpr std::array<std::uint8_t, 8> kPcColour = {
    0,  // 0 black
    4,  // 1 red
    2,  // 2 green
    6,  // 3 yellow, brown on the PC
    1,  // 4 blue
    5,  // 5 magenta
    3,  // 6 cyan
    7,  // 7 white, light grey on the PC
};

enum class ParseState {
  Ground,        // text
  Escape,        // after ESC
  EscapeInter,   // ESC and intermediate bytes, waiting for the final byte
  Csi,           // ESC [ and parameters
  CsiIgnore,     // a CSI we cannot use, consumed up to its final byte
  String,        // OSC, DCS, SOS, PM or APC text, consumed up to its end
  StringEscape,  // ESC inside such a string: the start of ST
};

struct Colours {
  int Foreground = 7;             // PC colour 0-7
  int Background = 0;             // PC colour 0-7
  bool Bold = false;              // SGR 1: bright foreground, also for later colours
  bool BrightForeground = false;  // SGR 90-97
  bool BrightBackground = false;  // SGR 100-107: bit 7, as art viewers take it
  bool Blink = false;             // SGR 5 or 6
  bool Reverse = false;           // SGR 7
  bool Conceal = false;           // SGR 8
};

}  // namespace

struct AnsiState {
  ParseState State = ParseState::Ground;
  std::array<int, kMaxParameters> Parameters{};
  // Parameters that follow a colon: the parts of the one before (38:2::r:g:b).
  std::array<bool, kMaxParameters> SubParameter{};
  // Parameters begun, including one still being read; one past the table
  // while the ones beyond it are dropped.
  int ParameterCount = 0;
  char Private = 0;        // '?', '=', '<' or '>' right after the '['
  bool Intermediate = false;
  Colours Colour;
  int SavedRow = 1;
  int SavedColumn = 1;
  bool Wrap = true;
  bool Ended = false;  // a Ctrl-Z came, or a rendering was cut: nothing more is drawn
  bool Utf8 = false;   // the text is UTF-8, made on a terminal of today
  Utf8Reader Reader;   // a UTF-8 character cut between writes
  int Width = kColumns;       // the text's line width, the wrap column
  bool WrapPending = false;   // UTF-8 text: the last column was written, the wrap waits for the next character
  bool AskedBrightBackground = false;
  bool AskedBlink = false;
  // The cell the last character was drawn in, while nothing else has come
  // since: a combining mark after it may still change it.
  bool LastDrawn = false;
  int LastRow = 0;
  int LastColumn = 0;
};

namespace {

enum class SurfaceKind {
  Fixed,    // the console's text memory, read as it is by the back-ends: a scroll moves the rows
  Ring,     // the import's screen: a scroll moves the start row
  Growing,  // a rendering: rows are added below as the text reaches them
};

struct AnsiSurface {
  SurfaceKind Kind = SurfaceKind::Fixed;
  Cell* Cells = nullptr;     // row after row
  int Stride = kColumns;     // cells a row stores; columns past it are cut
  int Rows = 25;             // the screen's rows, the cursor's limit
  int Top = 0;               // Ring: the stored row that is the screen's first
  std::vector<Cell> Own;     // Ring and Growing: the cells themselves
  int RowsStored = 0;        // Growing: rows there are cells for
  int Height = 0;            // Growing: the lowest row the text wrote on
  bool Fed = false;          // Growing: some text came before any end
  bool Cut = false;          // Growing: the text went below the last row
  int CursorRow = 1;
  int CursorColumn = 1;
};

}  // namespace

struct AnsiMachine {
  AnsiState A;
  AnsiSurface S;
};

namespace {

// The console's own: its state lasts from one ConsoleWrite to the next, as
// the DOS driver's did.
AnsiMachine gConsole;

Attribute CurrentAttribute(const AnsiState& a) {
  const Colours& c = a.Colour;
  const int intensity = (c.Bold || c.BrightForeground) ? 8 : 0;
  int foreground = c.Foreground;
  int background = c.Background;
  if (c.Reverse) std::swap(foreground, background);
  foreground |= intensity;
  if (c.Conceal) foreground = background;
  return static_cast<Attribute>(((c.Blink || c.BrightBackground) ? 0x80 : 0) | background << 4 | foreground);
}

void KeepCursorOnScreen(AnsiMachine& m) {
  m.S.CursorRow = std::clamp(m.S.CursorRow, 1, m.S.Rows);
  m.S.CursorColumn = std::clamp(m.S.CursorColumn, 1, m.A.Width);
}

void GrowTo(AnsiSurface& s, int rows) {
  s.Own.resize(static_cast<std::size_t>(rows) * s.Stride, kBlank);
  s.Cells = s.Own.data();
  s.RowsStored = rows;
}

Cell* RowStart(AnsiSurface& s, int row) {
  std::size_t index = static_cast<std::size_t>(row - 1);
  if (s.Kind == SurfaceKind::Ring) {
    index += static_cast<std::size_t>(s.Top);
    if (index >= static_cast<std::size_t>(s.Rows)) index -= static_cast<std::size_t>(s.Rows);
  } else if (s.Kind == SurfaceKind::Growing && row > s.RowsStored) {
    GrowTo(s, row);
  }
  return s.Cells + index * static_cast<std::size_t>(s.Stride);
}

// The rows an erase of the whole screen covers: a rendering has no bottom
// but the one the text has reached.
int EraseRows(const AnsiSurface& s) {
  return s.Kind == SurfaceKind::Growing ? std::max(s.RowsStored, s.CursorRow) : s.Rows;
}

// A rendering is as tall as the lowest row the text wrote on.
void Reached(AnsiSurface& s, int row) {
  if (s.Kind == SurfaceKind::Growing && row > s.Height) s.Height = row;
}

void FillCells(AnsiSurface& s, int row, int firstColumn, int lastColumn, Cell cell) {
  lastColumn = std::min(lastColumn, s.Stride);
  if (firstColumn > lastColumn) return;
  Cell* start = RowStart(s, row);
  std::fill(start + firstColumn - 1, start + lastColumn, cell);
  // Blanks in the default colour change nothing on a rendering's fresh rows.
  if (cell != kBlank) Reached(s, row);
}

void ScrollUp(AnsiMachine& m) {
  AnsiSurface& s = m.S;
  switch (s.Kind) {
    case SurfaceKind::Fixed:
      std::copy(RowStart(s, 2), RowStart(s, s.Rows) + s.Stride, RowStart(s, 1));
      break;
    case SurfaceKind::Ring:
      s.Top = s.Top + 1 == s.Rows ? 0 : s.Top + 1;
      break;
    case SurfaceKind::Growing:
      // A taller text is cut: the rows above stay as they are.
      s.Cut = true;
      m.A.Ended = true;
      return;
  }
  std::fill_n(RowStart(s, s.Rows), s.Stride, MakeCell(' ', kScrollAttribute));
}

void LineFeed(AnsiMachine& m) {
  m.S.CursorColumn = 1;
  if (m.S.CursorRow < m.S.Rows) {
    ++m.S.CursorRow;
  } else {
    ScrollUp(m);
  }
}

// Draws a run of character codes at the cursor, wrapping as one character
// at a time would.
void DrawRun(AnsiMachine& m, const std::uint8_t* codes, std::size_t count) {
  AnsiState& a = m.A;
  AnsiSurface& s = m.S;
  const Attribute attribute = CurrentAttribute(a);
  while (count > 0) {
    if (a.WrapPending) {
      a.WrapPending = false;
      LineFeed(m);
      if (a.Ended) return;
    }
    const int column = s.CursorColumn;
    const std::size_t room = static_cast<std::size_t>(a.Width - column + 1);
    const std::size_t n = std::min(count, room);
    if (column <= s.Stride) {
      const std::size_t shown = std::min(n, static_cast<std::size_t>(s.Stride - column + 1));
      Cell* cell = RowStart(s, s.CursorRow) + column - 1;
      for (std::size_t i = 0; i < shown; ++i) cell[i] = MakeCell(codes[i], attribute);
      Reached(s, s.CursorRow);
      a.LastDrawn = shown == n;
      a.LastRow = s.CursorRow;
      a.LastColumn = column + static_cast<int>(shown) - 1;
    } else {
      a.LastDrawn = false;
    }
    codes += n;
    count -= n;
    if (n < room) {
      s.CursorColumn = column + static_cast<int>(n);
      return;
    }
    // The run filled the line up to its last column.
    s.CursorColumn = a.Width;
    if (!a.Wrap) {
      // Without wrap the rest lands on the last column, each over the one before.
      if (count > 0) {
        a.LastDrawn = a.Width <= s.Stride;
        a.LastRow = s.CursorRow;
        a.LastColumn = a.Width;
        if (a.LastDrawn) RowStart(s, s.CursorRow)[a.Width - 1] = MakeCell(codes[count - 1], attribute);
        count = 0;
      }
    } else if (a.Utf8) {
      // Today's terminals wait at the last column, so a full line followed by
      // CR LF takes one row; the files made on them expect that.
      a.WrapPending = true;
    } else {
      // The PC's console moved on at once, so a full 80-column line followed
      // by CR LF leaves an empty line: art made for it expects that.
      LineFeed(m);
      if (a.Ended) return;
    }
  }
}

void DrawCharacter(AnsiMachine& m, std::uint8_t character) { DrawRun(m, &character, 1); }

// A parameter as given, with 0 or none meaning the default.
int Parameter(const AnsiState& a, int index, int fallback) {
  if (index >= a.ParameterCount || index >= kMaxParameters) return fallback;
  const int value = a.Parameters[index];
  return value <= 0 ? fallback : value;
}

// A parameter where 0 is a value of its own (ED, EL, SGR).
int Selector(const AnsiState& a, int index) {
  if (index >= a.ParameterCount || index >= kMaxParameters) return 0;
  return std::max(a.Parameters[index], 0);
}

bool Given(const AnsiState& a, int index) { return index < std::min(a.ParameterCount, kMaxParameters); }

bool IsSubParameter(const AnsiState& a, int index) { return Given(a, index) && a.SubParameter[index]; }

// The VGA palette, by PC colour number.
struct Rgb {
  int Red, Green, Blue;
};
constexpr std::array<Rgb, 16> kVgaRgb = {{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
}};

// CIE L*a*b* of an sRGB colour (D65 white): distances there follow what
// the eye tells apart, which plain RGB distances do not.
struct Lab {
  double L, A, B;
};

// The n-th root of x > 0 by Newton's method from above: each step comes down
// until the next would not, a few bits short of the last at most. Ours, not
// the maths library's: that library alone would cost every start of the
// editor its loading (every 8-bit colour was checked to find the same VGA
// colour either way).
constexpr double Root(double x, int n) {
  double y = x > 1 ? x : 1;
  for (;;) {
    double power = 1;
    for (int i = 1; i < n; ++i) power *= y;
    const double next = ((n - 1) * y + x / power) / n;
    if (!(next < y)) return y;
    y = next;
  }
}

// sRGB's curve from a channel to linear light, made when compiling.
constexpr std::array<double, 256> kLinearLight = [] {
  std::array<double, 256> table{};
  for (int channel = 0; channel < 256; ++channel) {
    const double v = channel / 255.0;
    const double a = (v + 0.055) / 1.055;
    // a to the 2.4th: a squared, times the fifth root of a squared.
    table[channel] = v <= 0.04045 ? v / 12.92 : a * a * Root(a * a, 5);
  }
  return table;
}();

double Linear(int channel) { return kLinearLight[static_cast<std::size_t>(std::clamp(channel, 0, 255))]; }

double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  return t > kEpsilon ? Root(t, 3) : (kKappa * t + 16.0) / 116.0;
}

Lab ToLab(const Rgb& colour) {
  const double r = Linear(colour.Red), g = Linear(colour.Green), b = Linear(colour.Blue);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

int NearestVgaColour(const Rgb& colour) {
  static const std::array<Lab, 16> vga = [] {
    std::array<Lab, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = ToLab(kVgaRgb[i]);
    return table;
  }();
  const Lab lab = ToLab(colour);
  int best = 0;
  double bestDistance = 0;
  for (int i = 0; i < 16; ++i) {
    const double dl = lab.L - vga[i].L, da = lab.A - vga[i].A, db = lab.B - vga[i].B;
    const double distance = dl * dl + da * da + db * db;
    if (i == 0 || distance < bestDistance) best = i, bestDistance = distance;
  }
  return best;
}

// The 256-colour palette of today's terminals: the sixteen ANSI colours,
// a 6x6x6 cube and 24 greys.
Rgb PaletteRgb(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

int PaletteVgaColour(int index) {
  // The first sixteen are the ANSI colours themselves, whatever shade a
  // terminal gives them.
  if (index < 8) return kPcColour[index];
  if (index < 16) return kPcColour[index - 8] | 8;
  static const std::array<std::uint8_t, 256> nearest = [] {
    std::array<std::uint8_t, 256> table{};
    for (int i = 16; i < 256; ++i) table[i] = static_cast<std::uint8_t>(NearestVgaColour(PaletteRgb(i)));
    return table;
  }();
  return nearest[index];
}

// The VGA colour of SGR 38 or 48 at index, or -1: 5;n and 2;r;g;b after
// semicolons, or the colon forms 5:n, 2:r:g:b and 2:space:r:g:b. taken is
// how many parameters after the 38 or 48 belong to it.
int ExtendedColour(const AnsiState& a, int index, int& taken) {
  std::array<int, 6> parts{};
  int count = 0;
  if (IsSubParameter(a, index + 1)) {
    while (IsSubParameter(a, index + 1 + count)) {
      if (count < static_cast<int>(parts.size())) parts[count] = Selector(a, index + 1 + count);
      ++count;
    }
    taken = count;
    // 2:space:r:g:b, or the older 2:r:g:b without the colour space.
    if (parts[0] == 2 && count >= 5) std::copy(parts.begin() + 2, parts.begin() + 5, parts.begin() + 1);
  } else {
    const int form = Selector(a, index + 1);
    count = form == 5 ? 2 : form == 2 ? 4 : 1;
    taken = count;
    for (int i = 0; i < count; ++i) {
      if (!Given(a, index + 1 + i)) return -1;  // cut short
      parts[i] = Selector(a, index + 1 + i);
    }
  }
  if (parts[0] == 5 && count >= 2 && parts[1] <= 255) return PaletteVgaColour(parts[1]);
  if (parts[0] == 2 && count >= 4 && parts[1] <= 255 && parts[2] <= 255 && parts[3] <= 255)
    return NearestVgaColour({parts[1], parts[2], parts[3]});
  return -1;
}

void SelectGraphicRendition(AnsiState& a) {
  Colours& c = a.Colour;
  const int count = std::max(std::min(a.ParameterCount, kMaxParameters), 1);
  for (int i = 0; i < count; ++i) {
    const int code = Selector(a, i);
    if (code >= 30 && code <= 37) {
      c.Foreground = kPcColour[code - 30];
      c.BrightForeground = false;
    } else if (code >= 40 && code <= 47) {
      c.Background = kPcColour[code - 40];
      c.BrightBackground = false;
    } else if (code >= 90 && code <= 97) {
      c.Foreground = kPcColour[code - 90];
      c.BrightForeground = true;
    } else if (code >= 100 && code <= 107) {
      // A bright background is bit 7, the blink bit of the text forms.
      c.Background = kPcColour[code - 100];
      c.BrightBackground = true;
      a.AskedBrightBackground = true;
    } else if (code == 38 || code == 48) {
      // Their arguments are never codes of their own (the 5 of 38;5;n is no blink).
      int taken = 0;
      const int colour = ExtendedColour(a, i, taken);
      i += taken;
      if (colour < 0) continue;
      // A bright background is bit 7, as SGR 100-107 give it.
      if (code == 38) {
        c.Foreground = colour & 7;
        c.BrightForeground = colour >= 8;
      } else {
        c.Background = colour & 7;
        c.BrightBackground = colour >= 8;
        if (colour >= 8) a.AskedBrightBackground = true;
      }
    } else if (IsSubParameter(a, i + 1)) {
      // The parts of a code we do not know (4:3, a curly underline) are no codes either.
      while (IsSubParameter(a, i + 1)) ++i;
    } else {
      switch (code) {
        case 0: c = Colours{}; break;                        // all off
        case 1: c.Bold = true; break;                        // bright foreground
        case 5:                                              // blink bit
        case 6: c.Blink = true; a.AskedBlink = true; break;  // rapid blink: the PC has one blink
        case 7: c.Reverse = true; break;                     // swap the colours
        case 8: c.Conceal = true; break;                     // foreground as background
        case 22: c.Bold = false; break;                      // normal intensity
        case 25: c.Blink = false; break;                     // blink off
        case 27: c.Reverse = false; break;                   // reverse off
        case 28: c.Conceal = false; break;                   // reveal
        case 39: c.Foreground = 7; c.BrightForeground = false; break;  // default foreground
        case 49: c.Background = 0; c.BrightBackground = false; break;  // default background
        default: break;                                      // unknown: ignored
      }
    }
  }
}

void EraseInDisplay(AnsiMachine& m) {
  AnsiSurface& s = m.S;
  const Cell blank = MakeCell(' ', CurrentAttribute(m.A));
  const int rows = EraseRows(s);
  const int row = s.CursorRow;
  switch (Selector(m.A, 0)) {
    case 0:  // cursor to the end of the screen
      FillCells(s, row, s.CursorColumn, s.Stride, blank);
      for (int r = row + 1; r <= rows; ++r) FillCells(s, r, 1, s.Stride, blank);
      break;
    case 1:  // start of the screen to the cursor
      for (int r = 1; r < row; ++r) FillCells(s, r, 1, s.Stride, blank);
      FillCells(s, row, 1, s.CursorColumn, blank);
      break;
    case 2:  // everything, and home as the PC's driver did
      for (int r = 1; r <= rows; ++r) FillCells(s, r, 1, s.Stride, blank);
      s.CursorRow = 1;
      s.CursorColumn = 1;
      break;
    default: break;
  }
}

void EraseInLine(AnsiMachine& m) {
  AnsiSurface& s = m.S;
  const Cell blank = MakeCell(' ', CurrentAttribute(m.A));
  const int row = s.CursorRow;
  switch (Selector(m.A, 0)) {
    case 0: FillCells(s, row, s.CursorColumn, s.Stride, blank); break;
    case 1: FillCells(s, row, 1, s.CursorColumn, blank); break;
    case 2: FillCells(s, row, 1, s.Stride, blank); break;
    default: break;
  }
}

void SaveCursor(AnsiMachine& m) {
  m.A.SavedRow = m.S.CursorRow;
  m.A.SavedColumn = m.S.CursorColumn;
}

void RestoreCursor(AnsiMachine& m) {
  m.A.WrapPending = false;
  m.S.CursorRow = m.A.SavedRow;
  m.S.CursorColumn = m.A.SavedColumn;
  KeepCursorOnScreen(m);
}

void ExecuteCsi(AnsiMachine& m, std::uint8_t final) {
  AnsiState& a = m.A;
  AnsiSurface& s = m.S;
  const int rows = s.Rows;
  if (a.Private != 0) {
    // Line wrap: ESC[?7h / ESC[?7l, and the DOS driver's ESC[=7h / ESC[=7l.
    if ((a.Private == '?' || a.Private == '=') && (final == 'h' || final == 'l') && a.ParameterCount == 1 &&
        Selector(a, 0) == 7) {
      a.Wrap = final == 'h';
      a.WrapPending = false;
    }
    return;
  }
  // A cursor move forgets a wrap that waits.
  if (final == 'H' || final == 'f' || (final >= 'A' && final <= 'D') || final == 'u' ||
      (final == 'J' && Selector(a, 0) == 2))
    a.WrapPending = false;
  switch (final) {
    case 'H':  // CUP
    case 'f':  // HVP
      s.CursorRow = std::min(Parameter(a, 0, 1), rows);
      s.CursorColumn = std::min(Parameter(a, 1, 1), a.Width);
      break;
    case 'A': s.CursorRow = std::max(s.CursorRow - Parameter(a, 0, 1), 1); break;
    case 'B': s.CursorRow = std::min(s.CursorRow + Parameter(a, 0, 1), rows); break;
    case 'C': s.CursorColumn = std::min(s.CursorColumn + Parameter(a, 0, 1), a.Width); break;
    case 'D': s.CursorColumn = std::max(s.CursorColumn - Parameter(a, 0, 1), 1); break;
    case 'J': EraseInDisplay(m); break;
    case 'K': EraseInLine(m); break;
    case 'm': SelectGraphicRendition(a); break;
    case 's': SaveCursor(m); break;
    case 'u': RestoreCursor(m); break;
    default: break;  // anything else (device queries included) is swallowed
  }
}

void BeginCsi(AnsiState& a) {
  a.State = ParseState::Csi;
  a.ParameterCount = 0;
  a.Private = 0;
  a.Intermediate = false;
}

void Ground(AnsiMachine& m, std::uint8_t byte) {
  AnsiState& a = m.A;
  AnsiSurface& s = m.S;
  if (byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t') a.WrapPending = false;
  switch (byte) {
    case kEsc: a.State = ParseState::Escape; break;
    case kCtrlZ: a.Ended = true; break;
    case kBel: break;
    case '\r': s.CursorColumn = 1; break;
    case '\n': LineFeed(m); break;
    case '\b': s.CursorColumn = std::max(s.CursorColumn - 1, 1); break;
    case '\t': s.CursorColumn = std::min((s.CursorColumn - 1) / 8 * 8 + 9, a.Width); break;
    default: DrawCharacter(m, byte); break;
  }
}

// Feeds one byte of a CSI. False when the byte does not belong to one: the
// sequence is then dropped and the byte is taken as text.
inline bool CsiByte(AnsiMachine& m, std::uint8_t byte) {
  AnsiState& a = m.A;
  if (byte >= '0' && byte <= '9') {
    if (a.Intermediate) {
      a.State = ParseState::CsiIgnore;
      return true;
    }
    if (a.ParameterCount == 0) {
      a.ParameterCount = 1;
      a.Parameters[0] = kDefaultParameter;
      a.SubParameter[0] = false;
    }
    const int index = a.ParameterCount - 1;
    if (index < kMaxParameters) {
      const int digit = byte - '0';
      const int value = std::max(a.Parameters[index], 0);
      a.Parameters[index] = std::min(value * 10 + digit, kMaxParameter);
    }
    return true;
  }
  if (byte == ';' || byte == ':') {
    if (a.Intermediate) {
      a.State = ParseState::CsiIgnore;
      return true;
    }
    if (a.ParameterCount == 0) {
      a.ParameterCount = 1;
      a.Parameters[0] = kDefaultParameter;
      a.SubParameter[0] = false;
    }
    if (a.ParameterCount < kMaxParameters) {
      a.Parameters[a.ParameterCount] = kDefaultParameter;
      a.SubParameter[a.ParameterCount] = byte == ':';
    }
    a.ParameterCount = std::min(a.ParameterCount + 1, kMaxParameters + 1);
    return true;
  }
  if (byte >= '<' && byte <= '?') {
    // A marker is private only right after the '['; anywhere else it spoils the sequence.
    if (a.ParameterCount == 0 && a.Private == 0 && !a.Intermediate) {
      a.Private = static_cast<char>(byte);
    } else {
      a.State = ParseState::CsiIgnore;
    }
    return true;
  }
  if (byte >= 0x20 && byte <= 0x2F) {
    a.Intermediate = true;
    return true;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    a.State = ParseState::Ground;
    if (!a.Intermediate) ExecuteCsi(m, byte);
    return true;
  }
  return false;
}

void Feed(AnsiMachine& m, std::uint8_t byte) {
  AnsiState& a = m.A;
  a.LastDrawn = false;  // a character this byte draws says so again
  // Ctrl-Z ends the text wherever it comes, inside a sequence too: what
  // follows it (an art file's SAUCE record) is never drawn.
  if (byte == kCtrlZ) {
    a.State = ParseState::Ground;
    a.Ended = true;
    return;
  }
  switch (a.State) {
    case ParseState::Ground:
      Ground(m, byte);
      return;
    case ParseState::Escape:
      a.State = ParseState::Ground;
      if (byte == '[') {
        BeginCsi(a);
      } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        a.State = ParseState::String;
      } else if (byte == '7') {
        SaveCursor(m);
      } else if (byte == '8') {
        RestoreCursor(m);
      } else if (byte >= 0x20 && byte <= 0x2F) {
        a.State = ParseState::EscapeInter;
      } else if (byte == kEsc) {
        a.State = ParseState::Escape;
      } else if (byte < 0x20 || byte > 0x7E) {
        Ground(m, byte);  // not a sequence after all: the byte is text
      }
      // Any other final byte is an escape we do not know: swallowed.
      return;
    case ParseState::EscapeInter:
      if (byte >= 0x20 && byte <= 0x2F) return;
      a.State = ParseState::Ground;
      if (byte == kEsc) {
        a.State = ParseState::Escape;
      } else if (byte < 0x30 || byte > 0x7E) {
        Ground(m, byte);
      }
      return;
    case ParseState::Csi:
    case ParseState::CsiIgnore:
      if (a.State == ParseState::CsiIgnore) {
        if (byte >= 0x20 && byte <= 0x3F) return;
        if (byte >= 0x40 && byte <= 0x7E) {
          a.State = ParseState::Ground;
          return;
        }
      } else if (CsiByte(m, byte)) {
        return;
      }
      // A byte no CSI may hold ends the broken sequence and counts as text.
      a.State = ParseState::Ground;
      Ground(m, byte);
      return;
    case ParseState::String:
      if (byte == kEsc) {
        a.State = ParseState::StringEscape;
      } else if (byte < 0x20) {
        // BEL ends the string; so does any other control, which is then
        // acted on: a title never closed swallows only its own line.
        a.State = ParseState::Ground;
        if (byte != kBel) Ground(m, byte);
      }
      return;
    case ParseState::StringEscape:
      // ESC \ ends the string; an ESC with anything else ends it too and
      // starts a sequence of its own.
      a.State = ParseState::Ground;
      if (byte != '\\') {
        a.State = ParseState::Escape;
        Feed(m, byte);
      }
      return;
  }
}

// A character of UTF-8 text beyond ASCII, already its CP437 code: always
// drawn, even when that code is a control's (the arrow of 1Bh is no ESC).
void FeedGlyph(AnsiMachine& m, std::uint8_t code) {
  switch (m.A.State) {
    case ParseState::String:
      return;  // part of a title or the like
    default:
      // Inside any other sequence it is text, as a CP437 byte from 80h up is.
      m.A.State = ParseState::Ground;
      break;
  }
  DrawCharacter(m, code);
}

void FeedUtf8(AnsiMachine& m, std::uint8_t byte) {
  AnsiState& a = m.A;
  if (byte < 0x80 && a.Reader.Needed == 0) {
    a.Reader.Begun = true;
    Feed(m, byte);
    return;
  }
  int cells[2];
  const bool open = a.Reader.Needed > 0;
  const int count = Utf8ImportByte(a.Reader, byte, cells);
  if (a.Reader.Recomposed != kNoCell && a.LastDrawn && a.State != ParseState::String) {
    // A mark composed with the character before it (e and U+0301 are é).
    Cell& cell = RowStart(m.S, a.LastRow)[a.LastColumn - 1];
    cell = MakeCell(static_cast<std::uint8_t>(a.Reader.Recomposed), CellAttribute(cell));
  }
  for (int i = 0; i < count; ++i) {
    // A byte that broke a character is itself read as the byte it is.
    if (open && byte < 0x80 && i == count - 1) {
      Feed(m, byte);
    } else {
      FeedGlyph(m, static_cast<std::uint8_t>(cells[i]));
    }
    if (a.Ended) return;
  }
}

// Bytes drawn as they are, in runs: everything but the controls the
// interpreter acts on, and in UTF-8 text everything but ASCII's.
constexpr bool IsActedOn(int byte) {
  return byte == kEsc || byte == kCtrlZ || byte == kBel || byte == '\r' || byte == '\n' || byte == '\b' ||
         byte == '\t';
}
constexpr std::array<bool, 256> MakePlain(bool utf8) {
  std::array<bool, 256> plain{};
  for (int byte = 0; byte < 256; ++byte) plain[byte] = !IsActedOn(byte) && (!utf8 || byte < 0x80);
  return plain;
}
constexpr std::array<bool, 256> kPlainCp437 = MakePlain(false);
constexpr std::array<bool, 256> kPlainAscii = MakePlain(true);

// The whole text through the machine. Plain text is drawn a run at a time,
// and a CSI's parameters are read in one loop: most of any art is these.
void Run(AnsiMachine& m, const std::uint8_t* at, const std::uint8_t* end) {
  AnsiState& a = m.A;
  const std::array<bool, 256>& plain = a.Utf8 ? kPlainAscii : kPlainCp437;
  KeepCursorOnScreen(m);
  if (at < end && !a.Ended && *at != kCtrlZ) m.S.Fed = true;
  while (at < end && !a.Ended) {
    const bool between = !a.Utf8 || a.Reader.Needed == 0;  // no UTF-8 character open
    if (between && a.State == ParseState::Ground && plain[*at]) {
      const std::uint8_t* run = at;
      while (at < end && plain[*at]) ++at;
      if (a.Utf8) {
        a.Reader.Begun = true;
        a.Reader.Last = at[-1];
      }
      DrawRun(m, run, static_cast<std::size_t>(at - run));
      continue;
    }
    if (a.Utf8 && between && a.State == ParseState::Ground && *at >= 0x80 && end - at >= 4) {
      // UTF-8 text: whole characters and plain ASCII between them as one run;
      // what is not that (a mark, a BOM, a broken byte) goes a byte at a time.
      std::array<std::uint8_t, 128> codes;
      std::size_t count = 0;
      while (count < codes.size() && end - at >= 4) {
        if (*at < 0x80) {
          if (!plain[*at]) break;
          a.Reader.Last = *at;
          codes[count++] = *at++;
          continue;
        }
        char32_t character = 0;
        const int length = Utf8Whole(at, character);
        if (length == 0) break;
        const int code = ImportedCharacter(character, !a.Reader.Begun);
        if (code == kNoCell) break;
        a.Reader.Begun = true;
        a.Reader.Last = character;
        codes[count++] = static_cast<std::uint8_t>(code);
        at += length;
      }
      if (count > 0) {
        DrawRun(m, codes.data(), count);
        continue;
      }
    }
    if (between && a.State == ParseState::Csi && *at < 0x80) {
      if (a.Utf8) a.Reader.Begun = true;
      a.LastDrawn = false;
      while (at < end && *at < 0x80 && a.State == ParseState::Csi && CsiByte(m, *at)) ++at;
      if (at == end || a.State != ParseState::Csi) continue;
    }
    const std::uint8_t byte = *at++;
    if (a.Utf8) {
      FeedUtf8(m, byte);
    } else {
      Feed(m, byte);
    }
  }
}

void Run(AnsiMachine& m, std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  Run(m, bytes, bytes + text.size());
}

void StartMachine(AnsiMachine& m, bool utf8, int lineWidth) {
  m.A = AnsiState{};
  m.A.Utf8 = utf8;
  m.A.Width = std::clamp(lineWidth, 1, kMaxLineWidth);
}

}  // namespace

void AnsiWrite(VirtualDisplay& display, const Text& bytes) {
  AnsiSurface& s = gConsole.S;
  s.Kind = SurfaceKind::Fixed;
  s.Cells = display.TextMemory.data();
  s.Stride = kColumns;
  s.Rows = std::clamp(display.TextLines, 1, kTextMemoryCells / kColumns);
  s.CursorRow = display.CursorRow;
  s.CursorColumn = display.CursorColumn;
  Run(gConsole, bytes);
  display.CursorRow = s.CursorRow;
  display.CursorColumn = s.CursorColumn;
}

void AnsiReset() { gConsole.A = AnsiState{}; }

void AnsiSetTextForm(bool utf8, int lineWidth) {
  gConsole.A.Utf8 = utf8;
  gConsole.A.Reader = Utf8Reader{};
  gConsole.A.Width = std::clamp(lineWidth, 1, kMaxLineWidth);
  gConsole.A.WrapPending = false;
}

void StartAnsiRendering(AnsiRendering& rendering, bool utf8, int width, int rowsMost) {
  rendering.Width = std::clamp(width, 1, kAnsiColumnsMost);
  rendering.RowsMost = std::clamp(rowsMost, 1, kAnsiRowsMost);
  rendering.Height = 0;
  rendering.Cells.clear();
  rendering.Cut = false;
  rendering.AskedBrightBackground = false;
  rendering.AskedBlink = false;
  rendering.Scrolls = false;
  rendering.Machine = std::make_shared<AnsiMachine>();
  AnsiMachine& m = *rendering.Machine;
  StartMachine(m, utf8, rendering.Width);
  m.S.Kind = SurfaceKind::Growing;
  m.S.Stride = rendering.Width;
  m.S.Rows = rendering.RowsMost;
}

void StartAnsiScreen(AnsiRendering& rendering, bool utf8, int lineWidth, int rows) {
  rendering.Width = kColumns;
  rendering.RowsMost = std::clamp(rows, 1, kAnsiScreenRowsMost);
  rendering.Height = 0;
  rendering.Cells.clear();
  rendering.Cut = false;
  rendering.AskedBrightBackground = false;
  rendering.AskedBlink = false;
  rendering.Scrolls = true;
  rendering.Machine = std::make_shared<AnsiMachine>();
  AnsiMachine& m = *rendering.Machine;
  StartMachine(m, utf8, lineWidth);
  m.S.Kind = SurfaceKind::Ring;
  m.S.Stride = kColumns;
  m.S.Rows = rendering.RowsMost;
  m.S.Own.assign(static_cast<std::size_t>(m.S.Rows) * kColumns, kBlank);
  m.S.Cells = m.S.Own.data();
}

void FeedAnsiRendering(AnsiRendering& rendering, std::string_view text) {
  if (rendering.Machine) Run(*rendering.Machine, text);
}

void FinishAnsiRendering(AnsiRendering& rendering) {
  if (!rendering.Machine) return;
  AnsiMachine& m = *rendering.Machine;
  AnsiSurface& s = m.S;
  if (rendering.Scrolls) {
    // The ring unrolled: the screen's first row first.
    rendering.Height = s.Rows;
    rendering.Cells.resize(s.Own.size());
    const auto top = s.Own.begin() + static_cast<std::ptrdiff_t>(s.Top) * s.Stride;
    std::rotate_copy(s.Own.begin(), top, s.Own.end(), rendering.Cells.begin());
  } else {
    // A text that drew nothing is still a picture, of one blank row.
    rendering.Height = s.Fed ? std::max(s.Height, 1) : 0;
    s.Own.resize(static_cast<std::size_t>(rendering.Height) * s.Stride, kBlank);
    rendering.Cells = std::move(s.Own);
    rendering.Cut = s.Cut;
  }
  rendering.AskedBrightBackground = m.A.AskedBrightBackground;
  rendering.AskedBlink = m.A.AskedBlink;
  rendering.Machine.reset();
}
