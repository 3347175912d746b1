// A disk whose flush fails: preloaded into the program (LD_PRELOAD) by the end-to-end tests,
// every fsync and fdatasync of the process fails with EIO, as on a disk that cannot write
// what it was given. Nothing else changes, so a store gets as far as its flush and must stop
// there. Built only with the tests, and never installed.
#include <cerrno>

extern "C" int fsync(int) {
  errno = EIO;
  return -1;
}

extern "C" int fdatasync(int) {
  errno = EIO;
  return -1;
}
