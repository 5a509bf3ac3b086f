// Terminal input bytes to key codes and mouse reports. Every escape sequence
// of a key we know is in one table, grouped by the terminals that send it;
// the SGR mouse report has its own short rule. The code around them only
// decides where an escape sequence, an Alt prefix or a UTF-8 character ends,
// so that nothing a terminal sends is ever typed as stray characters.
#include <algorithm>
#include <array>
#include <cstring>

#include "console/key_decoder.h"
#include "console/cp437.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// PC scan codes of keys with a Shift, Ctrl or Alt held, where the PC has
// them: Shift+F1 -84 ... Shift+F10 -93, Ctrl+F1 -94 ..., Alt+F1 -104 ...
constexpr KeyCode ShiftF(int n) { return static_cast<KeyCode>(-83 - n); }
constexpr KeyCode CtrlF(int n) { return static_cast<KeyCode>(-93 - n); }
constexpr KeyCode AltF(int n) { return static_cast<KeyCode>(-103 - n); }
constexpr KeyCode kKeyShiftTab = -15;

// xterm encodes modifiers as a parameter: 2 Shift, 3 Alt, 5 Ctrl.
constexpr KeySequence kTable[] = {
    // --- xterm, VTE terminals (GNOME Terminal, Tilix, ...), kitty; tmux and
    // screen pass these on unchanged ---
    {"\033OP", kKeyF1},  // SS3 P..S: F1-F4
    {"\033OQ", kKeyF2},
    {"\033OR", kKeyF3},
    {"\033OS", kKeyF4},
    {"\033[15~", kKeyF5},  // F5-F10 skip 16~, as the VT220 did
    {"\033[17~", kKeyF6},
    {"\033[18~", kKeyF7},
    {"\033[19~", kKeyF8},
    {"\033[20~", kKeyF9},
    {"\033[21~", kKeyF10},
    {"\033[1;2P", ShiftF(1)},  // F1-F4 with Shift: CSI 1;2 P..S
    {"\033[1;2Q", ShiftF(2)},
    {"\033[1;2R", ShiftF(3)},
    {"\033[1;2S", ShiftF(4)},
    {"\033[1;3P", kKeyAltF1},  // F1-F4 with Alt: CSI 1;3 P..S
    {"\033[1;3Q", AltF(2)},
    {"\033[1;3R", AltF(3)},
    {"\033[1;3S", AltF(4)},
    {"\033[1;5P", CtrlF(1)},  // F1-F4 with Ctrl: CSI 1;5 P..S
    {"\033[1;5Q", CtrlF(2)},
    {"\033[1;5R", CtrlF(3)},
    {"\033[1;5S", CtrlF(4)},
    {"\033[15;2~", ShiftF(5)},  // F5-F10 with Shift
    {"\033[17;2~", ShiftF(6)},
    {"\033[18;2~", ShiftF(7)},
    {"\033[19;2~", ShiftF(8)},
    {"\033[20;2~", ShiftF(9)},
    {"\033[21;2~", ShiftF(10)},
    {"\033[15;3~", AltF(5)},  // F5-F10 with Alt
    {"\033[17;3~", AltF(6)},
    {"\033[18;3~", AltF(7)},
    {"\033[19;3~", AltF(8)},
    {"\033[20;3~", AltF(9)},
    {"\033[21;3~", AltF(10)},
    {"\033[15;5~", CtrlF(5)},  // F5-F10 with Ctrl
    {"\033[17;5~", CtrlF(6)},
    {"\033[18;5~", CtrlF(7)},
    {"\033[19;5~", CtrlF(8)},
    {"\033[20;5~", CtrlF(9)},
    {"\033[21;5~", CtrlF(10)},
    {"\033[A", kKeyUp},  // cursor keys, normal mode
    {"\033[B", kKeyDown},
    {"\033[C", kKeyRight},
    {"\033[D", kKeyLeft},
    {"\033OA", kKeyUp},  // cursor keys, application mode
    {"\033OB", kKeyDown},
    {"\033OC", kKeyRight},
    {"\033OD", kKeyLeft},
    {"\033[H", kKeyHome},  // Home and End, normal mode
    {"\033[F", kKeyEnd},
    {"\033OH", kKeyHome},  // Home and End, application mode
    {"\033OF", kKeyEnd},
    {"\033[2~", kKeyInsert},  // the editing keypad
    {"\033[3~", kKeyDelete},
    {"\033[5~", kKeyPgUp},
    {"\033[6~", kKeyPgDn},
    {"\033[5;3~", kKeyAltPgUp},  // xterm's Alt parameter; the Linux console sends no such key
    {"\033[6;3~", kKeyAltPgDn},
    {"\033[1;5H", kKeyCtrlHome},
    {"\033[1;5F", kKeyCtrlEnd},
    {"\033[Z", kKeyShiftTab},  // back tab

    // --- kitty: F1, F2 and F4 as CSI P, Q, S; F3 as CSI 13~, because
    // CSI 1;m R would read as a cursor position report ---
    {"\033[P", kKeyF1},
    {"\033[Q", kKeyF2},
    {"\033[S", kKeyF4},
    {"\033[13;2~", ShiftF(3)},
    {"\033[13;3~", AltF(3)},
    {"\033[13;5~", CtrlF(3)},

    // --- rxvt-unicode: F1-F4 as CSI 11~..14~ (F3 also kitty's), Home and End
    // as 7~ and 8~, Ctrl turns the final ~ into ^ ---
    {"\033[11~", kKeyF1},
    {"\033[12~", kKeyF2},
    {"\033[13~", kKeyF3},
    {"\033[14~", kKeyF4},
    {"\033[7~", kKeyHome},
    {"\033[8~", kKeyEnd},
    {"\033[7^", kKeyCtrlHome},
    {"\033[8^", kKeyCtrlEnd},
    {"\033[11^", CtrlF(1)},
    {"\033[12^", CtrlF(2)},
    {"\033[13^", CtrlF(3)},
    {"\033[14^", CtrlF(4)},
    {"\033[15^", CtrlF(5)},
    {"\033[17^", CtrlF(6)},
    {"\033[18^", CtrlF(7)},
    {"\033[19^", CtrlF(8)},
    {"\033[20^", CtrlF(9)},
    {"\033[21^", CtrlF(10)},
    // Shift+F1-F10 as F11-F20 (the Linux console sends the first two alone)
    {"\033[23~", ShiftF(1)},
    {"\033[24~", ShiftF(2)},
    {"\033[25~", ShiftF(3)},
    {"\033[26~", ShiftF(4)},
    {"\033[28~", ShiftF(5)},
    {"\033[29~", ShiftF(6)},
    {"\033[31~", ShiftF(7)},
    {"\033[32~", ShiftF(8)},
    {"\033[33~", ShiftF(9)},
    {"\033[34~", ShiftF(10)},

    // --- the Linux console: F1-F5 as CSI [A..E (F6-F10 as xterm's) ---
    {"\033[[A", kKeyF1},
    {"\033[[B", kKeyF2},
    {"\033[[C", kKeyF3},
    {"\033[[D", kKeyF4},
    {"\033[[E", kKeyF5},

    // --- the Linux console, tmux and screen: Home and End as VT220 Find
    // and Select ---
    {"\033[1~", kKeyHome},
    {"\033[4~", kKeyEnd},

    // --- the numeric keypad in application mode (DECKPAM), sent by every
    // family above once the keypad is switched to it ---
    {"\033OM", kKeyEnter},
    {"\033Oj", '*'},
    {"\033Ok", '+'},
    {"\033Ol", ','},
    {"\033Om", '-'},
    {"\033On", '.'},
    {"\033Oo", '/'},
    {"\033OX", '='},
    {"\033Op", '0'},
    {"\033Oq", '1'},
    {"\033Or", '2'},
    {"\033Os", '3'},
    {"\033Ot", '4'},
    {"\033Ou", '5'},
    {"\033Ov", '6'},
    {"\033Ow", '7'},
    {"\033Ox", '8'},
    {"\033Oy", '9'},
};

