# Helpers shared by every folder's CMakeLists.txt. Include paths are relative to the
# repository root: #include "platform/classlib/Archive.h".

set(TESSARO_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)
# The test suite's fuzzing is a check on every change, not a search: a longer run is
# `ctest --test-dir build-fuzz -L fuzz` with a larger value.
set(TESSARO_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzzer runs in the test suite")
# One input of any target takes milliseconds; one that takes this long hangs, however busy the
# machine is.
set(TESSARO_FUZZ_INPUT_SECONDS 30 CACHE STRING "Seconds one fuzzer input may take")

if(TESSARO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TESSARO_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Every library and test is instrumented; only the fuzz executables link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzzers)
  # What the sanitizers do when a test or a generator of the build runs: stop at the first fault,
  # check for leaks at exit (known leaks of the system libraries are suppressed in tools/lsan.supp).
  set(TESSARO_SANITIZER_ENV
      ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1
      LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  # The fuzz targets' leak check also passes what Qt Gui allocates for the font families a file
  # names: blocks of its font engines (with FreeType's and HarfBuzz's below them) are reported lost
  # at exit, from a stack that ends inside Qt Gui. The tests do not take this entry: their code runs
  # under Qt Gui's event handling, where it would hide leaks of ours.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/lsan.supp)
  file(READ ${CMAKE_SOURCE_DIR}/tools/lsan.supp lsan_suppressions)
  file(WRITE ${CMAKE_BINARY_DIR}/lsan-fuzz.supp "${lsan_suppressions}leak:libQt6Gui.so\n")
  string(REPLACE "${CMAKE_SOURCE_DIR}/tools/lsan.supp" "${CMAKE_BINARY_DIR}/lsan-fuzz.supp" TESSARO_FUZZER_ENV
                 "${TESSARO_SANITIZER_ENV}")
  # Mesa's driver is unloaded at exit before the leak check, and what it keeps until then is
  # reported from an unknown module that no suppression can name. Tests that draw through OpenGL
  # (the xcb platform under Xvfb) keep it loaded, where those blocks stay reachable.
  find_file(TESSARO_MESA_DRIVER swrast_dri.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri NO_DEFAULT_PATH)
endif()

# A library compiles its sources in batches, one compiler run each: most of a source's compile
# time goes into the headers that every source of a library shares. A source's file-local names
# must therefore differ from those of the other sources of its library. TESSARO_UNITY=OFF compiles
# file by file.
option(TESSARO_UNITY "Compile each library's sources in batches" ON)
set(TESSARO_UNITY_BATCH 16 CACHE STRING "Sources in one batch of a library")

# The project's own code builds without warnings, with either compiler.
option(TESSARO_WERROR "Treat warnings in the project's own code as errors" ON)
function(tessaro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TESSARO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tessaro_add_library(<target> [SHARED|MODULE] [NO_PCH] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Libraries are shared (SHARED is accepted and changes nothing): a static library linked into two
# shared ones (core and parts both use the platform) would put two copies of its globals in one
# process, each constructed at start-up (run-time classes registered twice, registries emptied).
# Under clang each library precompiles cmake/LibraryPch.h (most of a source's compile time goes into
# those headers); NO_PCH is for libraries of generated data. g++ takes about eleven seconds to write
# that header's 150 MB and saves a batch only a third of a second with it, so it goes without.
function(tessaro_add_library target)
  cmake_parse_arguments(A "SHARED;MODULE;NO_PCH" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(kind SHARED)
  if(A_MODULE)
    set(kind MODULE)
  endif()
  add_library(${target} ${kind} ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  tessaro_warnings(${target})
  if(NOT A_NO_PCH AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/LibraryPch.h)
  endif()
  if(TESSARO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TESSARO_UNITY_BATCH})
    # In a batch, g++ takes every source after the first for a header, where a class with a member
    # of a file-local type draws a warning meant for headers.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# What every test is compiled with. The tests share one precompiled header (tests/support/TestPch.h,
# target tessaro_test_pch), which is only usable where the flags and macros are the same: so every
# test sees the same Qt modules (QtTest included), whatever its own libraries link.
function(tessaro_test_compile_settings target)
  tessaro_warnings(${target})
  # No test declares a Qt object of its own: without this each test would also compile an empty
  # moc file, paying for loading the precompiled header once more.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  # GoogleTest's assertions end in an if-else of their own, which g++ takes for an ambiguous else
  # when one stands under an if without braces.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-dangling-else)
  endif()
  # No optimisation and line tables only: a test's compile time goes mostly into the code of
  # GoogleTest's templates, and a test spends its run time in the libraries it calls, which keep
  # the tree's optimisation. Against -O1 this takes a third to a half off each test's compile.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0 -g1)
  endif()
  # In the sanitizer tree the libraries under test are instrumented and the tests link the
  # sanitizers' run time; the tests' own code goes without, which takes two fifths off its compile.
  if(TESSARO_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
  # Qt's test library by its file: its target would add macros naming each test's own folders.
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock Qt6::Widgets Qt6::OpenGL
                                          $<TARGET_FILE:Qt6::Test>)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE TESSARO_TEST_DATA="${TESSARO_TEST_DATA_DIR}"
                                               TESSARO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# The executable of one or more test files. Without TESSARO_TESTS the target still exists (so that
# folders may add properties and dependencies to it) but is not built by default.
function(tessaro_test_executable name)
  cmake_parse_arguments(A "QT_APP" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  tessaro_test_compile_settings(${name})
  target_precompile_headers(${name} REUSE_FROM tessaro_test_pch)
  if(NOT TESSARO_TESTS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  if(A_QT_APP)
    target_link_libraries(${name} PRIVATE tessaro_qt_gtest_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # Every test has Qt's test library already (tessaro_test_compile_settings); its target would add
  # the macros that keep the shared precompiled header from being used.
  list(REMOVE_ITEM A_DEPS Qt6::Test)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# Compiles a test executable's sources in batches, one compiler run each: most of a test file's
# compile time goes into the project's headers and GoogleTest's templates, which the files of a
# batch parse and instantiate once. A file's file-local names must then differ from those of the
# other files of its executable.
set(TESSARO_TEST_BATCH 8 CACHE STRING "Test files in one batch of a test executable")
function(tessaro_test_batches target)
  if(NOT TESSARO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TESSARO_TEST_BATCH})
  # As in the libraries: g++ takes the files after the first of a batch for headers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One CTest test running COMMAND, with what every test's environment has: the sanitizers' options,
# Mesa's driver kept loaded on the xcb platform, Qt's offscreen platform unless ENV picks one.
# Tests on the xcb platform share the run's one X display, whose keyboard focus they give to their
# windows and whose clipboard they fill: they run one at a time.
function(tessaro_register_test name)
  cmake_parse_arguments(A "QT_APP" "TIMEOUT" "COMMAND;ENV;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ${A_COMMAND})
  set(env ${A_ENV} ${TESSARO_SANITIZER_ENV})
  if("${A_ENV}" MATCHES "QT_QPA_PLATFORM=xcb")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x11_display)
    if(TESSARO_MESA_DRIVER)
      list(APPEND env LD_PRELOAD=${TESSARO_MESA_DRIVER})
    endif()
  endif()
  if(A_QT_APP AND NOT "${A_ENV}" MATCHES "QT_QPA_PLATFORM")
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT})
endfunction()

# tessaro_add_test(<name> SOURCES ... [DEPS ...] [QT_APP] [BATCH] [ENV var=value ...] [LABELS ...]
#                  [TIMEOUT s])
# QT_APP: the test main creates a QApplication (offscreen unless ENV picks a platform). BATCH: the
# sources compile in batches (tessaro_test_batches).
# Every test binary is one CTest test; TESSARO_TEST_DATA names tests/data.
# In a fuzz tree the tests run under the sanitizers.
function(tessaro_add_test name)
  cmake_parse_arguments(A "QT_APP;BATCH" "TIMEOUT" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  set(qt_app)
  if(A_QT_APP)
    set(qt_app QT_APP)
  endif()
  tessaro_test_executable(${name} SOURCES ${A_SOURCES} DEPS ${A_DEPS} ${qt_app})
  if(A_BATCH)
    tessaro_test_batches(${name})
  endif()
  if(TESSARO_TESTS)
    tessaro_register_test(${name} COMMAND ${name} ENV ${A_ENV} LABELS ${A_LABELS} TIMEOUT ${A_TIMEOUT}
                          ${qt_app})
  endif()
endfunction()

# tessaro_add_benchmark(<name> SOURCES ... [DEPS ...]): Google Benchmark executables, built, not run by CTest.
function(tessaro_add_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  tessaro_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(TESSARO_FUZZ OR NOT TESSARO_BENCHMARKS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  target_link_libraries(${name} PRIVATE benchmark::benchmark_main ${A_DEPS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()

# tessaro_add_fuzzer(<name> SOURCES ... [DEPS ...] [CORPUS dir ...]): a libFuzzer target, run by
# CTest (label "fuzz") for TESSARO_FUZZ_SECONDS from the seed corpora in tests/data/<dir>; it fails
# on what fuzzing finds, never on its speed (tools/fuzzbench measures that).
function(tessaro_add_fuzzer name)
  if(NOT TESSARO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;CORPUS" ${ARGN})
  if(NOT A_CORPUS)
    message(FATAL_ERROR "fuzzer ${name} needs a seed corpus (CORPUS)")
  endif()
  add_executable(${name} ${A_SOURCES})
  tessaro_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${name})
  # The seed corpora are copied so that the run never writes into the source tree.
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name}-corpus)
  set(seeds ${A_CORPUS})
  list(TRANSFORM seeds PREPEND ${TESSARO_TEST_DATA_DIR}/)
  list(JOIN seeds "|" seeds)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DWORK=${work} "-DSEEDS=${seeds}"
                   -DSECONDS=${TESSARO_FUZZ_SECONDS} -DINPUT_SECONDS=${TESSARO_FUZZ_INPUT_SECONDS}
                   -P ${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  # The fuzzers' leak checks know the system libraries' own leaks, as the tests' do (see above).
  set(env ${TESSARO_FUZZER_ENV})
  # Scratch files of a target go to memory where there is such a folder: the disk's sync of every
  # saved file would measure the disk, not the code.
  if(IS_DIRECTORY /dev/shm)
    list(APPEND env TMPDIR=/dev/shm)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600 ENVIRONMENT "${env}")
endfunction()

# The GoogleTest filter of a test file's own suites, read from its TEST lines: <suite>.* and the
# names that parameterised and typed suites take. A test whose suite is not on its TEST line would
# be left out of every filter, so the file is refused.
function(tessaro_test_file_filter out_var src)
  set(test_macro "(TYPED_)?TEST(_F|_P)?[ \t]*\\(")
  set(suite_name "[ \t]*([A-Za-z_0-9]+)[ \t]*,")
  file(STRINGS ${src} starts REGEX "^[ \t]*${test_macro}")
  file(STRINGS ${src} lines REGEX "^[ \t]*${test_macro}${suite_name}")
  if(NOT starts STREQUAL lines)
    message(FATAL_ERROR "${src}: every TEST line names its suite, which the test's filter takes")
  endif()
  set(patterns)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${test_macro}${suite_name}" match "${line}")
    set(suite ${CMAKE_MATCH_3})
    if(CMAKE_MATCH_1 AND CMAKE_MATCH_2)
      list(APPEND patterns "*/${suite}/*")
    elseif(CMAKE_MATCH_1)
      list(APPEND patterns "${suite}/*")
    elseif(CMAKE_MATCH_2 STREQUAL "_P")
      list(APPEND patterns "*/${suite}.*")
    else()
      list(APPEND patterns "${suite}.*")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES patterns)
  set(${out_var} ${patterns} PARENT_SCOPE)
endfunction()

# tessaro_add_folder_tests(<prefix> [DEPS ...] [QT_APP] [ENV ...] [OWN_EXECUTABLE <stem> ...])
# Every <stem>_test.cpp of the calling folder is one CTest test <prefix>_<stem>. The files build
# into one executable, <prefix>_tests, compiled in batches (tessaro_test_batches): one link in place
# of one per file, and the headers the files share parsed once a batch. Each test runs that
# executable with a filter of its own file's suites, read when the build is configured (a changed
# test file configures it again), so that a suite belongs to one file of a folder.
# OWN_EXECUTABLE: files built into an executable <prefix>_<stem> of their own, for those that
# cannot share one (a main or a global test environment of their own, other compile settings,
# definitions of a helper that differ from another file's).
function(tessaro_add_folder_tests prefix)
  cmake_parse_arguments(A "QT_APP" "" "DEPS;ENV;OWN_EXECUTABLE" ${ARGN})
  set(qt_app)
  if(A_QT_APP)
    set(qt_app QT_APP)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(shared)
  set(filters)
  foreach(src IN LISTS sources)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    if(stem IN_LIST A_OWN_EXECUTABLE)
      tessaro_add_test(${prefix}_${stem} SOURCES ${src} DEPS ${A_DEPS} ${qt_app} ENV ${A_ENV})
      continue()
    endif()
    list(APPEND shared ${src})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    tessaro_test_file_filter(patterns ${src})
    if(NOT patterns)
      message(FATAL_ERROR "${src} declares no test")
    endif()
    foreach(pattern IN LISTS patterns)
      string(MAKE_C_IDENTIFIER "${pattern}" key)
      if(DEFINED owner_${key})
        message(FATAL_ERROR "${src} and ${owner_${key}} both have tests of ${pattern}, "
                            "which their folder's executable cannot tell apart")
      endif()
      set(owner_${key} ${src})
    endforeach()
    list(JOIN patterns ":" filter)
    list(APPEND filters "${stem}=${filter}")
  endforeach()
  if(NOT shared)
    return()
  endif()
  tessaro_test_executable(${prefix}_tests SOURCES ${shared} DEPS ${A_DEPS} ${qt_app})
  tessaro_test_batches(${prefix}_tests)
  if(NOT TESSARO_TESTS)
    return()
  endif()
  foreach(entry IN LISTS filters)
    string(REGEX REPLACE "=.*" "" stem "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" filter "${entry}")
    tessaro_register_test(${prefix}_${stem} COMMAND ${prefix}_tests --gtest_filter=${filter} ENV ${A_ENV}
                          ${qt_app})
  endforeach()
endfunction()

# Compiles a program's own resource script (beside its CMakeLists, its pictures in pictures/) into
# <name>Resources.cpp, whose function <name>ResourceData gives the data; out_var names the source.
function(tessaro_compile_resources out_var name script)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}Resources.cpp)
  file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/*)
  add_custom_command(OUTPUT ${output}
                     COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/Lang/Jp/resgen.py --output ${output}
                             --depfile ${output}.d --function ${name}ResourceData ${CMAKE_CURRENT_SOURCE_DIR}/${script}
                     DEPENDS ${CMAKE_SOURCE_DIR}/Lang/Jp/resgen.py ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${pictures}
                     DEPFILE ${output}.d
                     WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                     COMMENT "Compiling ${name}'s resources")
  set(${out_var} ${output} PARENT_SCOPE)
endfunction()
