# Shared build helpers: warnings, sanitizers, one static library per folder, tests.
include(GoogleTest)

set(TESSARINE_SOURCE_ROOT "${CMAKE_SOURCE_DIR}")

add_library(tessarine_options INTERFACE)
target_compile_options(tessarine_options INTERFACE -Wall -Wextra -Wpedantic)
# Warnings stop the build in the project's own builds (scripts/test turns this on); a plain build
# by hand with another compiler version only warns.
if(TESSARINE_WERROR)
  target_compile_options(tessarine_options INTERFACE -Werror)
endif()
target_include_directories(tessarine_options INTERFACE "${CMAKE_SOURCE_DIR}/src")
target_compile_definitions(tessarine_options INTERFACE
  TESSARINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
if(TESSARINE_SANITIZE)
  target_compile_options(tessarine_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # Not part of GCC's "undefined": an out-of-range double cast to an integer.
    -fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow
    # GCC 12 reports false -Wrestrict overlaps inside std::string appends under the sanitizers.
    -Wno-restrict)
  target_link_options(tessarine_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
  # Main-thread-only objects check the calling thread (platform/core/thread_check.h).
  target_compile_definitions(tessarine_options INTERFACE TESSARINE_THREAD_CHECKS=1)
  # Its test programs are large to link: only a few link at once, whatever the job count.
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_SOURCE_DIR}/scripts/link-slot")
endif()

if(TESSARINE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESSARINE_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Coverage for the fuzzer in every library, and the sanitizers that turn a fault into a crash.
  # Clang 14 cannot emit the "function" check's data beside coverage tables in coroutine frames, so
  # that one is off.
  target_compile_options(tessarine_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(tessarine_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(tessarine_options INTERFACE TESSARINE_THREAD_CHECKS=1)
endif()

# tessarine_library(<target> SOURCES ... [DEPS ...])
# A static library for one folder of src/. DEPS are linked PUBLIC.
function(tessarine_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC tessarine_options ${ARG_DEPS})
endfunction()

# tessarine_test(<target> SOURCES ... [DEPS ...] [LABELS ...] [TIMEOUT s] [SERIAL])
# A GoogleTest executable; each test case is registered with ctest when the tests run.
function(tessarine_test target)
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE tessarine_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    PROPERTIES ${props})
endfunction()

# tessarine_glob_module(<target> [DEPS ...] [TEST_DEPS ...] [TEST_TIMEOUT s])
# For folders that several people grow at once: every *.cpp in the folder (not below it) that is not
# a *_test.cpp builds the library; every *_test.cpp builds one test program, <target>_tests.
function(tessarine_glob_module target)
  cmake_parse_arguments(ARG "" "TEST_TIMEOUT" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(lib_sources)
  set(test_sources)
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources "${src}")
    else()
      list(APPEND lib_sources "${src}")
    endif()
  endforeach()
  if(NOT lib_sources)
    message(STATUS "${target}: no sources yet, skipped")
    return()
  endif()
  tessarine_library(${target} SOURCES ${lib_sources} DEPS ${ARG_DEPS})
  if(test_sources)
    if(NOT ARG_TEST_TIMEOUT)
      set(ARG_TEST_TIMEOUT 120)
    endif()
    tessarine_test(${target}_tests SOURCES ${test_sources} DEPS ${target} ${ARG_TEST_DEPS} TIMEOUT ${ARG_TEST_TIMEOUT})
  endif()
endfunction()
