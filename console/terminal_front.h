// The console on a Linux terminal, and what terminfo says of it (look-up
// only; every escape sequence we send is our own).
#pragma once

#include <cstddef>
#include <string_view>

enum class TerminalUse {
  FullScreen,  // the editor: alternate screen, keyboard in raw mode
  InPlace,     // the viewer: draws on the visible screen where it is
};
void InstallTerminalFront(TerminalUse use);
// How long a lone Esc waits for the rest of a sequence.
void SetEscTimeout(int milliseconds);
// How long output waits on a terminal that takes nothing before it counts as
// gone (30 s). Both are for tests, which cannot wait that long.
void SetStallTimeout(int milliseconds);
// The size to work with after the terminal reported one: a zero keeps the
// size we had, and a size beyond any real terminal's is cut.
void TakeTerminalSize(int reportedRows, int reportedColumns, int& rows, int& columns);
// Writes all the bytes to a descriptor that may be non-blocking, waiting at
// most that long for it to take more each time it takes none. False when not
// all were written: an error (the terminal is gone, the pipe closed) or a stall.
bool WriteWithin(int fd, const char* bytes, std::size_t count, int stallMilliseconds);


// The colours terminfo gives TERM: 0 for an entry without colours, -1 when
// TERM has no entry (or there is no terminal).
int TerminfoColours(int fd);
// Whether TERM's entry names the key a mouse report starts with.
bool TerminfoHasMouse(int fd);
// Whether TERM's entry has a status line (hs, or a tsl string): a title to set.
bool TerminfoHasStatusLine(int fd);
// For a TERM that terminfo has no entry for: the colours of the family the
// name belongs to, or 0 when it is not known or known to lack colour.
int ColoursOfTerminalName(std::string_view term);
// dumb, the vt52/vt100/vt220 line and the -mono/-m/-bw variants.
bool TerminalNameLacksColour(std::string_view term);
// xterm itself and the terminals that take its name (xterm-256color,
// xterm-kitty, ...): those that know xterm's private modes.
bool TerminalNameIsXtermLike(std::string_view term);
