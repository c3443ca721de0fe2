# Helpers shared by every folder's CMakeLists.

set(VUNA_WARNINGS -Wall -Wextra -Wpedantic)
if(VUNA_WERROR)
  list(APPEND VUNA_WARNINGS -Werror)
endif()
if(VUNA_THREAD_SAFETY)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VUNA_THREAD_SAFETY needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  list(APPEND VUNA_WARNINGS -Wthread-safety -Werror=thread-safety)
endif()

# vuna_warnings(target [CONVERSION])
function(vuna_warnings target)
  target_compile_options(${target} PRIVATE ${VUNA_WARNINGS})
  if("CONVERSION" IN_LIST ARGN)
    target_compile_options(${target} PRIVATE -Wconversion -Wno-sign-conversion)
  endif()
endfunction()

# vuna_add_tests(<folder-name> LIBS <libs...> [NO_GTEST_MAIN] [ENVIRONMENT <VAR=value...>])
# One test program per folder from tests/*.cpp; every test case becomes a CTest test so that
# ctest -j runs them in parallel. NO_GTEST_MAIN: one of LIBS brings its own main (the window
# harness of platform/); ENVIRONMENT adds to the tests' environment.
function(vuna_add_tests name)
  if(NOT VUNA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "NO_GTEST_MAIN" "" "LIBS;ENVIRONMENT" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name}_tests ${test_sources})
  set(gtest_main GTest::gtest_main)
  if(ARG_NO_GTEST_MAIN)
    set(gtest_main "")
  endif()
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} GTest::gtest ${gtest_main} GTest::gmock Threads::Threads)
  target_compile_definitions(${name}_tests PRIVATE VUNA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  vuna_warnings(${name}_tests)
  set(test_env QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
    TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1 ${ARG_ENVIRONMENT})
  # gtest_discover_tests hands every property value on as separate words, so an ENVIRONMENT list
  # would reach the tests cut to its first entry; a launcher script carries the whole environment to
  # the discovery and to every discovered test instead.
  set(launcher_text "#!/bin/sh\n")
  foreach(entry IN LISTS test_env)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} var)
    math(EXPR value_start "${eq} + 1")
    string(SUBSTRING "${entry}" ${value_start} -1 value)
    string(REPLACE "'" "'\\''" value "${value}")
    string(APPEND launcher_text "export ${var}='${value}'\n")
  endforeach()
  string(APPEND launcher_text "exec \"$@\"\n")
  set(launcher ${CMAKE_BINARY_DIR}/test-launchers/${name}_tests.sh)
  file(CONFIGURE OUTPUT ${launcher} CONTENT "${launcher_text}" @ONLY)
  file(CHMOD ${launcher} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  set_target_properties(${name}_tests PROPERTIES CROSSCOMPILING_EMULATOR ${launcher})
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}.")
endfunction()
