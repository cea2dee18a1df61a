// Linked into every executable of a sanitized build, nowhere else.
//
// The GL driver (Mesa's DRI driver and its EGL/GLX vendor library, loaded at run time by
// SDL, epoxy and libglvnd) is unloaded when the last window closes. Memory it still points
// at from its own globals then looks leaked to LeakSanitizer, and the stacks of those
// allocations point into code that is gone. Keeping exactly these modules loaded until the
// process ends leaves that memory reachable and every other leak report readable.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

static int IsGlDriver(const char* path) {
  const char* slash = strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  return strstr(path, "/dri/") != NULL || strncmp(name, "libEGL_mesa.", 12) == 0 ||
         strncmp(name, "libGLX_mesa.", 12) == 0 || strncmp(name, "libgallium", 10) == 0;
}

int dlclose(void* handle) {
  static int (*next)(void*);
  if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
  struct link_map* map = NULL;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && IsGlDriver(map->l_name)) {
    return 0;
  }
  return next(handle);
}
