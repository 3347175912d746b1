# The record of an install, which `cmake --build BUILD --target uninstall` works from
# (cmake/uninstall.cmake). Run inside the install (cmake_install.cmake), twice:
#
#   SL_RECORD_STEP begin   before the first file: which of the folders the install writes to
#                          (SL_INSTALL_FOLDERS, relative to the prefix or absolute), and which
#                          folders above them, do not exist yet
#   SL_RECORD_STEP end     after the last file: writes SL_INSTALL_RECORD, one line each:
#                            root PATH      where this install put its files ($DESTDIR$PREFIX)
#                            file PATH      a file it installed, where it really lies
#                            folder PATH    a folder it made
#
# The paths are the ones the install wrote: a staged install (DESTDIR=STAGE) records
# STAGE/usr/bin/studyledger, never the /usr/bin/studyledger that cmake's own
# install_manifest.txt lists, so an uninstall after it can only touch the staged copy.
# SL_INSTALL_RECORD in the environment names another record file (the tests keep the build
# folder's own record as it was that way).
#
# A path may hold any character but a line end, ';' and '[' among them, which CMake's lists
# take as a separator and as the start of a bracket that hides the separators up to its ']':
# every path that goes into a list here is encoded first (sl_record_encode) and decoded where it
# is used, and cmake's list of the installed files is read as the text it is.

cmake_policy(VERSION 3.20)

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

# sl_installed_path(OUT PATH): PATH as the install writes it, $DESTDIR before an absolute path,
# a relative one under the prefix, without "." and ".." steps or a trailing slash.
function(sl_installed_path out path)
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  set(destdir "$ENV{DESTDIR}")
  if(destdir)
    get_filename_component(destdir "${destdir}" ABSOLUTE)
    set(path "${destdir}/${path}")
  endif()
  cmake_path(SET path NORMALIZE "${path}")
  string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SL_INSTALL_RECORD})
  set(SL_INSTALL_RECORD "$ENV{SL_INSTALL_RECORD}")
endif()

if(SL_RECORD_STEP STREQUAL "begin")
  # (Nothing is copied yet.)
  if("$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" MATCHES "\n")
    message(FATAL_ERROR "The install's path has a line end in it, which its record cannot hold: "
                        "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  endif()
  # Encoded, as in every list here.
  set(_sl_folders_made_by_install)
  foreach(folder IN LISTS SL_INSTALL_FOLDERS)
    sl_installed_path(folder "${folder}")
    # The folder and every missing folder above it will be made by this install.
    while(NOT IS_DIRECTORY "${folder}" AND NOT folder STREQUAL "/")
      sl_record_encode(encoded "${folder}")
      list(APPEND _sl_folders_made_by_install "${encoded}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES _sl_folders_made_by_install)
elseif(SL_RECORD_STEP STREQUAL "end")
  sl_installed_path(root "${CMAKE_INSTALL_PREFIX}")
  set(record "root ${root}\n")
  # cmake's list of the files installed, as written: each path (without $DESTDIR) is an
  # install folder as the install rules name it (the prefix, "/", the folder; or the folder
  # when absolute), "/" and a file name, which holds no '/' and no ';', and the paths are
  # joined by ';'. It is read from the front, taking at each path the longest folder it
  # begins with; a path in no such folder fails the install.
  set(folders)
  foreach(folder IN LISTS SL_INSTALL_FOLDERS)
    if(NOT IS_ABSOLUTE "${folder}")
      set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
    endif()
    sl_record_encode(folder "${folder}")
    list(APPEND folders "${folder}")
  endforeach()
  # (Only string operations on it, never a list operation.)
  set(rest "${CMAKE_INSTALL_MANIFEST_FILES}")
  while(NOT rest STREQUAL "")
    set(taken "")
    set(taken_length 0)
    foreach(folder IN LISTS folders)
      sl_record_decode(folder "${folder}")
      string(LENGTH "${folder}/" length)
      string(SUBSTRING "${rest}" 0 ${length} start)
      if(start STREQUAL "${folder}/")
        string(SUBSTRING "${rest}" ${length} -1 after)
        string(FIND "${after}" ";" end)
        string(SUBSTRING "${after}" 0 ${end} name)
        if(NOT name STREQUAL "" AND NOT name MATCHES "/" AND length GREATER taken_length)
          set(taken "${folder}/${name}")
          set(taken_length ${length})
        endif()
      endif()
    endforeach()
    if(taken STREQUAL "")
      string(FIND "${rest}" ";" end)
      string(SUBSTRING "${rest}" 0 ${end} file)
      message(FATAL_ERROR "${file}: an install rule writes to a folder that cmake/install.cmake does not list in "
                          "sl_install_folders, so the record of the install could miss a folder it made")
    endif()
    string(LENGTH "${taken}" length)
    string(SUBSTRING "${rest}" ${length} -1 rest)
    string(REGEX REPLACE "^;" "" rest "${rest}")
    sl_installed_path(file "${taken}")
    string(APPEND record "file ${file}\n")
  endwhile()
  # The folders an earlier install into the same place made are still this install's to
  # remove when they are left empty: an install over an install changes nothing there.
  set(made)
  if(EXISTS "${SL_INSTALL_RECORD}")
    sl_record_lines(earlier "${SL_INSTALL_RECORD}")
    sl_record_encode(root_line "root ${root}")
    if(root_line IN_LIST earlier)
      foreach(line IN LISTS earlier)
        if(line MATCHES "^folder (.+)$")
          list(APPEND made "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endif()
  endif()
  foreach(folder IN LISTS _sl_folders_made_by_install)
    sl_record_decode(path "${folder}")
    if(IS_DIRECTORY "${path}")
      list(APPEND made "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES made)
  foreach(folder IN LISTS made)
    sl_record_decode(folder "${folder}")
    string(APPEND record "folder ${folder}\n")
  endforeach()
  file(WRITE "${SL_INSTALL_RECORD}" "${record}")
endif()
