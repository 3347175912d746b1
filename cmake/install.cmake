# The rate tables beside the build-tree program, the man page, the install rules (GNUInstallDirs)
# and the uninstall target. Everything installed goes through install() rules, so a program
# another part of the build installs (the print helpers) joins the install, the record the
# uninstall works from and the Debian package (debian/, built by dpkg-buildpackage) by itself.

# --- Rate tables ---------------------------------------------------------------------------------
# Installed to share/studyledger/tables, which the program finds from its own folder. The build
# copies them to build/share/studyledger/tables, the folder build/studyledger finds beside
# itself, so the build tree's program finds them from any folder too.
file(GLOB SL_RATE_TABLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tables/*.OVL)
set(sl_build_tables ${PROJECT_BINARY_DIR}/${SL_BUILD_TREE_TABLES})
set(sl_table_copies)
foreach(table ${SL_RATE_TABLES})
  get_filename_component(table_name ${table} NAME)
  add_custom_command(
    OUTPUT ${sl_build_tables}/${table_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sl_build_tables}
    COMMAND ${CMAKE_COMMAND} -E copy ${table} ${sl_build_tables}/${table_name}
    DEPENDS ${table}
    VERBATIM)
  list(APPEND sl_table_copies ${sl_build_tables}/${table_name})
endforeach()

# --- Man page and changelog ------------------------------------------------------------------------
# Compressed with gzip -9n (no name or time stamp in the header), as Debian wants them. The
# page's date is the release date of debian/changelog's newest entry, so a build of the same
# release always makes the same page.
find_program(SL_GZIP gzip REQUIRED)
set(sl_doc ${PROJECT_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/man/studyledger.1.in ${sl_doc}/studyledger.1 @ONLY)
function(sl_gzip source target)
  add_custom_command(
    OUTPUT ${target}
    COMMAND sh -c "\"$0\" -9nc \"$1\" >\"$2\"" ${SL_GZIP} ${source} ${target}
    DEPENDS ${source}
    VERBATIM)
endfunction()
sl_gzip(${sl_doc}/studyledger.1 ${sl_doc}/studyledger.1.gz)
sl_gzip(${PROJECT_SOURCE_DIR}/debian/changelog ${sl_doc}/changelog.gz)
# The README as installed, for the installed program (cmake/user_readme.cmake).
add_custom_command(
  OUTPUT ${sl_doc}/README.md
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DOUT=${sl_doc}/README.md -P
          ${PROJECT_SOURCE_DIR}/cmake/user_readme.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/user_readme.cmake
  VERBATIM)

add_custom_target(package_files ALL DEPENDS ${sl_table_copies} ${sl_doc}/studyledger.1.gz ${sl_doc}/changelog.gz
                                            ${sl_doc}/README.md)
add_dependencies(studyledger package_files)

# --- Install rules ---------------------------------------------------------------------------------
# The package's tools install the changelog (dh_installchangelogs) and the copyright file
# (dh_installdocs) themselves, and the copyright file holds the licence: debian/rules turns
# these two off. The README is installed without the checkout's parts; the package's tools
# compress it.
option(SL_INSTALL_LICENSE_AND_CHANGELOG "Install LICENSE and changelog.gz beside the README" ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
install(TARGETS studyledger RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SL_RATE_TABLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/studyledger/tables)
install(FILES ${sl_doc}/studyledger.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${sl_doc}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A sample worksheet to import (the README and the manual page name it).
install(FILES ${PROJECT_SOURCE_DIR}/examples/sample.json DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
if(SL_INSTALL_LICENSE_AND_CHANGELOG)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${sl_doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# --- The record of the install, and the uninstall ------------------------------------------------
# Every folder an install rule writes to, for the record of which folders an install made
# (cmake/install_record.cmake); an install rule with another destination must add it here, and
# an install fails until it does.
set(sl_install_folders ${CMAKE_INSTALL_BINDIR} ${SL_HELPERS_INSTALL_DIR} ${CMAKE_INSTALL_DATADIR}/studyledger/tables
                       ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR} ${CMAKE_INSTALL_DOCDIR}/examples)
file(WRITE ${PROJECT_BINARY_DIR}/install_folders.cmake "set(SL_INSTALL_FOLDERS \"${sl_install_folders}\")\n")
# The install's last step writes the record: declared when the top folder's CMakeLists.txt has
# been read to its end, so it follows every install rule of every folder.
function(sl_install_record_end)
  install(CODE "set(SL_INSTALL_RECORD \"${SL_INSTALL_RECORD}\")
set(SL_RECORD_STEP end)
include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sl_install_record_end)

# cmake --build BUILD --target uninstall: removes the files of the last install from this build
# folder and the folders it made that are left empty (cmake/uninstall.cmake).
add_custom_target(
  uninstall
  COMMAND ${CMAKE_COMMAND} -DSL_INSTALL_RECORD=${SL_INSTALL_RECORD} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what the last install from ${PROJECT_BINARY_DIR} wrote"
  VERBATIM)
