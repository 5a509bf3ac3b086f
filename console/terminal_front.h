// The console on a Linux terminal, and what terminfo says of it (look-up
// only; every escape sequence we send is our own).
#pragma once

#include <cstddef>
#include <string_view>

enum class TerminalUse {
  FullScreen,  // the editor: alternate screen, keyboard in raw mode
  InPlace,     // the viewer: draws on the visible screen where it is
};
// The front's waits, in milliseconds. The programs take them as they are;
// the test builds shorten them (tests/hooks), since a test cannot wait so long.
struct TerminalWaits {
  // A lone Esc waits for the rest of a sequence: long enough for the halves
  // of a key split by a slow link, short enough that no one notices.
  int LoneEsc = 100;
  // Output waits on a terminal that takes nothing before it counts as gone.
  int Stall = 30000;
};
void InstallTerminalFront(TerminalUse use, const TerminalWaits& waits = TerminalWaits{});
// The size to work with after the terminal reported one: a zero keeps the
// size we had, and a size beyond any real terminal's is cut.
void TakeTerminalSize(int reportedRows, int reportedColumns, int& rows, int& columns);
// Writes all the bytes to a descriptor that may be non-blocking, waiting at
// most that long for it to take more each time it takes none. False when not
// all were written: an error (the terminal is gone, the pipe closed) or a stall.
bool WriteWithin(int fd, const char* bytes, std::size_t count, int stallMilliseconds);


// What terminfo says of TERM, read once.
struct TerminfoFacts {
  // The colours: 0 for an entry without colours, -1 when TERM has no entry
  // (or there is no terminal).
  int Colours = -1;
  // The entry names the key a mouse report starts with.
  bool Mouse = false;
  // bce: an erase fills with the current background colour.
  bool ErasesInBackground = false;
};
TerminfoFacts ReadTerminfo(int fd);
// For a TERM that terminfo has no entry for: the colours of the family the
// name belongs to, or 0 when it is not known or known to lack colour.
int ColoursOfTerminalName(std::string_view term);
// dumb, the vt52/vt100/vt220 line and the -mono/-m/-bw variants.
bool TerminalNameLacksColour(std::string_view term);
// xterm itself and the terminals that take its name (xterm-256color,
// xterm-kitty, ...): those that know xterm's private modes.
bool TerminalNameIsXtermLike(std::string_view term);