// The decoder finds at most one full match because no entry is a prefix of
// another, and it can leave the rest to the CSI and SS3 rules because every
// entry is one of those.
constexpr bool TableIsSound() {
  for (const KeySequence& entry : kTable) {
    if (entry.Bytes.size() < 3 || entry.Bytes[0] != '\033') return false;
    if (entry.Bytes[1] != '[' && entry.Bytes[1] != 'O') return false;
    for (const KeySequence& other : kTable)
      if (&entry != &other && other.Bytes.starts_with(entry.Bytes)) return false;
  }
  return true;
}
static_assert(TableIsSound(), "key table: entries must be CSI or SS3 and prefix-free");

// Minus the PC scan code of each letter key, A to Z.
constexpr std::array<KeyCode, 26> kAltLetters = {
    -30,  // A
    -48,  // B
    -46,  // C
    -32,  // D
    -18,  // E
    -33,  // F
    -34,  // G
    -35,  // H
    -23,  // I
    -36,  // J
    -37,  // K
    -38,  // L
    -50,  // M
    -49,  // N
    -24,  // O
    -25,  // P
    -16,  // Q
    -19,  // R
    -31,  // S
    -20,  // T
    -22,  // U
    -47,  // V
    -17,  // W
    -45,  // X
    -21,  // Y
    -44,  // Z
};

