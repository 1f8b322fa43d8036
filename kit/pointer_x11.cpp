// The pointer position straight from the X server. SDL's global mouse state on X11 is cached
// until XInput2 reports raw motion, which synthetic (XTEST) pointer moves never do, so outside
// the window it can stay stale; asking the server is cheap once a frame. libX11 is already
// loaded by SDL; it is looked up at run time so the kit does not link X11 itself.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "internal.h"

namespace kit {
namespace {

using QueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*);

QueryPointerFn QueryPointer() {
  static QueryPointerFn fn = [] {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return lib ? reinterpret_cast<QueryPointerFn>(dlsym(lib, "XQueryPointer")) : nullptr;
  }();
  return fn;
}

}  // namespace

bool QueryPointerX11(int* windowX, int* windowY) {
  if (!gRuntime.window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(gRuntime.window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  const QueryPointerFn query = QueryPointer();
  if (!query) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned int mask = 0;
  // False when the pointer is on another screen; the position is unknown then.
  return query(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, windowX, windowY,
               &mask) != 0;
}

}  // namespace kit
