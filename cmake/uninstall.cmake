# The uninstall: `cmake --build BUILD --target uninstall` runs
#   cmake -DSL_INSTALL_RECORD=BUILD/install_record.txt -P cmake/uninstall.cmake
# It removes the files the record of the last install from BUILD names (cmake/install_record.cmake)
# and then the folders that install made, each only if it is left empty, so a file of
# someone else's in one of them keeps it. Nothing else is touched. When every file is gone the
# record goes too; when one could not be removed (no permission) the record stays for another
# try, and the uninstall fails. SL_INSTALL_RECORD in the environment names another record, as
# for the install.

cmake_policy(VERSION 3.20)
# The record's paths may hold ';' and '[', which CMake's lists would split at or join: each line
# is encoded for the list and decoded before it is used (as in cmake/install_record.cmake).
function(sl_record_decode out text)
  string(REPLACE "%5D" "]" text "${text}")
  string(REPLACE "%5B" "[" text "${text}")
  string(REPLACE "%3B" ";" text "${text}")
  string(REPLACE "%25" "%" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SL_INSTALL_RECORD})
  set(SL_INSTALL_RECORD "$ENV{SL_INSTALL_RECORD}")
endif()
if(NOT EXISTS "${SL_INSTALL_RECORD}")
  message(STATUS "Nothing to uninstall: no install from this build folder is recorded (${SL_INSTALL_RECORD})")
  return()
endif()
file(READ "${SL_INSTALL_RECORD}" lines)
string(REPLACE "%" "%25" lines "${lines}")
string(REPLACE ";" "%3B" lines "${lines}")
string(REPLACE "[" "%5B" lines "${lines}")
string(REPLACE "]" "%5D" lines "${lines}")
string(REPLACE "\n" ";" lines "${lines}")
set(files)
set(folders)
foreach(line IN LISTS lines)
  if(line MATCHES "^file (.+)$")
    list(APPEND files "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^folder (.+)$")
    list(APPEND folders "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^root (.+)$")
    sl_record_decode(root "${CMAKE_MATCH_1}")
    message(STATUS "Uninstalling from ${root}")
  endif()
endforeach()

set(failed)
foreach(file IN LISTS files)
  sl_record_decode(file "${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    execute_process(COMMAND rm -f -- "${file}" RESULT_VARIABLE status ERROR_VARIABLE why)
    if(status EQUAL 0)
      message(STATUS "Removed: ${file}")
    else()
      string(STRIP "${why}" why)
      list(APPEND failed "${why}")
    endif()
  endif()
endforeach()

# A folder sorts after every folder above it (encoded too), so in descending order each comes
# before its parent; rmdir removes only an empty folder.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  sl_record_decode(folder "${folder}")
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    execute_process(COMMAND rmdir -- "${folder}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      message(STATUS "Removed folder: ${folder}")
    endif()
  endif()
endforeach()

if(failed)
  list(JOIN failed "\n" failed)
  message(FATAL_ERROR "Not removed (the record stays, for another try):\n${failed}")
endif()
file(REMOVE "${SL_INSTALL_RECORD}")
