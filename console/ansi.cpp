// The ANSI interpreter behind ConsoleWrite: a console driver of our own that
// renders escape sequences into the display's text memory. Nothing it reads
// ever reaches the terminal; sequences it does not know are swallowed.
//
// Like a DOS console driver it keeps its state between writes: the colours,
// the saved cursor, the wrap mode, a sequence or character cut in two by the
// caller, and whether a Ctrl-Z has ended the text. The cursor is the
// display's; its column may lie past the 80th when the text's lines are
// wider, and what is drawn there is cut.
#include <algorithm>
#include <array>

#include "console/ansi.h"
#include "console/backend.h"
#include "console/cp437.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::uint8_t kBel = 0x07;
constexpr Attribute kScrollAttribute = kAttrNormal;  // the new bottom row after a scroll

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
  bool Blink = false;             // SGR 5
  bool Reverse = false;           // SGR 7
  bool Conceal = false;           // SGR 8
};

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
  bool Ended = false;  // a Ctrl-Z came: nothing more is drawn
  bool Utf8 = false;   // the text is UTF-8, made on a terminal of today
  Utf8Reader Reader;   // a UTF-8 character cut between writes
  int Width = kColumns;       // the text's line width; past the 80th column nothing shows
  bool WrapPending = false;   // UTF-8 text: the last column was written, the wrap waits for the next character
};

AnsiState gAnsi;

Attribute CurrentAttribute() {
  const Colours& c = gAnsi.Colour;
  const int intensity = (c.Bold || c.BrightForeground) ? 8 : 0;
  int foreground = c.Foreground;
  int background = c.Background;
  if (c.Reverse) std::swap(foreground, background);
  foreground |= intensity;
  if (c.Conceal) foreground = background;
  return static_cast<Attribute>(((c.Blink || c.BrightBackground) ? 0x80 : 0) | background << 4 | foreground);
}

// The rows the interpreter works on: the current text lines, never more than
// the text memory holds.
int Rows(const VirtualDisplay& display) {
  return std::clamp(display.TextLines, 1, kTextMemoryCells / kColumns);
}

void KeepCursorOnScreen(VirtualDisplay& display) {
  display.CursorRow = std::clamp(display.CursorRow, 1, Rows(display));
  display.CursorColumn = std::clamp(display.CursorColumn, 1, gAnsi.Width);
}

Cell* RowStart(VirtualDisplay& display, int row) { return &display.TextMemory[(row - 1) * kColumns]; }

void FillCells(VirtualDisplay& display, int row, int firstColumn, int lastColumn, Cell cell) {
  lastColumn = std::min(lastColumn, kColumns);
  if (firstColumn > lastColumn) return;
  std::fill(RowStart(display, row) + firstColumn - 1, RowStart(display, row) + lastColumn, cell);
}

void ScrollUp(VirtualDisplay& display) {
  const int rows = Rows(display);
  std::copy(RowStart(display, 2), RowStart(display, rows) + kColumns, RowStart(display, 1));
  FillCells(display, rows, 1, kColumns, MakeCell(' ', kScrollAttribute));
}

void LineFeed(VirtualDisplay& display) {
  display.CursorColumn = 1;
  if (display.CursorRow < Rows(display)) {
    ++display.CursorRow;
  } else {
    ScrollUp(display);
  }
}

void DrawCharacter(VirtualDisplay& display, std::uint8_t character) {
  if (gAnsi.WrapPending) {
    gAnsi.WrapPending = false;
    LineFeed(display);
  }
  if (display.CursorColumn <= kColumns)
    RowStart(display, display.CursorRow)[display.CursorColumn - 1] = MakeCell(character, CurrentAttribute());
  if (display.CursorColumn < gAnsi.Width) {
    ++display.CursorColumn;
  } else if (gAnsi.Wrap && gAnsi.Utf8) {
    // Today's terminals wait at the last column, so a full line followed by
    // CR LF takes one row; the files made on them expect that.
    gAnsi.WrapPending = true;
  } else if (gAnsi.Wrap) {
    // The PC's console moved on at once, so a full 80-column line followed
    // by CR LF leaves an empty line: art made for it expects that.
    LineFeed(display);
  }
}

// A parameter as given, with 0 or none meaning the default.
int Parameter(int index, int fallback) {
  if (index >= gAnsi.ParameterCount || index >= kMaxParameters) return fallback;
  const int value = gAnsi.Parameters[index];
  return value <= 0 ? fallback : value;
}

// A parameter where 0 is a value of its own (ED, EL, SGR).
int Selector(int index) {
  if (index >= gAnsi.ParameterCount || index >= kMaxParameters) return 0;
  return std::max(gAnsi.Parameters[index], 0);
}