// Alt with a key that is no letter or digit: ESC, then the byte.
constexpr struct {
  std::uint8_t Byte;
  KeyCode Key;
} kAltControlBytes[] = {
    {0x7F, kKeyAltBackspace},  // DEL: Backspace on most terminals
    {0x08, kKeyAltBackspace},  // BS: Backspace where DEL is Delete
    {',', kKeyAltComma},
    {'.', kKeyAltPeriod},
};

DecodedKey Decoded(DecodeResult result, std::size_t length, KeyCode key) {
  DecodedKey decoded;
  decoded.Result = result;
  decoded.Length = length;
  decoded.Key = key;
  return decoded;
}
DecodedKey Key(std::size_t length, KeyCode key) { return Decoded(DecodeResult::Consumed, length, key); }
DecodedKey Swallow(std::size_t length) { return Decoded(DecodeResult::Consumed, length, 0); }
const DecodedKey kNeedMore = Decoded(DecodeResult::NeedMore, 0, 0);
const DecodedKey kNoMatch = Decoded(DecodeResult::NoMatch, 0, 0);
DecodedKey SwallowRunaway(std::size_t length, Runaway rest) {
  DecodedKey key = Swallow(length);
  key.Rest = rest;
  return key;
}

// No terminal sends a longer sequence. Past this many bytes without a final
// byte it is noise: it is swallowed as far as it goes, rather than waited on
// while the input grows without end.
constexpr std::size_t kLongestSequence = 64;

// A terminal's answers with text in them (a colour, a title) run longer.
constexpr std::size_t kLongestString = 512;

