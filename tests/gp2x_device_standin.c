/* Test-only stand-in for the console's device requests, preloaded (LD_PRELOAD) into a
 * program that runs inside console_standins.sh, where /dev/fb0, /dev/fb1 and /dev/dsp
 * are plain files on which the kernel refuses those requests.
 *  - It answers the frame-buffer requests on /dev/fb0 and /dev/fb1 and the sound
 *    requests on /dev/dsp (for descriptors whose /proc/self/fd link is that path) as a
 *    device would, and appends one line per request to the file that VEXA_STANDIN_LOG
 *    names.
 *  - It refuses to open /dev/fb0, /dev/fb1, /dev/mem and /dev/dsp (EACCES) when
 *    VEXA_STANDIN_LOG is not set, or when the path is a real device: a program that got
 *    here without its stand-ins never reaches one.
 * Each frame-buffer device starts at 400x300 (virtual 400x600, shown from row 300) and
 * 32 bits per pixel, so that settings put back can be told from settings left changed.
 * It takes any mode asked for and hands it back as taken; its rows are as long as its
 * virtual width. VEXA_STANDIN_DRIVER, a comma-separated list of DEVICE:BEHAVIOUR
 * (DEVICE fb0 or fb1), makes a device's driver behave otherwise:
 *    no-blank-einval      refuses the blanking request with EINVAL (no blanking support)
 *    no-blank-enotty      does not know the blanking request (ENOTTY)
 *    keeps-32-bits        keeps 32 bits per pixel whatever depth is asked for
 *    gives-8-bits-for-16  gives 8 bits per pixel when 16 are asked for, in rows as long
 *                         as 16-bit ones (640 bytes at 320x240): only its depth differs
 *    pads-rows-1024       pads its rows to 1024 bytes
 *    gives-200-lines-for-240
 *                         gives 200 lines (virtual 200 too) when 240 are asked for:
 *                         320x200 at 16 bits in 640-byte rows, only its height differs
 *    refuses-modes-einval refuses every request to set a mode (FBIOPUT_VSCREENINFO) with
 *                         EINVAL, its settings and the caller's unchanged; its log line
 *                         holds the settings asked for, then "refused"
 * e.g. VEXA_STANDIN_DRIVER=fb0:keeps-32-bits,fb1:pads-rows-1024.
 * The sound device reports fragments of 512 bytes.
 * It serves the process it was preloaded into, not the menu program that process may
 * become: LD_PRELOAD is taken out of the environment once loaded. (Under qemu-user
 * the stand-in menu is a host program, for which the guest's library is of the wrong
 * kind and its loader would say so on standard error.) */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/fb.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/soundcard.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* const device_paths[] = {"/dev/fb0", "/dev/fb1", "/dev/mem", "/dev/dsp"};

static int is_device_path(const char* path) {
  for (size_t i = 0; i < sizeof device_paths / sizeof device_paths[0]; i++)
    if (path != NULL && strcmp(path, device_paths[i]) == 0) return 1;
  return 0;
}

