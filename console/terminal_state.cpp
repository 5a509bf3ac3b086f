// The terminal front's state and its signal handlers' (terminal_state.h).
#include "console/terminal_state.h"

Front gFront;

// State that the signal handlers read or set. Nothing else is touched there.
volatile sig_atomic_t gSignalTty = -1;
volatile sig_atomic_t gRestoreKind = 0;  // 0 nothing, 1 colours, 2 full screen, 3 in-place frame
volatile sig_atomic_t gRawOn = 0;
volatile sig_atomic_t gHaveSavedModes = 0;
volatile sig_atomic_t gHangupSignal = 0;  // the ending signal waiting for the normal flow
volatile sig_atomic_t gRescueSince = 0;   // monotonic second the rescue was asked for
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gStops = 0;  // how many stops (SIGTSTP) we took
termios gSavedModes{};
// What resets the modes the editor set, written before its restore.
char gModesOff[256];
volatile sig_atomic_t gModesOffLength = 0;
int gWakePipe[2] = {-1, -1};
