# Included by the top CMakeLists.txt when RAMPLINE_FUZZ is on, before any of our code is
# added: every file of ours is built with libFuzzer's coverage hooks and both sanitizers,
# and any undefined behaviour stops the run like a crash does.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "RAMPLINE_FUZZ needs clang (libFuzzer); configure with CXX=clang++-14 CC=clang-14")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                    -O1 -g)
# Tests, tools and the game link the sanitizer runtimes; only the targets in fuzz/ add
# libFuzzer's main.
add_link_options(-fsanitize=address,undefined)
