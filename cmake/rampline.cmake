# One static library per folder: every .cpp in the folder belongs to it, so a new
# file needs no CMake edit.
function(rampline_library name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # A folder that holds only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One GoogleTest program per test folder, registered test by test with CTest.
function(rampline_test_dir name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${ARGN})
  # SDL_AUDIODRIVER=dummy comes from scripts/test: CTest keeps only one variable here.
  # Tests find the built game and its resources through these, whatever the build folder.
  target_compile_definitions(${name} PRIVATE
    RAMPLINE_TEST_BIN_DIR="$<TARGET_FILE_DIR:rampline>"
    RAMPLINE_TEST_RESOURCES_DIR="${PROJECT_BINARY_DIR}/resources")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null"
    DISCOVERY_TIMEOUT 60)
endfunction()