bool IsParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsParameter(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// The end of a CSI sequence (ESC [ ... final) whose bytes the table does not
// know: it is swallowed whole. A byte that cannot be part of it (a control
// byte, another ESC, a UTF-8 byte) cuts it off there and starts the next key.
DecodedKey CsiEnd(const std::uint8_t* bytes, std::size_t count, bool final) {
  std::size_t at = 2;
  // The Linux console's function keys, ESC [ [ letter, carry one byte more
  // than ECMA-48 allows.
  if (at < count && bytes[at] == '[') {
    if (at + 1 == count) return final ? Swallow(count) : kNeedMore;
    return Swallow(bytes[at + 1] >= 0x20 && bytes[at + 1] <= 0x7E ? 4 : 3);
  }
  const std::size_t end = std::min(count, kLongestSequence);
  while (at < end && IsParameterOrIntermediate(bytes[at])) ++at;
  if (at == kLongestSequence) return SwallowRunaway(at, Runaway::Csi);
  if (at == count) return final ? Swallow(count) : kNeedMore;
  if (IsFinal(bytes[at])) return Swallow(at + 1);
  return Swallow(at);
}

// The end of an unknown SS3 sequence (ESC O [parameters] final). ESC O that
// goes on with something else is no sequence: NoMatch, and the caller reads
// it as Alt+O.
DecodedKey Ss3End(const std::uint8_t* bytes, std::size_t count, bool final) {
  std::size_t at = 2;
  const std::size_t end = std::min(count, kLongestSequence);
  while (at < end && IsParameter(bytes[at])) ++at;
  if (at == kLongestSequence) return SwallowRunaway(at, Runaway::Csi);
  if (at == count) {
    if (at == 2) return final ? kNoMatch : kNeedMore;
    return final ? Swallow(count) : kNeedMore;
  }
  if (IsFinal(bytes[at])) return Swallow(at + 1);
  return at == 2 ? kNoMatch : Swallow(at);
}

// An operating system command (ESC ], text, then BEL or ESC and a backslash),
// which a terminal sends only as the answer to a query or a notice of its
// own: swallowed whole.
// A byte that cannot be inside it ends it there, and so does an ESC that
// starts anything but the terminator.
DecodedKey OscEnd(const std::uint8_t* bytes, std::size_t count, bool final) {
  const std::size_t end = std::min(count, kLongestString);
  for (std::size_t at = 2; at < end; ++at) {
    const std::uint8_t byte = bytes[at];
    if (byte == 0x07) return Swallow(at + 1);
    if (byte == kEsc) {
      if (at + 1 == count) return final ? Swallow(at) : kNeedMore;
      return Swallow(bytes[at + 1] == '\\' ? at + 2 : at);
    }
    if (byte < 0x20 || byte == 0x7F) return Swallow(at);
  }
  if (end == kLongestString) return SwallowRunaway(end, Runaway::Osc);
  return final ? Swallow(count) : kNeedMore;
}

// The button byte of an SGR mouse report: the button in the low two bits,
// then a bit each for Shift, Alt and Ctrl, motion, the wheel and the extra
// buttons 8-11.
constexpr int kMouseButtonBits = 0x03;
constexpr int kMouseShift = 0x04;
constexpr int kMouseAlt = 0x08;
constexpr int kMouseCtrl = 0x10;
constexpr int kMouseMotion = 0x20;
constexpr int kMouseWheel = 0x40;
constexpr int kMouseExtraButtons = 0x80;
// Larger numbers are no cell of any terminal; they are held here so that
// they cannot overflow.
constexpr int kLargestMouseNumber = 99999;

// The modifiers and the button a button byte names, at its cell; the
// action is the caller's to tell, as the two report forms tell it apart.
MouseReport ButtonReport(int button, int row, int column) {
  MouseReport report;
  report.Column = column;
  report.Row = row;
  report.Shift = (button & kMouseShift) != 0;
  report.Alt = (button & kMouseAlt) != 0;
  report.Ctrl = (button & kMouseCtrl) != 0;
  constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right,
                                      MouseButton::None};
  report.Button = kButtons[button & kMouseButtonBits];
  return report;
}

// An SGR mouse report, ESC [ < button ; column ; row and M (press, motion)
// or m (release). What is not one of ours (motion with no button, which we
// never ask for, the side wheel, the extra buttons) is swallowed, and so is
// anything malformed after ESC [ <: it is never typed.
DecodedKey DecodeSgrMouse(const std::uint8_t* bytes, std::size_t count, bool final) {
  // Cut off by the wait: the rest of it may still come, and is dropped then.
  if (final && CsiEnd(bytes, count, false).Result == DecodeResult::NeedMore)
    return SwallowRunaway(count, Runaway::Mouse);
  const DecodedKey sequence = CsiEnd(bytes, count, final);
  if (sequence.Result != DecodeResult::Consumed) return sequence;
  const std::size_t last = sequence.Length - 1;
  if (last < 3 || (bytes[last] != 'M' && bytes[last] != 'm')) return sequence;
  int numbers[3] = {0, 0, 0};
  int index = 0;
  bool digits = false;
  for (std::size_t at = 3; at < last; ++at) {
    if (bytes[at] == ';') {
      if (!digits || ++index == 3) return sequence;
      digits = false;
    } else if (bytes[at] >= '0' && bytes[at] <= '9') {
      numbers[index] = std::min(numbers[index] * 10 + (bytes[at] - '0'), kLargestMouseNumber);
      digits = true;
    } else {
      return sequence;
    }
  }
  if (index != 2 || !digits) return sequence;
  const int button = numbers[0];
  MouseReport report = ButtonReport(button, numbers[2], numbers[1]);
  const int low = button & kMouseButtonBits;
  if ((button & kMouseExtraButtons) != 0 || button > 0xFF) return sequence;
  if ((button & kMouseWheel) != 0) {
    if (bytes[last] == 'm' || low > 1) return sequence;
    report.Action = low == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    report.Button = MouseButton::None;
  } else if (bytes[last] == 'm') {
    report.Action = MouseAction::Release;
  } else {
    if (low == 3) return sequence;  // motion with no button held
    report.Action = (button & kMouseMotion) != 0 ? MouseAction::Drag : MouseAction::Press;
  }
  DecodedKey decoded = sequence;
  decoded.Kind = InputKind::Mouse;
  decoded.Mouse = report;
  return decoded;
}

