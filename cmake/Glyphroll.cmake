# Shared helpers for the folder CMakeLists files.

# The repository's assets, named to the tests. The programs find theirs at run time
# (engine/core/AssetPaths.h): a build tree links them as share/glyphroll/assets, as installed.
set(GLYPHROLL_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets)
set(GLYPHROLL_TESTS_ASSETS_DIR ${GLYPHROLL_ASSETS_DIR})
if(NOT EMSCRIPTEN)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share/glyphroll)
  file(CREATE_LINK ${GLYPHROLL_ASSETS_DIR} ${CMAKE_BINARY_DIR}/share/glyphroll/assets SYMBOLIC)
endif()
set(GLYPHROLL_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)
set(GLYPHROLL_SHARED_DIR ${CMAKE_SOURCE_DIR}/../shared)

find_package(GTest QUIET)
find_package(benchmark QUIET)
if(NOT GLYPHROLL_FUZZ)
  include(GoogleTest)
else()
  add_custom_target(fuzzers)
endif()

# glyphroll_add_subfolders(): adds every folder below this one that has a CMakeLists.txt (one
# program or group of tests each).
function(glyphroll_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# glyphroll_library(name SOURCES ... LIBS ...): a library of one folder; includes resolve from the repo root.
function(glyphroll_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(EMSCRIPTEN)  # the page reads the assets packed into it at this path
    target_compile_definitions(${name} PUBLIC GLYPHROLL_ASSETS_DIR="${GLYPHROLL_ASSETS_DIR}")
  endif()
endfunction()

# glyphroll_test(name SOURCES ... LIBS ...): a GoogleTest program registered with CTest.
function(glyphroll_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(GLYPHROLL_FUZZ OR NOT GTest_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    GLYPHROLL_ASSETS_DIR="${GLYPHROLL_TESTS_ASSETS_DIR}"
    GLYPHROLL_TEST_DATA_DIR="${GLYPHROLL_TEST_DATA_DIR}"
    GLYPHROLL_SHARED_DIR="${GLYPHROLL_SHARED_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "GLYPHROLL_DATA_DIR=${CMAKE_BINARY_DIR}/test-data-dir"
               TIMEOUT 300)
endfunction()

# glyphroll_fuzzer(name SOURCES ... LIBS ... [SEEDS dir...]): a libFuzzer target, built only with
# GLYPHROLL_FUZZ. ./test runs each one for a bounded time through CTest, starting from its corpus
# in the build folder and the seed folders (read, never written).
function(glyphroll_fuzzer name)
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(NOT GLYPHROLL_FUZZ)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
  add_dependencies(fuzzers ${name})
  set(corpus ${CMAKE_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz.${name}
    COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -print_final_stats=1 ${corpus}
            ${ARG_SEEDS})
endfunction()

# glyphroll_benchmark(name SOURCES ... LIBS ...): a Google Benchmark program under bench/.
function(glyphroll_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(GLYPHROLL_FUZZ OR NOT GLYPHROLL_BENCH OR NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE
    GLYPHROLL_SHARED_DIR="${GLYPHROLL_SHARED_DIR}")
endfunction()