bool Given(int index) { return index < std::min(gAnsi.ParameterCount, kMaxParameters); }

bool IsSubParameter(int index) { return Given(index) && gAnsi.SubParameter[index]; }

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
int ExtendedColour(int index, int& taken) {
  std::array<int, 6> parts{};
  int count = 0;
  if (IsSubParameter(index + 1)) {
    while (IsSubParameter(index + 1 + count)) {
      if (count < static_cast<int>(parts.size())) parts[count] = Selector(index + 1 + count);
      ++count;
    }
    taken = count;
    // 2:space:r:g:b, or the older 2:r:g:b without the colour space.
    if (parts[0] == 2 && count >= 5) std::copy(parts.begin() + 2, parts.begin() + 5, parts.begin() + 1);
  } else {
    const int form = Selector(index + 1);
    count = form == 5 ? 2 : form == 2 ? 4 : 1;
    taken = count;
    for (int i = 0; i < count; ++i) {
      if (!Given(index + 1 + i)) return -1;  // cut short
      parts[i] = Selector(index + 1 + i);
    }
  }
  if (parts[0] == 5 && count >= 2 && parts[1] <= 255) return PaletteVgaColour(parts[1]);
  if (parts[0] == 2 && count >= 4 && parts[1] <= 255 && parts[2] <= 255 && parts[3] <= 255)
    return NearestVgaColour({parts[1], parts[2], parts[3]});
  return -1;
}