// The report of a terminal that takes ?1002 but not ?1006 (or a multiplexer
// between us that passes on only the old form): ESC [ M and three bytes,
// each 32 more than the button byte, the column and the row. A release
// names no button, and a cell beyond 223 cannot be told. All six bytes are
// the report, whatever they hold: none of them is ever typed.
constexpr std::size_t kX10ReportLength = 6;
constexpr int kX10Offset = 32;

DecodedKey DecodeX10Mouse(const std::uint8_t* bytes, std::size_t count, bool final) {
  if (count < kX10ReportLength) return final ? Swallow(count) : kNeedMore;
  const int button = bytes[3] - kX10Offset;
  const int column = bytes[4] - kX10Offset;
  const int row = bytes[5] - kX10Offset;
  const DecodedKey swallowed = Swallow(kX10ReportLength);
  if (button < 0 || column < 1 || row < 1 || (button & kMouseExtraButtons) != 0) return swallowed;
  MouseReport report = ButtonReport(button, row, column);
  const int low = button & kMouseButtonBits;
  if ((button & kMouseWheel) != 0) {
    if (low > 1) return swallowed;
    report.Action = low == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    report.Button = MouseButton::None;
  } else if (low == 3) {
    if ((button & kMouseMotion) != 0) return swallowed;  // motion with no button held
    report.Action = MouseAction::Release;
  } else {
    report.Action = (button & kMouseMotion) != 0 ? MouseAction::Drag : MouseAction::Press;
  }
  DecodedKey decoded = swallowed;
  decoded.Kind = InputKind::Mouse;
  decoded.Mouse = report;
  return decoded;
}

// A sequence that starts ESC [ or ESC O: a table entry, a prefix of one, or
// an unknown sequence to swallow.
DecodedKey DecodeSequence(const std::uint8_t* bytes, std::size_t count, bool final) {
  if (count >= 3 && bytes[1] == '[' && bytes[2] == '<') return DecodeSgrMouse(bytes, count, final);
  if (count >= 3 && bytes[1] == '[' && bytes[2] == 'M') return DecodeX10Mouse(bytes, count, final);
  bool prefixOfEntry = false;
  for (const KeySequence& entry : kTable) {
    const std::size_t compared = std::min(entry.Bytes.size(), count);
    if (std::memcmp(entry.Bytes.data(), bytes, compared) != 0) continue;
    if (entry.Bytes.size() <= count) return Key(entry.Bytes.size(), entry.Key);
    prefixOfEntry = true;
  }
  if (prefixOfEntry && !final) return kNeedMore;
  return bytes[1] == '[' ? CsiEnd(bytes, count, final) : Ss3End(bytes, count, final);
}

// ESC before a function key is Alt held with it; other keys we do not know
// with Alt, and they are swallowed.
KeyCode WithAlt(KeyCode key) {
  if (key <= kKeyF1 && key >= kKeyF10) return AltF(kKeyF1 - key + 1);
  return 0;
}

DecodedKey DecodeUtf8(const std::uint8_t* bytes, std::size_t count, bool final);

// Bracketed paste: what the user pasted comes between these two.
constexpr std::string_view kPasteStart = "\033[200~";
constexpr std::string_view kPasteEnd = "\033[201~";
// A paste is taken as it stands at this length, and the rest of it up to
// its end marker is skipped; no paste a page can hold comes near it.
constexpr std::size_t kLongestPaste = 1 << 20;

// The pasted bytes as CP437 text: UTF-8 characters CP437 has, CR, LF or
// CR LF as one CR, and no control byte at all.
Text PastedText(const std::uint8_t* bytes, std::size_t count) {
  Text text;
  for (std::size_t at = 0; at < count;) {
    const std::uint8_t byte = bytes[at];
    if (byte >= 0x80) {
      const DecodedKey character = DecodeUtf8(bytes + at, count - at, true);
      // A code that would read as a line end is no character here.
      if (character.Key > 0 && character.Key != kKeyEnter) text += static_cast<char>(character.Key);
      at += std::max<std::size_t>(character.Length, 1);
      continue;
    }
    if (byte == '\r' || (byte == '\n' && (at == 0 || bytes[at - 1] != '\r'))) text += '\r';
    else if (byte >= 0x20 && byte < 0x7F) text += static_cast<char>(byte);
    ++at;
  }
  return text;
}

