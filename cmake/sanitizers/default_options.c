// Linked into every executable of a sanitized build, nowhere else.
//
// The options a sanitized run needs, built in so that running a test program or the game by
// hand behaves as scripts/sanitize does; ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS still
// override them. abort_on_error matters most: without it a fault exits with status 1, which a
// test that expects the game to fail with 1 would take for the game's own answer.

const char* __asan_default_options(void);
const char* __ubsan_default_options(void);
const char* __lsan_default_suppressions(void);

const char* __asan_default_options(void) { return "detect_leaks=1:abort_on_error=1"; }

const char* __ubsan_default_options(void) { return "print_stacktrace=1:halt_on_error=1"; }

// SDL's video on X11 opens the session bus, and SDL 2.26 leaves libdbus's buffers to
// dbus_shutdown(), which it never calls: a bare SDL_InitSubSystem(SDL_INIT_VIDEO) and
// SDL_Quit() leak the same 1032 bytes. Only allocations made inside libdbus are let off.
const char* __lsan_default_suppressions(void) { return "leak:libdbus-1.so\n"; }
