/* Preloaded into the game by a real-window test: the game stops itself (SIGSTOP) the first time it
 * opens a file whose path ends with $VELKORAND_STOP_AT_OPEN, in the middle of that file's load.
 * The test then acts while the game stands, and lets it go on with SIGCONT. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

static int stoppedOnce;

static void StopAtTheFile(const char* path) {
  const char* suffix = getenv("VELKORAND_STOP_AT_OPEN");
  if (stoppedOnce || !path || !suffix || !*suffix) return;
  const size_t length = strlen(path), suffixLength = strlen(suffix);
  if (length < suffixLength || strcmp(path + length - suffixLength, suffix) != 0) return;
  stoppedOnce = 1;
  raise(SIGSTOP);
}

typedef int (*OpenFunction)(const char*, int, ...);

/* The kit opens files with open(2). */
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
  va_end(args);
  StopAtTheFile(path);
  const OpenFunction next = (OpenFunction)dlsym(RTLD_NEXT, "open");
  return next(path, flags, mode);
}
