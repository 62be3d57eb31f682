# Helpers that give every library, test and tool of the engine the same settings.

# Settings shared by every target: C++20, warnings as errors, exact floating point.
function(engine_target_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffp-contract=off)
  # g++ 12 reports restrict and use-after-free faults in inlined standard-library and handle code
  # at -O2 and above that are not there (GCC bugs 105329 and 104215); the sanitizer build checks
  # the real thing.
  target_compile_options(${target} PRIVATE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict -Wno-use-after-free>)
  if(ENGINE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(ENGINE_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
endfunction()

# engine_library(name DEPS dep...): one library per source folder; its sources are the
# folder's .cpp files (and generated sources passed with SOURCES).
function(engine_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder with a CMakeLists.txt of its own is a library of its own (a higher layer that
  # lives beside its base, like the engine server over the server's shared services).
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${own_lists})
    get_filename_component(sub ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${sub}/")
  endforeach()
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  add_library(engine::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  engine_target_settings(${name})
endfunction()

# engine_test(folder DEPS dep...): one GoogleTest binary for a tests/ folder, registered with CTest.
function(engine_test folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  # Tests of a source subfolder that is a library of its own form their own binary.
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*/CMakeLists.txt)
  foreach(list ${own_lists})
    get_filename_component(sub ${list} DIRECTORY)
    file(RELATIVE_PATH sub ${PROJECT_SOURCE_DIR} ${sub})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  string(REPLACE "/" "_" target ${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  engine_target_settings(${target})
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  # Classes that tests register for local-server activation are published in a runtime directory
  # of the build's own, never in the user's.
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TSAN_OPTIONS=second_deadlock_stack=1:history_size=4;ENGINE_RUNTIME_DIR=${PROJECT_BINARY_DIR}/test-runtime")
endfunction()

# engine_tool(name DEPS dep...): a thin main over the libraries.
function(engine_tool name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  engine_target_settings(${name})
endfunction()

# engine_benchmark(name DEPS dep... SOURCES src...): a Google Benchmark program; never run by CTest.
function(engine_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  engine_target_settings(${name})
endfunction()
