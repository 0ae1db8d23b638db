/* When a program's first frame is on the screen, for bench/startup_ratio.sh: loaded into the
 * program (LD_PRELOAD), it stands in for SDL_RenderPresent, and when the first call returns it
 * writes the time (CLOCK_REALTIME, nanoseconds) and the process's resident memory then
 * (kilobytes, from /proc/self/statm) to the file named by FIRST_FRAME_FILE, on one line. The
 * same probe times the game and the empty window alike, and changes nothing else. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*present)(SDL_Renderer*);
  static int shown;
  if (!present) present = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  present(renderer);
  if (shown++) return;
  const char* file = getenv("FIRST_FRAME_FILE");
  if (!file) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  long long residentKb = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (statm) {
    long long size = 0, resident = 0;
    if (fscanf(statm, "%lld %lld", &size, &resident) == 2) {
      residentKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
    }
    fclose(statm);
  }
  FILE* out = fopen(file, "w");
  if (!out) return;
  fprintf(out, "%lld %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, residentKb);
  fclose(out);
}
