// The questions we ask terminfo. Kept apart because <term.h> defines
// macros named after common words (lines, columns, bell, ...), so it comes
// last and nothing else shares this file.
#include "console/terminal_front.h"

#include <term.h>

TerminfoFacts ReadTerminfo(int fd) {
  TerminfoFacts facts;
  int error = 0;
  if (setupterm(nullptr, fd, &error) != 0) return facts;  // ERR: no entry or no terminal
  const int colours = tigetnum(const_cast<char*>("colors"));
  facts.Colours = colours > 0 ? colours : 0;
  const char* mouse = tigetstr(const_cast<char*>("kmous"));
  facts.Mouse = mouse != nullptr && mouse != reinterpret_cast<const char*>(-1) && *mouse != '\0';
  facts.ErasesInBackground = tigetflag(const_cast<char*>("bce")) > 0;
  del_curterm(cur_term);
  return facts;
}
