// A program run as cron or a daemon would start it: a session of its own
// with no controlling terminal, stdin and stderr on /dev/null, stdout to a
// pipe.
#pragma once

#include <string>
#include <vector>

struct NoTerminalRun {
  std::string Stdout;
  int ExitCode = -1;  // -1 when it did not exit by itself within the timeout
};

// TERM names a colour terminal, so that only the missing terminal can be the
// cause of a refusal. An empty workDir keeps the test's own.
NoTerminalRun RunWithoutTerminal(const std::string& binary, const std::vector<std::string>& args,
                                 const std::string& workDir = "", int timeoutMs = 5000);
