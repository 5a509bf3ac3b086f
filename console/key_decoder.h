// Terminal input bytes to key codes, from one table, and mouse reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>
#include "console/program.h"

enum class DecodeResult { NeedMore, NoMatch, Consumed };
// A sequence swallowed where it ran past any real one's length: the bytes
// that follow are still part of it, up to its final byte.
// A mouse report the wait cut off: its rest (digits, ';', then M or m) is
// dropped whenever it comes.
enum class Runaway { None, Csi, Osc, Paste, Mouse };
struct DecodedKey {
  DecodeResult Result = DecodeResult::NoMatch;
  std::size_t Length = 0;  // bytes consumed (also for a swallowed unknown sequence)
  KeyCode Key = 0;         // 0 when the bytes were swallowed without a key
  InputKind Kind = InputKind::Key;  // Mouse: an SGR mouse report, Key 0; Paste: bracketed pasted text
  MouseReport Mouse;                // its row and column are the terminal's cells
  Runaway Rest = Runaway::None;     // swallowed at its limit: the rest is still coming
  Text Pasted;                      // CP437; control bytes dropped, each line end one CR
};
// Alt+letter gives minus the letter key's scan code (Alt+Q -16 ... Alt+M -50).
KeyCode AltLetterKey(char letter);

// Decodes the first key of the bytes. With final set no more bytes will come
// soon (the lone-Esc timeout ran out), so a prefix is decided as it stands.
DecodedKey DecodeKey(const std::uint8_t* bytes, std::size_t count, bool final);
// One entry of the decoder's table: the bytes a terminal sends for a key.
struct KeySequence {
  std::string_view Bytes;
  KeyCode Key;
};
// The whole table, for tests that walk it.
std::span<const KeySequence> KeySequenceTable();
// Whether the bytes open a bracketed paste (ESC [ 200 ~), whole or not yet
// ended: its end may be a long while coming.
bool StartsPaste(const std::uint8_t* bytes, std::size_t count);
// How many of the bytes make whole keys; the rest is a key still arriving.
std::size_t WholeKeysLength(const std::uint8_t* bytes, std::size_t count);
// How many of the bytes are the rest of a runaway sequence. The runaway
// becomes None once its end is among them (a byte that cannot be part of it
// ends it too, and is left for the next key).
std::size_t SkipRunaway(Runaway& runaway, const std::uint8_t* bytes, std::size_t count);

// --- Reading: the reads a terminal's input comes in, to inputs in order ---
// Keys that waited while the program was busy are typed ahead and dropped;
// the keys of a read that ended a wait were pressed during it and are all
// kept. Mouse reports and pastes are always kept.
struct ReadInputItem {
  InputEvent Event;
  bool OnTerminal = false;  // new: a mouse report's cells are still the terminal's, not yet the screen's
};
struct KeyReader {
  std::vector<std::uint8_t> Pending;  // bytes of an input still arriving
  bool PendingKept = true;            // that input began in a read whose keys are kept
  Runaway Rest = Runaway::None;       // inside a sequence cut off at its limit or by the wait
  std::deque<ReadInputItem> Inputs;   // decided, in the order they came
  MouseButton Held = MouseButton::None;  // for a release that names no button (X10 reports)
};
// Reads stop while this many inputs wait: the terminal holds the rest.
constexpr std::size_t kMostReadInputs = 4096;
// Takes the bytes of one read. keepKeys false: they were waiting when the
// program asked for input, and their keys are dropped.
void TakeRead(KeyReader& reader, const std::uint8_t* bytes, std::size_t count, bool keepKeys);
// No more came within the wait: the pending bytes are decided as they stand.
void TakePendingAsItStands(KeyReader& reader);
// What the pending bytes wait for: how long is the caller's to say.
enum class PendingWait { Nothing, Key, MouseReport, Paste };
PendingWait WaitingFor(const KeyReader& reader);
bool ReaderFull(const KeyReader& reader);