void SelectGraphicRendition() {
  Colours& c = gAnsi.Colour;
  const int count = std::max(std::min(gAnsi.ParameterCount, kMaxParameters), 1);
  for (int i = 0; i < count; ++i) {
    const int code = Selector(i);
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
    } else if (code == 38 || code == 48) {
      // Their arguments are never codes of their own (the 5 of 38;5;n is no blink).
      int taken = 0;
      const int colour = ExtendedColour(i, taken);
      i += taken;
      if (colour < 0) continue;
      // A bright background is bit 7, as SGR 100-107 give it.
      if (code == 38) {
        c.Foreground = colour & 7;
        c.BrightForeground = colour >= 8;
      } else {
        c.Background = colour & 7;
        c.BrightBackground = colour >= 8;
      }
    } else if (IsSubParameter(i + 1)) {
      // The parts of a code we do not know (4:3, a curly underline) are no codes either.
      while (IsSubParameter(i + 1)) ++i;
    } else {
      switch (code) {
        case 0: c = Colours{}; break;                        // all off
        case 1: c.Bold = true; break;                        // bright foreground
        case 5: c.Blink = true; break;                       // blink bit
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

void EraseInDisplay(VirtualDisplay& display) {
  const Cell blank = MakeCell(' ', CurrentAttribute());
  const int rows = Rows(display);
  const int row = display.CursorRow;
  switch (Selector(0)) {
    case 0:  // cursor to the end of the screen
      FillCells(display, row, display.CursorColumn, kColumns, blank);
      for (int r = row + 1; r <= rows; ++r) FillCells(display, r, 1, kColumns, blank);
      break;
    case 1:  // start of the screen to the cursor
      for (int r = 1; r < row; ++r) FillCells(display, r, 1, kColumns, blank);
      FillCells(display, row, 1, display.CursorColumn, blank);
      break;
    case 2:  // everything, and home as the PC's driver did
      for (int r = 1; r <= rows; ++r) FillCells(display, r, 1, kColumns, blank);
      display.CursorRow = 1;
      display.CursorColumn = 1;
      break;
    default: break;
  }
}

void EraseInLine(VirtualDisplay& display) {
  const Cell blank = MakeCell(' ', CurrentAttribute());
  const int row = display.CursorRow;
  switch (Selector(0)) {
    case 0: FillCells(display, row, display.CursorColumn, kColumns, blank); break;
    case 1: FillCells(display, row, 1, display.CursorColumn, blank); break;
    case 2: FillCells(display, row, 1, kColumns, blank); break;
    default: break;
  }
}

void SaveCursor(const VirtualDisplay& display) {
  gAnsi.SavedRow = display.CursorRow;
  gAnsi.SavedColumn = display.CursorColumn;
}

void RestoreCursor(VirtualDisplay& display) {
  gAnsi.WrapPending = false;
  display.CursorRow = gAnsi.SavedRow;
  display.CursorColumn = gAnsi.SavedColumn;
  KeepCursorOnScreen(display);
}

void ExecuteCsi(VirtualDisplay& display, std::uint8_t final) {
  const int rows = Rows(display);
  if (gAnsi.Private != 0) {
    // Line wrap: ESC[?7h / ESC[?7l, and the DOS driver's ESC[=7h / ESC[=7l.
    if ((gAnsi.Private == '?' || gAnsi.Private == '=') && (final == 'h' || final == 'l') &&
        gAnsi.ParameterCount == 1 && Selector(0) == 7) {
      gAnsi.Wrap = final == 'h';
      gAnsi.WrapPending = false;
    }
    return;
  }
  // A cursor move forgets a wrap that waits.
  if (final == 'H' || final == 'f' || (final >= 'A' && final <= 'D') || final == 'u' ||
      (final == 'J' && Selector(0) == 2))
    gAnsi.WrapPending = false;
  switch (final) {
    case 'H':  // CUP
    case 'f':  // HVP
      display.CursorRow = std::min(Parameter(0, 1), rows);
      display.CursorColumn = std::min(Parameter(1, 1), gAnsi.Width);
      break;
    case 'A': display.CursorRow = std::max(display.CursorRow - Parameter(0, 1), 1); break;
    case 'B': display.CursorRow = std::min(display.CursorRow + Parameter(0, 1), rows); break;
    case 'C': display.CursorColumn = std::min(display.CursorColumn + Parameter(0, 1), gAnsi.Width); break;
    case 'D': display.CursorColumn = std::max(display.CursorColumn - Parameter(0, 1), 1); break;
    case 'J': EraseInDisplay(display); break;
    case 'K': EraseInLine(display); break;
    case 'm': SelectGraphicRendition(); break;
    case 's': SaveCursor(display); break;
    case 'u': RestoreCursor(display); break;
    default: break;  // anything else (device queries included) is swallowed
  }
}

void BeginCsi() {
  gAnsi.State = ParseState::Csi;
  gAnsi.ParameterCount = 0;
  gAnsi.Private = 0;
  gAnsi.Intermediate = false;
}

void Ground(VirtualDisplay& display, std::uint8_t byte) {
  if (byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t') gAnsi.WrapPending = false;
  switch (byte) {
    case kEsc: gAnsi.State = ParseState::Escape; break;
    case kCtrlZ: gAnsi.Ended = true; break;
    case kBel: break;
    case '\r': display.CursorColumn = 1; break;
    case '\n': LineFeed(display); break;
    case '\b': display.CursorColumn = std::max(display.CursorColumn - 1, 1); break;
    case '\t': display.CursorColumn = std::min((display.CursorColumn - 1) / 8 * 8 + 9, gAnsi.Width); break;
    default: DrawCharacter(display, byte); break;
  }
}

// Feeds one byte of a CSI. False when the byte does not belong to one: the
// sequence is then dropped and the byte is taken as text.
bool CsiByte(VirtualDisplay& display, std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    if (gAnsi.Intermediate) {
      gAnsi.State = ParseState::CsiIgnore;
      return true;
    }
    if (gAnsi.ParameterCount == 0) {
      gAnsi.ParameterCount = 1;
      gAnsi.Parameters[0] = kDefaultParameter;
      gAnsi.SubParameter[0] = false;
    }
    const int index = gAnsi.ParameterCount - 1;
    if (index < kMaxParameters) {
      const int digit = byte - '0';
      const int value = std::max(gAnsi.Parameters[index], 0);
      gAnsi.Parameters[index] = std::min(value * 10 + digit, kMaxParameter);
    }
    return true;
  }
  if (byte == ';' || byte == ':') {
    if (gAnsi.Intermediate) {
      gAnsi.State = ParseState::CsiIgnore;
      return true;
    }
    if (gAnsi.ParameterCount == 0) {
      gAnsi.ParameterCount = 1;
      gAnsi.Parameters[0] = kDefaultParameter;
      gAnsi.SubParameter[0] = false;
    }
    if (gAnsi.ParameterCount < kMaxParameters) {
      gAnsi.Parameters[gAnsi.ParameterCount] = kDefaultParameter;
      gAnsi.SubParameter[gAnsi.ParameterCount] = byte == ':';
    }
    gAnsi.ParameterCount = std::min(gAnsi.ParameterCount + 1, kMaxParameters + 1);
    return true;
  }
  if (byte >= '<' && byte <= '?') {
    // A marker is private only right after the '['; anywhere else it spoils the sequence.
    if (gAnsi.ParameterCount == 0 && gAnsi.Private == 0 && !gAnsi.Intermediate) {
      gAnsi.Private = static_cast<char>(byte);
    } else {
      gAnsi.State = ParseState::CsiIgnore;
    }
    return true;
  }
  if (byte >= 0x20 && byte <= 0x2F) {
    gAnsi.Intermediate = true;
    return true;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    gAnsi.State = ParseState::Ground;
    if (!gAnsi.Intermediate) ExecuteCsi(display, byte);
    return true;
  }
  return false;
}

void Feed(VirtualDisplay& display, std::uint8_t byte) {
  // Ctrl-Z ends the text wherever it comes, inside a sequence too: what
  // follows it (an art file's SAUCE record) is never drawn.
  if (byte == kCtrlZ) {
    gAnsi.State = ParseState::Ground;
    gAnsi.Ended = true;
    return;
  }
  switch (gAnsi.State) {
    case ParseState::Ground:
      Ground(display, byte);
      return;
    case ParseState::Escape:
      gAnsi.State = ParseState::Ground;
      if (byte == '[') {
        BeginCsi();
      } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        gAnsi.State = ParseState::String;
      } else if (byte == '7') {
        SaveCursor(display);
      } else if (byte == '8') {
        RestoreCursor(display);
      } else if (byte >= 0x20 && byte <= 0x2F) {
        gAnsi.State = ParseState::EscapeInter;
      } else if (byte == kEsc) {
        gAnsi.State = ParseState::Escape;
      } else if (byte < 0x20 || byte > 0x7E) {
        Ground(display, byte);  // not a sequence after all: the byte is text
      }
      // Any other final byte is an escape we do not know: swallowed.
      return;
    case ParseState::EscapeInter:
      if (byte >= 0x20 && byte <= 0x2F) return;
      gAnsi.State = ParseState::Ground;
      if (byte == kEsc) {
        gAnsi.State = ParseState::Escape;
      } else if (byte < 0x30 || byte > 0x7E) {
        Ground(display, byte);
      }
      return;
    case ParseState::Csi:
    case ParseState::CsiIgnore:
      if (gAnsi.State == ParseState::CsiIgnore) {
        if (byte >= 0x20 && byte <= 0x3F) return;
        if (byte >= 0x40 && byte <= 0x7E) {
          gAnsi.State = ParseState::Ground;
          return;
        }
      } else if (CsiByte(display, byte)) {
        return;
      }
      // A byte no CSI may hold ends the broken sequence and counts as text.
      gAnsi.State = ParseState::Ground;
      Ground(display, byte);
      return;
    case ParseState::String:
      if (byte == kEsc) {
        gAnsi.State = ParseState::StringEscape;
      } else if (byte < 0x20) {
        // BEL ends the string; so does any other control, which is then
        // acted on: a title never closed swallows only its own line.
        gAnsi.State = ParseState::Ground;
        if (byte != kBel) Ground(display, byte);
      }
      return;
    case ParseState::StringEscape:
      // ESC \ ends the string; an ESC with anything else ends it too and
      // starts a sequence of its own.
      gAnsi.State = ParseState::Ground;
      if (byte != '\\') {
        gAnsi.State = ParseState::Escape;
        Feed(display, byte);
      }
      return;
  }
}

// A character of UTF-8 text beyond ASCII, already its CP437 code: always
// drawn, even when that code is a control's (the arrow of 1Bh is no ESC).
void FeedGlyph(VirtualDisplay& display, std::uint8_t code) {
  switch (gAnsi.State) {
    case ParseState::String:
      return;  // part of a title or the like
    case ParseState::StringEscape:
      gAnsi.State = ParseState::Ground;
      break;
    default:
      // Inside any other sequence it is text, as a CP437 byte from 80h up is.
      gAnsi.State = ParseState::Ground;
      break;
  }
  DrawCharacter(display, code);
}

void FeedUtf8(VirtualDisplay& display, std::uint8_t byte) {
  if (byte < 0x80 && gAnsi.Reader.Needed == 0) {
    gAnsi.Reader.Begun = true;
    Feed(display, byte);
    return;
  }
  int cells[2];
  const bool open = gAnsi.Reader.Needed > 0;
  const int count = Utf8ImportByte(gAnsi.Reader, byte, cells);
  for (int i = 0; i < count; ++i) {
    // A byte that broke a character is itself read as the byte it is.
    if (open && byte < 0x80 && i == count - 1) {
      Feed(display, byte);
    } else {
      FeedGlyph(display, static_cast<std::uint8_t>(cells[i]));
    }
    if (gAnsi.Ended) return;
  }
}

}  // namespace

void AnsiWrite(VirtualDisplay& display, const Text& bytes) {
  KeepCursorOnScreen(display);
  for (const char c : bytes) {
    if (gAnsi.Ended) return;
    if (gAnsi.Utf8) {
      FeedUtf8(display, static_cast<std::uint8_t>(c));
    } else {
      Feed(display, static_cast<std::uint8_t>(c));
    }
  }
}

void AnsiReset() { gAnsi = AnsiState{}; }

void AnsiSetTextForm(bool utf8, int lineWidth) {
  gAnsi.Utf8 = utf8;
  gAnsi.Reader = Utf8Reader{};
  gAnsi.Width = std::clamp(lineWidth, 1, kMaxLineWidth);
  gAnsi.WrapPending = false;
}
