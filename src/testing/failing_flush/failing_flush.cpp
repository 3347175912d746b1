// A disk whose flush fails: runs a program (the end-to-end tests run studyledger so) with every
// fsync and fdatasync of it, and of what it starts, failing with EIO, as on a disk that cannot
// write what it was given. Nothing else changes, so a store gets as far as its flush and must
// stop there. A seccomp filter answers those two calls in the kernel, so the program fails the
// same however it is linked (a library preloaded into a statically linked program would never
// be called). Built only with the tests, and never installed.
//
//     sl_failing_flush PROGRAM [ARGUMENT...]
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__)
#define SL_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define SL_AUDIT_ARCH AUDIT_ARCH_AARCH64
#elif defined(__i386__)
#define SL_AUDIT_ARCH AUDIT_ARCH_I386
#elif defined(__arm__)
#define SL_AUDIT_ARCH AUDIT_ARCH_ARM
#elif defined(__riscv) && __riscv_xlen == 64
#define SL_AUDIT_ARCH AUDIT_ARCH_RISCV64
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define SL_AUDIT_ARCH AUDIT_ARCH_PPC64LE
#elif defined(__s390x__)
#define SL_AUDIT_ARCH AUDIT_ARCH_S390X
#else
#error "sl_failing_flush: the seccomp architecture of this machine is not known here"
#endif

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: sl_failing_flush PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  sock_filter filter[] = {
      // The numbers below are this architecture's: a call made the way of another one (a 32-bit
      // program on a 64-bit system) goes through as it is.
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SL_AUDIT_ARCH, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  // Without privileges of its own the filter needs the promise that exec gains none.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    std::fprintf(stderr, "sl_failing_flush: no seccomp filter: %s\n", std::strerror(errno));
    return 125;
  }
  ::execv(argv[1], argv + 1);
  std::fprintf(stderr, "sl_failing_flush: %s: %s\n", argv[1], std::strerror(errno));
  return 127;
}
