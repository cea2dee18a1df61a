# RAMPLINE_SANITIZE=ON builds everything of ours with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer. Undefined behaviour aborts instead of printing
# and going on, so it fails the test that hit it. Libraries from the system stay as they are.
option(RAMPLINE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(RAMPLINE_SANITIZE)
  # float-cast-overflow (a float too big for the integer it becomes) is undefined behaviour
  # too, but GCC leaves it out of -fsanitize=undefined.
  set(_rampline_sanitize_flags -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_compile_options(${_rampline_sanitize_flags})
  add_link_options(${_rampline_sanitize_flags})
  # AddressSanitizer sees a read past a vector's size only when it is also past its capacity;
  # libstdc++'s own checks catch the rest (operator[], front(), back() on too few elements).
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  # The instrumentation blinds GCC's flow analysis: libstdc++'s <regex> then warns of
  # uninitialised members that the plain build proves set.
  add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-maybe-uninitialized>)
endif()

# Links the sanitizer support (cmake/sanitizers/*.c: the built-in options and the GL driver
# kept loaded) into every executable defined under `dir`. Called once from the top
# CMakeLists.txt after every folder is added.
function(rampline_sanitize_executables dir)
  if(NOT RAMPLINE_SANITIZE)
    return()
  endif()
  if(NOT TARGET rampline_sanitizer_support)
    add_library(rampline_sanitizer_support OBJECT
      ${PROJECT_SOURCE_DIR}/cmake/sanitizers/default_options.c
      ${PROJECT_SOURCE_DIR}/cmake/sanitizers/keep_gl_driver.c)
  endif()
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target ${_targets})
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      target_link_libraries(${_target} PRIVATE rampline_sanitizer_support)
      # The driver is loaded after start-up, so the override has to be exported for its
      # dlclose calls to find it.
      target_link_options(${_target} PRIVATE LINKER:--export-dynamic-symbol=dlclose)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    rampline_sanitize_executables(${_sub})
  endforeach()
endfunction()
