# Helpers every folder uses to declare its targets, so flags and test registration live in one place.

if(MSVC)
  set(OVRA_WARNINGS /W4)
else()
  set(OVRA_WARNINGS -Wall -Wextra -Wno-unused-parameter)
endif()

# Every Windows program must run alone: no MinGW or Visual C++ runtime DLLs beside it.
if(MINGW)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")

if(OVRA_SANITIZE)
  set(OVRA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${OVRA_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
  add_link_options(${OVRA_SANITIZER_FLAGS})
  set(OVRA_TEST_PREFIX "asan.")
else()
  set(OVRA_TEST_PREFIX "")
endif()

if(NOT WIN32)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# ovra_library(NAME SOURCES ... [LIBS ...]): a static library of portable or platform code.
function(ovra_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${OVRA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()

# ovra_program(NAME SOURCES ... [LIBS ...]): a Windows GUI program, linked statically.
function(ovra_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} WIN32 ${P_SOURCES})
  target_compile_options(${name} PRIVATE ${OVRA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# ovra_unit_test(NAME SOURCES ... [LIBS ...]): a GoogleTest executable; each test case becomes
# one ctest test (prefixed "asan." in the sanitizer tree).
function(ovra_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${OVRA_WARNINGS})
  target_compile_definitions(${name} PRIVATE
      OVRA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} TEST_PREFIX "${OVRA_TEST_PREFIX}" DISCOVERY_TIMEOUT 120
      PROPERTIES LABELS unit)
endfunction()

# ovra_fuzz_target(NAME SOURCES ... [LIBS ...]): a libFuzzer target, and a regression test that
# runs it once over every input of fuzz/corpus/NAME.
function(ovra_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME fuzz.${name}
      COMMAND $<TARGET_FILE:fuzz_${name}> -runs=0 ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, so that each area plugs itself into
# the tests, benchmarks and fuzz targets without editing a shared list.
macro(ovra_add_subdirectories)
  file(GLOB _ovra_entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _ovra_entries)
  foreach(_ovra_entry ${_ovra_entries})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_ovra_entry}/CMakeLists.txt)
      add_subdirectory(${_ovra_entry})
    endif()
  endforeach()
endmacro()
