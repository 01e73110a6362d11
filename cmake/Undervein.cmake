# Shared helpers for the folders of src/, tests/ and fuzz/.

# Files that cannot share a unity batch (their file-local names meet another file's), compiled alone.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-alone.txt UV_UNITY_ALONE REGEX "^[^#]")

# uv_unity(target files...): the target builds in unity batches, but the listed lone files.
function(uv_unity target)
  if(NOT UV_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(src ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST UV_UNITY_ALONE)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

function(uv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
  if(UV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    if(NOT UV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # Without the sanitizers' checks gcc 12 reports null dereferences and memset and memcpy bounds inside
      # the standard library and nlohmann-json that cannot happen; they stay warnings there.
      target_compile_options(${target} PRIVATE -Wno-error=null-dereference -Wno-error=stringop-overflow -Wno-error=array-bounds)
    endif()
  endif()
endfunction()

# The heavy headers almost every file includes, compiled once per target.
function(uv_precompile target)
  if(UV_PCH)
    target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <functional> <memory> <string> <vector> ${ARGN})
  endif()
endfunction()

function(uv_sanitize target)
  if(UV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(UV_FUZZ)
    # clang 14 cannot combine coverage and UBSan on coroutines; fuzz builds use ASan alone.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address)
    target_link_options(${target} PRIVATE -fsanitize=address)
  endif()
endfunction()

# Components, data assets and backends register themselves from static initialisers that nothing
# else refers to, which a plain static link would drop. Libraries therefore link each other plainly,
# and every program links each game library it uses (with all they depend on or register) whole,
# exactly once.
function(uv_collect_deps out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue dep)
    if(NOT dep IN_LIST result)
      list(APPEND result ${dep})
      get_property(more GLOBAL PROPERTY UV_DEPS_${dep})
      get_property(registered GLOBAL PROPERTY UV_REGISTERS_${dep})
      list(APPEND queue ${more} ${registered})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(uv_link_whole target)
  uv_collect_deps(all ${ARGN})
  foreach(dep ${all})
    target_link_options(${target} PRIVATE "LINKER:--whole-archive,$<TARGET_FILE:undervein_${dep}>,--no-whole-archive")
    target_link_libraries(${target} PRIVATE undervein_${dep})
  endforeach()
endfunction()

# uv_library(name DEPS a b ... REGISTERS c d ... LIBS x y ... EXCLUDE file.cpp ...) : the .cpp files
# of the current folder and its module folders (but the EXCLUDE ones) as static library
# undervein_<name>.
#   DEPS       the libraries whose headers the folder includes, each named directly even when another
#              dependency brings it along (scripts/check-deps holds every folder to this).
#   REGISTERS  libraries the folder includes nothing of but whose components, data assets or backends
#              its content names (the test room's props, the bot's enemies): linked whole into every
#              program that uses this library, like the DEPS, but not a dependency of its code.
#   LIBS       outside libraries (SDL2, Box2D, ...).
function(uv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;REGISTERS;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_library(undervein_${name} STATIC ${srcs})
  uv_unity(undervein_${name} ${srcs})
  target_include_directories(undervein_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep ${ARG_DEPS})
    target_link_libraries(undervein_${name} PUBLIC undervein_${dep})
  endforeach()
  list(REMOVE_ITEM ARG_REGISTERS ${name} ${ARG_DEPS})
  foreach(dep ${ARG_REGISTERS})
    # Private: nothing of its interface is used here; the link still reaches the programs.
    target_link_libraries(undervein_${name} PRIVATE undervein_${dep})
  endforeach()
  set_property(GLOBAL PROPERTY UV_DEPS_${name} ${ARG_DEPS})
  set_property(GLOBAL PROPERTY UV_REGISTERS_${name} ${ARG_REGISTERS})
  if(ARG_LIBS)
    target_link_libraries(undervein_${name} PUBLIC ${ARG_LIBS})
  endif()
  uv_warnings(undervein_${name})
  uv_precompile(undervein_${name})
  uv_sanitize(undervein_${name})
endfunction()

# uv_tests(name DEPS a b ...) : the .cpp files of the current folder as test program <name>_tests.
function(uv_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A test folder begun but not yet written: nothing to build or run.
    message(STATUS "${name}_tests: no test files yet")
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  uv_unity(${name}_tests ${srcs})
  uv_link_whole(${name}_tests ${ARG_DEPS})
  target_link_libraries(${name}_tests PRIVATE GTest::gtest_main GTest::gmock ${ARG_LIBS})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${name}_tests PRIVATE UV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    UV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  uv_warnings(${name}_tests)
  if(UV_TEST_FLAGS)
    # The tests' own files are thin calls into the libraries; building them unoptimised halves
    # their compile time under the sanitizers while the libraries they exercise stay optimised.
    separate_arguments(test_flags UNIX_COMMAND "${UV_TEST_FLAGS}")
    target_compile_options(${name}_tests PRIVATE ${test_flags})
  endif()
  uv_precompile(${name}_tests <gtest/gtest.h>)
  uv_sanitize(${name}_tests)
  gtest_discover_tests(${name}_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "UNDERVEIN_DATA_DIR=${CMAKE_BINARY_DIR}/testdata/${name}")
endfunction()

# uv_fuzzer(name DEPS a b ...) : fuzz/<name>/<name>.cpp defines LLVMFuzzerTestOneInput.
# Under UV_FUZZ (clang) it becomes a libFuzzer program; otherwise a program that replays the
# seed corpus in fuzz/<name>/corpus, registered as a test.
function(uv_fuzzer name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  if(UV_FUZZ)
    add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address)
  else()
    add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    uv_sanitize(fuzz_${name})
    if(UV_BUILD_TESTS)
      add_test(NAME fuzz_replay_${name} COMMAND fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
    endif()
  endif()
  uv_link_whole(fuzz_${name} ${ARG_DEPS})
  if(ARG_LIBS)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  endif()
  target_compile_definitions(fuzz_${name} PRIVATE UV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  uv_warnings(fuzz_${name})
endfunction()
