# Warnings, sanitizers and the per-folder library/test helpers shared by every target.

function(sl_project_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wfloat-conversion)
  if(WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O3 warns of overlapping copies inside std::string that cannot happen
    # (GCC bug 105329), which would stop a Release build with warnings as errors.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(ENABLE_FUZZERS)
    # Libraries carry coverage instrumentation so the fuzzers can see into them.
    # Undefined behaviour stops the run, so the fuzzer keeps the input that caused it.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(ENABLE_SANITIZERS)
    # Every finding stops the program (float-cast-overflow is not part of gcc's "undefined").
    # -O1, after the build type's -O2: the sanitizers' usual level, at which gcc compiles the
    # instrumented tests in two thirds of the time (UBSan's checks are costly to optimize).
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                                             -fno-omit-frame-pointer -fno-sanitize-recover=all -O1)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# sl_test_options(TARGET): the tests' own code (their *_test.cpp files and the test support) is
# compiled without optimization, after the build's own level: at -O0 a test file compiles in a
# third of the time it takes at -O2 (4 s against 12 s under the sanitizers), and the test files
# are most of what a build compiles. What the tests test, the folders' libraries and the
# programs, keeps the build's optimization. _FORTIFY_SOURCE, which the Debian package's flags
# set and which needs an optimizing compiler, is left out of the tests' own code.
function(sl_test_options target)
  target_compile_options(${target} PRIVATE -O0 -U_FORTIFY_SOURCE)
endfunction()

# sl_folder_library(NAME DEPS...): the folder's *.cpp (without tests and fuzzers) become the
# static library sl_NAME; its *_test.cpp become NAME_tests (but for *_cups_test.cpp, which the
# folder builds itself), its *_fuzzer.cpp fuzz targets.
function(sl_folder_library name)
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources ${all_sources})
  list(FILTER sources EXCLUDE REGEX "(_test|_fuzzer)\\.cpp$")
  add_library(sl_${name} STATIC ${sources})
  sl_project_options(sl_${name})
  target_include_directories(sl_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARGN)
    target_link_libraries(sl_${name} PUBLIC ${ARGN})
  endif()
  if(BUILD_TESTING)
    set(tests ${all_sources})
    list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
    # *_cups_test.cpp print through a private CUPS scheduler: the folder builds them apart.
    list(FILTER tests EXCLUDE REGEX "_cups_test\\.cpp$")
    if(tests)
      add_executable(${name}_tests ${tests})
      sl_project_options(${name}_tests)
      sl_test_options(${name}_tests)
      target_link_libraries(${name}_tests PRIVATE sl_${name} sl_testing GTest::gtest_main)
      # Each test's name is its own (parameterised cases are named by their generators), not
      # gtest's print of the parameter, which for a plain struct is a dump of its bytes.
      gtest_discover_tests(${name}_tests WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} NO_PRETTY_VALUES
                           PROPERTIES ENVIRONMENT "SL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
  endif()
  if(ENABLE_FUZZERS)
    set(fuzzers ${all_sources})
    list(FILTER fuzzers INCLUDE REGEX "_fuzzer\\.cpp$")
    foreach(fuzzer ${fuzzers})
      get_filename_component(fuzzer_name ${fuzzer} NAME_WE)
      add_executable(${fuzzer_name} ${fuzzer})
      target_compile_options(${fuzzer_name} PRIVATE -fsanitize=fuzzer,address,undefined,float-cast-overflow
                                                    -fno-sanitize-recover=all)
      target_link_options(${fuzzer_name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_libraries(${fuzzer_name} PRIVATE sl_${name})
    endforeach()
  endif()
endfunction()

# sl_front_end(NAME...): the libraries sl_NAME are front ends over one core (the screens and the
# commands): the layering test fails when one of them links or includes another.
function(sl_front_end)
  foreach(name ${ARGN})
    set_target_properties(sl_${name} PROPERTIES SL_FRONT_END ON)
  endforeach()
endfunction()

# sl_uses_only(NAME FOLDER FILES...): of the folder FOLDER (below src/) the library sl_NAME may
# include only FILES, although it links that folder's library; the layering test holds it to
# that (ui uses platform's failure and character kinds, never its files or processes).
function(sl_uses_only name folder)
  set_property(TARGET sl_${name} APPEND PROPERTY SL_LIMITED_FOLDERS ${folder})
  foreach(file ${ARGN})
    set_property(TARGET sl_${name} APPEND PROPERTY SL_ALLOWED_FILES ${folder}/${file})
  endforeach()
endfunction()