DecodedKey DecodePaste(const std::uint8_t* bytes, std::size_t count, bool final) {
  const std::string_view all(reinterpret_cast<const char*>(bytes), std::min(count, kLongestPaste));
  std::size_t end = all.find(kPasteEnd, kPasteStart.size());
  std::size_t length = end + kPasteEnd.size();
  Runaway rest = Runaway::None;
  if (end == std::string_view::npos) {
    if (!final && count < kLongestPaste) return kNeedMore;
    end = all.size();
    if (count >= kLongestPaste) {
      rest = Runaway::Paste;
      // An end marker the limit cuts in two is left whole: its Esc is what
      // ends the skip, and the marker is then swallowed as a sequence.
      const std::size_t esc = all.rfind(static_cast<char>(kEsc));
      if (esc != std::string_view::npos && esc >= kPasteStart.size() && kPasteEnd.starts_with(all.substr(esc)))
        end = esc;
    }
    length = end;
  }
  DecodedKey paste = SwallowRunaway(length, rest);
  paste.Kind = InputKind::Paste;
  paste.Pasted = PastedText(bytes + kPasteStart.size(), end - kPasteStart.size());
  return paste;
}

DecodedKey DecodeEscape(const std::uint8_t* bytes, std::size_t count, bool final) {
  if (count == 1) return final ? Key(1, kKeyEsc) : kNeedMore;
  if (StartsPaste(bytes, count)) return DecodePaste(bytes, count, final);
  const std::uint8_t next = bytes[1];
  if (next == '[') return DecodeSequence(bytes, count, final);
  if (next == 'O') {
    const DecodedKey sequence = DecodeSequence(bytes, count, final);
    return sequence.Result == DecodeResult::NoMatch ? Key(2, AltLetterKey('O')) : sequence;
  }
  if (next == ']') return OscEnd(bytes, count, final);
  // A string terminator on its own ends a string swallowed earlier.
  if (next == '\\') return Swallow(2);
  if (next == kEsc) {
    // Esc pressed twice, or Alt with a key that sends a sequence itself.
    if (count == 2) return final ? Key(1, kKeyEsc) : kNeedMore;
    if (bytes[2] != '[' && bytes[2] != 'O') return Key(1, kKeyEsc);
    // No key with Alt sends a mouse report or opens a paste: the Esc came
    // just before one, and it is decoded on its own.
    if (count > 3 && bytes[2] == '[' && (bytes[3] == '<' || bytes[3] == 'M')) return Key(1, kKeyEsc);
    const DecodedKey inner = DecodeSequence(bytes + 1, count - 1, final);
    if (inner.Result == DecodeResult::NeedMore) return kNeedMore;
    if (inner.Result == DecodeResult::NoMatch || StartsPaste(bytes + 1, count - 1)) return Key(1, kKeyEsc);
    return Key(inner.Length + 1, inner.Key == 0 ? 0 : WithAlt(inner.Key));
  }
  const KeyCode alt = AltLetterKey(static_cast<char>(next));
  if (alt != 0) return Key(2, alt);
  for (const auto& entry : kAltControlBytes)
    if (next == entry.Byte) return Key(2, entry.Key);
  // Alt+1 ... Alt+9 and Alt+0 stand in for F1 ... F10, which desktops often
  // keep for themselves.
  if (next >= '1' && next <= '9') return Key(2, static_cast<KeyCode>(kKeyF1 - (next - '1')));
  if (next == '0') return Key(2, kKeyF10);
  // Esc typed just before another key: the key stands on its own.
  return Key(1, kKeyEsc);
}

// One UTF-8 character, as its CP437 code. Characters CP437 lacks and
// malformed bytes are swallowed; a malformed sequence loses only the bytes
// up to the first that cannot continue it.
DecodedKey DecodeUtf8(const std::uint8_t* bytes, std::size_t count, bool final) {
  Utf8Reader reader;
  char32_t character = 0;
  for (std::size_t at = 0; at < count; ++at) {
    switch (Utf8Feed(reader, bytes[at], character)) {
      case Utf8Step::Pending:
        continue;
      case Utf8Step::Invalid:
        // The byte that broke the sequence starts the next key.
        return Swallow(std::max<std::size_t>(at, 1));
      case Utf8Step::Character: {
        const int code = UnicodeToCp437(character);
        return Key(at + 1, code > 0 ? static_cast<KeyCode>(code) : 0);
      }
    }
  }
  return final ? Swallow(count) : kNeedMore;
}

