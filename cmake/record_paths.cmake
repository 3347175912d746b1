# The paths of the install record in CMake lists. A path may hold ';' and '[', which CMake's
# lists would split at or join: each is encoded for the list and decoded where it is used. Both
# the install's record (cmake/install_record.cmake) and the uninstall (cmake/uninstall.cmake)
# include this file.

# sl_record_encode(OUT TEXT) and sl_record_decode(OUT TEXT): TEXT with '%', ';', '[' and ']' as
# %25, %3B, %5B and %5D, which a CMake list keeps as they are, and back.
function(sl_record_encode out text)
  string(REPLACE "%" "%25" text "${text}")
  string(REPLACE ";" "%3B" text "${text}")
  string(REPLACE "[" "%5B" text "${text}")
  string(REPLACE "]" "%5D" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(sl_record_decode out text)
  string(REPLACE "%5D" "]" text "${text}")
  string(REPLACE "%5B" "[" text "${text}")
  string(REPLACE "%3B" ";" text "${text}")
  string(REPLACE "%25" "%" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
# sl_record_lines(OUT FILE): the lines of FILE, each encoded, as a list.
function(sl_record_lines out file)
  file(READ "${file}" text)
  sl_record_encode(text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
