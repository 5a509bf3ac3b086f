// The questions we ask terminfo. Kept apart because <term.h> defines
// macros named after common words (lines, columns, bell, ...), so it comes
// last and nothing else shares this file.
#include "console/terminal_front.h"

#include <term.h>

int TerminfoColours(int fd) {
  int error = 0;
  if (setupterm(nullptr, fd, &error) != 0) return -1;  // ERR: no entry or no terminal
  const int colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return colours > 0 ? colours : 0;
}

bool TerminfoHasMouse(int fd) {
  int error = 0;
  if (setupterm(nullptr, fd, &error) != 0) return false;
  const char* mouse = tigetstr(const_cast<char*>("kmous"));
  const bool has = mouse != nullptr && mouse != reinterpret_cast<const char*>(-1) && *mouse != '\0';
  del_curterm(cur_term);
  return has;
}

bool TerminfoHasStatusLine(int fd) {
  int error = 0;
  if (setupterm(nullptr, fd, &error) != 0) return false;
  const char* tsl = tigetstr(const_cast<char*>("tsl"));
  const bool has = tigetflag(const_cast<char*>("hs")) > 0 ||
                   (tsl != nullptr && tsl != reinterpret_cast<const char*>(-1) && *tsl != '\0');
  del_curterm(cur_term);
  return has;
}
