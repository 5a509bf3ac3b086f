/*
 * Forks a child with its stdout on a pipe and collects what it writes until end of file or the
 * deadline. Only then is the child reaped, and its exit code is kept only if it ended normally and
 * in time.
 */
#include "pty/support/no_terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

NoTerminalRun RunWithoutTerminal(const std::string& binary, const std::vector<std::string>& args,
                                 const std::string& workDir, int timeoutMs) {
  NoTerminalRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  std::vector<std::string> all{binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of all, which must stay unchanged until the exec.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  if (child == 0) {
    // A freshly forked child leads no process group, which setsid requires.
    setsid();  // no controlling terminal from here on
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(null, 2);
    close(out[0]);
    close(out[1]);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent's copy of the write end has to go, or the read below would never see end of file.
  close(out[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[4096];
  bool timedOut = false;
  for (;;) {
    // Worked out anew each round, so steady output cannot stretch the one deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{out[0], POLLIN, 0};
    const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      timedOut = true;
      break;
    }
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // end of file: the program and its children are done writing
    run.Stdout.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  // Killed before the wait, which would otherwise block on a program that is still running.
  if (timedOut) kill(child, SIGKILL);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status) && !timedOut) run.ExitCode = WEXITSTATUS(status);
  return run;
}
