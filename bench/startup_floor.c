// The start-up floor: the least a program can do to show the title screen. It writes the
// bytes the program writes for its first frame (recorded by startup_bench.py from the
// program itself, in the same pseudo-terminal) in one write, and waits for a key with the
// terminal in raw mode, as the program does. Linked statically where the C library allows
// it, so no loader, locale, terminal database or curses stands between its start and its
// frame: what the program takes beyond this is what its own start-up costs.
//
//     startup_floor FRAME_FILE
#include <fcntl.h>
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

// The title screen is about 1.1 KB; a frame file larger than this is no first frame.
static char frame[1 << 16];

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: startup_floor FRAME_FILE\n", stderr);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  const ssize_t size = read(fd, frame, sizeof frame);
  close(fd);
  if (size <= 0 || (size_t)size == sizeof frame) return 1;

  struct termios before;
  if (tcgetattr(STDIN_FILENO, &before) != 0) return 1;
  struct termios raw = before;
  cfmakeraw(&raw);  // no echo, no line editing, no output processing: the bytes go as written
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 1;

  for (ssize_t done = 0; done < size;) {
    const ssize_t n = write(STDOUT_FILENO, frame + done, (size_t)(size - done));
    if (n <= 0) break;
    done += n;
  }
  char key;
  const ssize_t got = read(STDIN_FILENO, &key, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &before);
  return got == 1 ? 0 : 1;
}
