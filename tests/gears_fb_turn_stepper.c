/* Test-only, preloaded (LD_PRELOAD) into gears_fb running inside console_standins.sh:
 * the program stops itself (SIGSTOP) at the first read of the button registers in
 * every loop turn, so that a test can follow it one frame at a time. While it is
 * stopped there, the stand-in /dev/fb0 holds the previous turn's frame whole, and the
 * buttons written into the register file meanwhile are the ones this turn reads.
 *
 * How: the mapping of /dev/mem is kept unreadable until a read of it faults; the fault
 * handler stops the process and, once it is continued, opens the registers and closes
 * the mapping of /dev/fb0. The turn's first write to the screen (its frame copy) then
 * faults in turn, which opens the screen and closes the registers again. The program
 * reads and writes the same memory as without it, only on these two faults later.
 * A fault anywhere else is handed to the handler that was there before.
 *
 * It serves the process it was preloaded into, not the menu program that process may
 * become: LD_PRELOAD is taken out of the environment once loaded. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

struct mapping {
  char* start;
  size_t length;
  int prot; /* as the program mapped it */
};

static struct mapping registers, screen;
static struct sigaction previous_fault_action;

static int holds(const struct mapping* m, const void* address) {
  const char* at = (const char*)address;
  return m->start != NULL && at >= m->start && at < m->start + m->length;
}

static void set_access(const struct mapping* m, int prot) {
  if (m->start != NULL) mprotect(m->start, m->length, prot);
}

static void on_fault(int signal_number, siginfo_t* info, void* context) {
  (void)signal_number;
  (void)context;
  if (holds(&registers, info->si_addr)) {
    raise(SIGSTOP); /* the turn's first button read: the test looks now */
    set_access(&screen, PROT_NONE);
    set_access(&registers, registers.prot);
  } else if (holds(&screen, info->si_addr)) {
    set_access(&registers, PROT_NONE);
    set_access(&screen, screen.prot);
  } else {
    /* Not ours: the faulting access runs again under the handler from before. */
    sigaction(SIGSEGV, &previous_fault_action, NULL);
  }
}

__attribute__((constructor)) static void set_up(void) {
  unsetenv("LD_PRELOAD");
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGSEGV, &action, &previous_fault_action) != 0) {
    fputs("gears_fb_turn_stepper: cannot take the fault signal\n", stderr);
    _exit(70);
  }
}

/* The device a descriptor is open on, by its /proc/self/fd link. */
static int is_open_on(int fd, const char* device) {
  char link[64], target[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, target, sizeof target - 1);
  if (length < 0) return 0;
  target[length] = '\0';
  return strcmp(target, device) == 0;
}

static void* noticed(void* start, size_t length, int prot, int fd) {
  if (start == MAP_FAILED) return start;
  if (is_open_on(fd, "/dev/mem")) {
    registers = (struct mapping){start, length, prot};
    set_access(&registers, PROT_NONE);
  } else if (is_open_on(fd, "/dev/fb0")) {
    screen = (struct mapping){start, length, prot};
  }
  return start;
}

typedef void* (*mmap_func)(void*, size_t, int, int, int, off_t);
typedef void* (*mmap64_func)(void*, size_t, int, int, int, off64_t);

void* mmap(void* address, size_t length, int prot, int flags, int fd, off_t offset) {
  const mmap_func next = (mmap_func)dlsym(RTLD_NEXT, "mmap");
  return noticed(next(address, length, prot, flags, fd, offset), length, prot, fd);
}

/* The name a program built with a 64-bit off_t calls on a 32-bit target. */
void* mmap64(void* address, size_t length, int prot, int flags, int fd, off64_t offset) {
  const mmap64_func next = (mmap64_func)dlsym(RTLD_NEXT, "mmap64");
  return noticed(next(address, length, prot, flags, fd, offset), length, prot, fd);
}
