/* The yardstick for the editor's start: a C program that does only what any
 * terminal program must before its first frame. It loads terminfo for the
 * terminal, as the editor does, and writes the bytes of the file it is given
 * (the editor's own first frame) in one write. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <term.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return 1;
  int error = 0;
  if (setupterm(NULL, tty, &error) != 0) return 1;
  const int colours = tigetnum("colors");
  const int bce = tigetflag("bce");
  del_curterm(cur_term);
  if (colours < 8 || bce < 0) return 1;

  char frame[1 << 16];
  const int file = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (file < 0) return 1;
  const ssize_t length = read(file, frame, sizeof frame);
  close(file);
  if (length <= 0) return 1;
  if (write(tty, frame, (size_t)length) != length) return 1;
  /* Like the editor, it stays until it is ended. */
  pause();
  return 0;
}
