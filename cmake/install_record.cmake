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

cmake_policy(VERSION 3.20)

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
  set(_sl_folders_made_by_install)
  set(_sl_install_folders)
  foreach(folder IN LISTS SL_INSTALL_FOLDERS)
    sl_installed_path(folder "${folder}")
    list(APPEND _sl_install_folders "${folder}")
    # The folder and every missing folder above it will be made by this install.
    while(NOT IS_DIRECTORY "${folder}" AND NOT folder STREQUAL "/")
      list(APPEND _sl_folders_made_by_install "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES _sl_folders_made_by_install)
elseif(SL_RECORD_STEP STREQUAL "end")
  sl_installed_path(root "${CMAKE_INSTALL_PREFIX}")
  set(record "root ${root}\n")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    sl_installed_path(file "${file}")
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder IN_LIST _sl_install_folders)
      message(FATAL_ERROR "${file}: an install rule writes to a folder that cmake/install.cmake does not list in "
                          "sl_install_folders, so the record of the install could miss a folder it made")
    endif()
    string(APPEND record "file ${file}\n")
  endforeach()
  # The folders an earlier install into the same place made are still this install's to
  # remove when they are left empty: an install over an install changes nothing there.
  set(made)
  if(EXISTS "${SL_INSTALL_RECORD}")
    file(STRINGS "${SL_INSTALL_RECORD}" earlier)
    if("root ${root}" IN_LIST earlier)
      foreach(line IN LISTS earlier)
        if(line MATCHES "^folder (.+)$")
          list(APPEND made "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endif()
  endif()
  foreach(folder IN LISTS _sl_folders_made_by_install)
    if(IS_DIRECTORY "${folder}")
      list(APPEND made "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES made)
  foreach(folder IN LISTS made)
    string(APPEND record "folder ${folder}\n")
  endforeach()
  file(WRITE "${SL_INSTALL_RECORD}" "${record}")
endif()