// A byte that is a key by itself.
KeyCode PlainByteKey(std::uint8_t byte) {
  switch (byte) {
    case 0x00: return -3;             // Ctrl+@ (Ctrl+2): character 0, scan code 3
    case 0x08: return kKeyBackspace;  // BS
    case 0x7F: return kKeyBackspace;  // DEL, what most terminals send for Backspace
    default: return byte;             // Ctrl+letter 1-26 (Ctrl+J is LF, 10), CR 13, Tab 9, printable ASCII
  }
}

}  // namespace

KeyCode AltLetterKey(char letter) {
  if (letter >= 'a' && letter <= 'z') return kAltLetters[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kAltLetters[letter - 'A'];
  return 0;
}

std::span<const KeySequence> KeySequenceTable() { return kTable; }

bool StartsPaste(const std::uint8_t* bytes, std::size_t count) {
  return count >= kPasteStart.size() && std::memcmp(bytes, kPasteStart.data(), kPasteStart.size()) == 0;
}

std::size_t WholeKeysLength(const std::uint8_t* bytes, std::size_t count) {
  std::size_t at = 0;
  Runaway rest = Runaway::None;
  while (at < count) {
    if (rest != Runaway::None) {
      at += SkipRunaway(rest, bytes + at, count - at);
      continue;
    }
    const DecodedKey key = DecodeKey(bytes + at, count - at, false);
    if (key.Result != DecodeResult::Consumed) break;
    rest = key.Rest;
    at += std::max<std::size_t>(key.Length, 1);
  }
  return at;
}

DecodedKey DecodeKey(const std::uint8_t* bytes, std::size_t count, bool final) {
  if (bytes == nullptr || count == 0) return kNoMatch;
  if (bytes[0] == kEsc) return DecodeEscape(bytes, count, final);
  if (bytes[0] >= 0x80) return DecodeUtf8(bytes, count, final);
  return Key(1, PlainByteKey(bytes[0]));
}

std::size_t SkipRunaway(Runaway& runaway, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t at = 0; at < count; ++at) {
    const std::uint8_t byte = bytes[at];
    if (runaway == Runaway::Csi) {
      if (IsParameterOrIntermediate(byte)) continue;
      runaway = Runaway::None;
      return IsFinal(byte) ? at + 1 : at;
    }
    if (runaway == Runaway::Paste) {
      // Terminals mostly filter Esc out of what they paste: the first one
      // starts the end marker, which is then swallowed as a sequence.
      if (byte != kEsc) continue;
      runaway = Runaway::None;
      return at;
    }
    if (runaway == Runaway::Mouse) {
      if ((byte >= '0' && byte <= '9') || byte == ';') continue;
      runaway = Runaway::None;
      return byte == 'M' || byte == 'm' ? at + 1 : at;
    }
    if (runaway == Runaway::Osc) {
      if (byte >= 0x20 && byte != 0x7F) continue;
      runaway = Runaway::None;
      // BEL ends it here; ESC \ is swallowed as a key of its own.
      return byte == 0x07 ? at + 1 : at;
    }
    return at;
  }
  return count;
}

// --- Reading ---

