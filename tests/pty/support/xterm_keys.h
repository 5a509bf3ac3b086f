// The bytes xterm sends for the keys the editor knows, as a test types them.
#pragma once

namespace xterm {

inline constexpr char kF1[] = "\x1bOP";
inline constexpr char kF2[] = "\x1bOQ";
inline constexpr char kF3[] = "\x1bOR";
inline constexpr char kF4[] = "\x1bOS";
// From here the key is a number closed by ~, and the numbers have gaps: F5 is 15, F6 is 17.
inline constexpr char kF5[] = "\x1b[15~";
inline constexpr char kF6[] = "\x1b[17~";
inline constexpr char kF7[] = "\x1b[18~";
inline constexpr char kF8[] = "\x1b[19~";
inline constexpr char kF9[] = "\x1b[20~";
inline constexpr char kF10[] = "\x1b[21~";
// The second parameter is 1 plus the modifier bits: Alt is 2, which gives 3; Ctrl is 4, which
// gives the 5 in kCtrlHome.
inline constexpr char kAltF1[] = "\x1b[1;3P";
// \x takes in every hex digit after it, so a letter from a to f would need a string literal of its
// own.
inline constexpr char kAltZ[] = "\x1bz";
inline constexpr char kAltY[] = "\x1by";
inline constexpr char kAltBackspace[] = "\x1b\x7f";

// The normal cursor mode form; application mode has ESC O instead.
inline constexpr char kUp[] = "\x1b[A";
inline constexpr char kDown[] = "\x1b[B";
inline constexpr char kRight[] = "\x1b[C";
inline constexpr char kLeft[] = "\x1b[D";
inline constexpr char kHome[] = "\x1b[H";
inline constexpr char kEnd[] = "\x1b[F";
inline constexpr char kCtrlHome[] = "\x1b[1;5H";
inline constexpr char kCtrlEnd[] = "\x1b[1;5F";
inline constexpr char kInsert[] = "\x1b[2~";
inline constexpr char kDelete[] = "\x1b[3~";
inline constexpr char kPageUp[] = "\x1b[5~";
inline constexpr char kPageDown[] = "\x1b[6~";

inline constexpr char kEnter[] = "\r";
inline constexpr char kBackspace[] = "\x7f";
inline constexpr char kTab[] = "\t";
// Also how the longer sequences begin, so only a pause after it marks a lone Esc.
inline constexpr char kEscape[] = "\x1b";

}  // namespace xterm