static int refused(const char* path) {
  if (!is_device_path(path)) return 0;
  if (getenv("VEXA_STANDIN_LOG") == NULL) return 1;
  struct stat st;
  return stat(path, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
}

static void* next_symbol(const char* name) { return dlsym(RTLD_NEXT, name); }

__attribute__((constructor)) static void preloaded_here_only(void) { unsetenv("LD_PRELOAD"); }

/* ---------------------------------------------------------------- opening */

typedef int (*open_func)(const char*, int, ...);
typedef int (*openat_func)(int, const char*, int, ...);

static mode_t mode_argument(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
}

static int open_next(const char* name, const char* path, int flags, mode_t mode) {
  if (refused(path)) {
    errno = EACCES;
    return -1;
  }
  return ((open_func)next_symbol(name))(path, flags, mode);
}

static int openat_next(const char* name, int dir, const char* path, int flags, mode_t mode) {
  if (refused(path)) {
    errno = EACCES;
    return -1;
  }
  return ((openat_func)next_symbol(name))(dir, path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_argument(flags, ap);
  va_end(ap);
  return open_next("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_argument(flags, ap);
  va_end(ap);
  return open_next("open64", path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_argument(flags, ap);
  va_end(ap);
  return openat_next("openat", dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_argument(flags, ap);
  va_end(ap);
  return openat_next("openat64", dir, path, flags, mode);
}

/* the checked forms that _FORTIFY_SOURCE builds call */
int __open_2(const char* path, int flags) { return open_next("__open_2", path, flags, 0); }
int __open64_2(const char* path, int flags) { return open_next("__open64_2", path, flags, 0); }

/* ---------------------------------------------------------------- requests */

static void log_line(const char* format, ...) {
  const char* log = getenv("VEXA_STANDIN_LOG");
  char line[200];
  va_list ap;
  va_start(ap, format);
  const int n = vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  if (log == NULL || n <= 0) return;
  const int fd = ((open_func)next_symbol("open"))(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return;
  if (write(fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1) < 0) {
    /* nothing to do: the test sees the line missing */
  }
  close(fd);
}

/* Which stand-in a descriptor was opened on: 0 fb0, 1 fb1, 2 dsp, -1 none. */
static int standin_of(int fd) {
  char link[64];
  char target[256];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0 || getenv("VEXA_STANDIN_LOG") == NULL) return -1;
  target[n] = '\0';
  if (strcmp(target, "/dev/fb0") == 0) return 0;
  if (strcmp(target, "/dev/fb1") == 0) return 1;
  if (strcmp(target, "/dev/dsp") == 0) return 2;
  return -1;
}

static struct fb_var_screeninfo screens[2];
static int screens_made = 0;
static int gave_8_bits_for_16[2];  /* its rows then stay 16-bit ones */

static void make_screens(void) {
  if (screens_made) return;
  for (int i = 0; i < 2; i++) {
    memset(&screens[i], 0, sizeof screens[i]);
    screens[i].xres = 400;
    screens[i].yres = 300;
    screens[i].xres_virtual = 400;
    screens[i].yres_virtual = 600;
    screens[i].yoffset = 300;
    screens[i].bits_per_pixel = 32;
  }
  screens_made = 1;
}

/* Whether VEXA_STANDIN_DRIVER gives the driver of fb<screen> this behaviour. */
static int driver_does(int screen, const char* behaviour) {
  const char* list = getenv("VEXA_STANDIN_DRIVER");
  char wanted[64];
  snprintf(wanted, sizeof wanted, "fb%d:%s", screen, behaviour);
  const size_t n = strlen(wanted);
  for (const char* at = list; at != NULL && *at != '\0'; at = strchr(at, ',')) {
    if (*at == ',') at++;
    if (strncmp(at, wanted, n) == 0 && (at[n] == ',' || at[n] == '\0')) return 1;
  }
  return 0;
}

/* `note`: "" or text after the settings, e.g. " refused" */
static void log_settings(int screen, const char* what, const struct fb_var_screeninfo* v,
                         const char* note) {
  log_line("fb%d %s %ux%u virtual %ux%u from %u,%u bpp %u%s\n", screen, what, v->xres,
           v->yres, v->xres_virtual, v->yres_virtual, v->xoffset, v->yoffset, v->bits_per_pixel,
           note);
}

static int screen_request(int screen, unsigned long request, void* arg) {
  make_screens();
  switch (request) {
    case FBIOGET_VSCREENINFO:
      memcpy(arg, &screens[screen], sizeof screens[screen]);
      log_settings(screen, "get", &screens[screen], "");
      return 0;
    case FBIOPUT_VSCREENINFO:
      if (driver_does(screen, "refuses-modes-einval")) {
        log_settings(screen, "put", arg, " refused");
        errno = EINVAL;
        return -1;
      }
      memcpy(&screens[screen], arg, sizeof screens[screen]);
      if (driver_does(screen, "keeps-32-bits")) screens[screen].bits_per_pixel = 32;
      if (driver_does(screen, "gives-200-lines-for-240") && screens[screen].yres == 240)
        screens[screen].yres = screens[screen].yres_virtual = 200;
      gave_8_bits_for_16[screen] =
          driver_does(screen, "gives-8-bits-for-16") && screens[screen].bits_per_pixel == 16;
      if (gave_8_bits_for_16[screen]) screens[screen].bits_per_pixel = 8;
      memcpy(arg, &screens[screen], sizeof screens[screen]);  /* what was taken goes back */
      log_settings(screen, "put", &screens[screen], "");
      return 0;
    case FBIOGET_FSCREENINFO: {
      struct fb_fix_screeninfo fixed;
      memset(&fixed, 0, sizeof fixed);
      const unsigned row_bits_per_pixel =
          gave_8_bits_for_16[screen] ? 16 : screens[screen].bits_per_pixel;
      fixed.line_length = driver_does(screen, "pads-rows-1024")
                              ? 1024
                              : screens[screen].xres_virtual * row_bits_per_pixel / 8;
      memcpy(arg, &fixed, sizeof fixed);
      log_line("fb%d get rows %u bytes apart\n", screen, fixed.line_length);
      return 0;
    }
    case FBIOBLANK:
      if (driver_does(screen, "no-blank-enotty")) break;
      log_line("fb%d blank %d%s\n", screen, (int)(long)arg,  /* an int, passed as one */
               driver_does(screen, "no-blank-einval") ? " refused" : "");
      if (driver_does(screen, "no-blank-einval")) {
        errno = EINVAL;
        return -1;
      }
      return 0;
    default:
      break;
  }
  log_line("fb%d request 0x%lx refused\n", screen, request);
  errno = ENOTTY;
  return -1;
}

static int sound_request(unsigned long request, int* arg) {
  switch (request) {
    case SNDCTL_DSP_SETFMT: log_line("dsp format 0x%x\n", *arg); return 0;
    case SNDCTL_DSP_CHANNELS: log_line("dsp channels %d\n", *arg); return 0;
    case SNDCTL_DSP_SPEED: log_line("dsp rate %d\n", *arg); return 0;
    case SNDCTL_DSP_GETBLKSIZE:
      *arg = 512;
      log_line("dsp fragment %d\n", *arg);
      return 0;
    default:
      log_line("dsp request 0x%lx refused\n", request);
      errno = ENOTTY;
      return -1;
  }
}

int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  const int standin = standin_of(fd);
  if (standin == 0 || standin == 1) return screen_request(standin, request, arg);
  if (standin == 2) return sound_request(request, (int*)arg);
  return ((int (*)(int, unsigned long, ...))next_symbol("ioctl"))(fd, request, arg);
}