namespace {

// Two drag reports of one stroke, of which the later one says all the
// program needs once it is behind: where the pointer went.
bool SameDrag(const InputEvent& earlier, const InputEvent& later) {
  if (earlier.Kind != InputKind::Mouse || later.Kind != InputKind::Mouse) return false;
  const MouseReport& a = earlier.Mouse;
  const MouseReport& b = later.Mouse;
  return a.Action == MouseAction::Drag && b.Action == MouseAction::Drag && a.Button == b.Button &&
         a.Shift == b.Shift && a.Alt == b.Alt && a.Ctrl == b.Ctrl;
}

// A flood of drags (a program busy while the mouse moves) must not push out
// the release that ends it: once full, each run of drags is merged into its
// latest, and nothing else is ever dropped.
void Queue(KeyReader& reader, const ReadInputItem& item) {
  std::deque<ReadInputItem>& inputs = reader.Inputs;
  if (inputs.size() >= kMostReadInputs) {
    if (SameDrag(inputs.back().Event, item.Event)) {
      inputs.back() = item;
      return;
    }
    // Merged again only each time as many more have come, so that a queue
    // of what cannot merge costs no more than its own length.
    if (inputs.size() % kMostReadInputs == 0) {
      std::deque<ReadInputItem> merged;
      for (ReadInputItem& queued : inputs) {
        if (!merged.empty() && SameDrag(merged.back().Event, queued.Event)) merged.back() = std::move(queued);
        else merged.push_back(std::move(queued));
      }
      inputs.swap(merged);
    }
  }
  inputs.push_back(item);
}

void Keep(KeyReader& reader, const DecodedKey& decoded, bool keepKeys) {
  ReadInputItem item;
  item.OnTerminal = true;
  InputEvent& event = item.Event;
  event.Kind = decoded.Kind;
  if (decoded.Kind == InputKind::Mouse) {
    event.Mouse = decoded.Mouse;
    if (event.Mouse.Action == MouseAction::Press) reader.Held = event.Mouse.Button;
    if (event.Mouse.Action == MouseAction::Release) {
      if (event.Mouse.Button == MouseButton::None) event.Mouse.Button = reader.Held;
      reader.Held = MouseButton::None;
    }
  } else if (decoded.Kind == InputKind::Paste) {
    if (decoded.Pasted.empty()) return;
    event.Pasted = decoded.Pasted;
  } else {
    if (!keepKeys || decoded.Key == 0) return;
    event.Key = decoded.Key;
  }
  Queue(reader, item);
}

// Decides the whole inputs at the start of the pending bytes. A key that
// began before firstNew was decided as the pending one was; later keys as
// keepKeys says.
void DecideWhole(KeyReader& reader, std::size_t firstNew, bool keepKeys, bool final) {
  std::vector<std::uint8_t>& pending = reader.Pending;
  std::size_t at = 0;
  while (at < pending.size()) {
    if (reader.Rest != Runaway::None) {
      at += SkipRunaway(reader.Rest, pending.data() + at, pending.size() - at);
      continue;
    }
    const DecodedKey decoded = DecodeKey(pending.data() + at, pending.size() - at, final);
    if (decoded.Result != DecodeResult::Consumed) break;
    reader.Rest = decoded.Rest;
    Keep(reader, decoded, at < firstNew ? reader.PendingKept : keepKeys);
    at += std::max<std::size_t>(decoded.Length, 1);
  }
  if (at >= firstNew) reader.PendingKept = keepKeys;
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
}

// An Esc that ended a read, alone or after another: the wait after it is
// for the rest of a key a slow link cut in two.
bool PendingIsEsc(const KeyReader& reader) {
  const std::vector<std::uint8_t>& pending = reader.Pending;
  if (pending.empty() || pending.size() > 2 || pending.back() != kEsc) return false;
  return pending.size() == 1 || pending[0] == kEsc;
}

}  // namespace

void TakeRead(KeyReader& reader, const std::uint8_t* bytes, std::size_t count, bool keepKeys) {
  if (bytes == nullptr || count == 0) return;
  // Only the rest of a sequence goes on with '[' or 'O'; any other read
  // after an Esc is a key of its own, typed after the Esc.
  if (PendingIsEsc(reader) && bytes[0] != '[' && bytes[0] != 'O') TakePendingAsItStands(reader);
  const std::size_t firstNew = reader.Pending.size();
  reader.Pending.insert(reader.Pending.end(), bytes, bytes + count);
  DecideWhole(reader, firstNew, keepKeys, false);
}

void TakePendingAsItStands(KeyReader& reader) {
  DecideWhole(reader, reader.Pending.size(), reader.PendingKept, true);
}

PendingWait WaitingFor(const KeyReader& reader) {
  const std::vector<std::uint8_t>& pending = reader.Pending;
  if (pending.empty()) return PendingWait::Nothing;
  if (pending.size() >= 3 && pending[0] == kEsc && pending[1] == '[' && (pending[2] == '<' || pending[2] == 'M'))
    return PendingWait::MouseReport;
  return StartsPaste(pending.data(), pending.size()) ? PendingWait::Paste : PendingWait::Key;
}

bool ReaderFull(const KeyReader& reader) { return reader.Inputs.size() >= kMostReadInputs; }
