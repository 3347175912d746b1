# The rate tables beside the build-tree program, the man page, the install rules (GNUInstallDirs)
# and the Debian package (CPack). Everything installed goes through install() rules, so a
# program another part of the build installs (the print helper) joins the package by its own.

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

# --- Man page and package documents --------------------------------------------------------------
# Debian wants them compressed with gzip -9n (no name or time stamp in the header).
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
sl_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${sl_doc}/changelog.gz)

# The copyright file in Debian's machine-readable form, around the text of LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE sl_license)
string(STRIP "${sl_license}" sl_license)
string(REGEX REPLACE "\n\n" "\n.\n" sl_license "${sl_license}")
string(REGEX REPLACE "\n" "\n " sl_license "${sl_license}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${sl_doc}/copyright @ONLY)

add_custom_target(package_files ALL DEPENDS ${sl_table_copies} ${sl_doc}/studyledger.1.gz ${sl_doc}/changelog.gz)
add_dependencies(studyledger package_files)

# --- Install rules ---------------------------------------------------------------------------------
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
install(TARGETS studyledger RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SL_RATE_TABLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/studyledger/tables)
install(FILES ${sl_doc}/studyledger.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${sl_doc}/changelog.gz ${sl_doc}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- Debian package --------------------------------------------------------------------------------
# scripts/package.sh builds it: studyledger_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME studyledger)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Studyledger developers")
set(CPACK_PACKAGE_CONTACT "Studyledger developers <developers@studyledger.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home-office deduction worksheet for the tax year 1988")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Studyledger walks a home owner or tenant who runs a business from home\n"
       "through the home-office deduction worksheet of the tax year 1988: the office\n"
       "and home areas, the home and business expenses, the depreciation of the home\n"
       "from rate tables and a short interview, and the limitation by gross profit.\n"
       "It prints the completed two-page worksheet, with instructions on where each\n"
       "amount goes on the tax forms, to a file, to a PDF document and to the CUPS\n"
       "default printer.\n"
       "\n"
       "It runs full-screen in a terminal as an 80x25 text screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the installed programs link are worked out by dpkg-shlibdeps; the print
# helper's PDF font is a package of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_THREADS 0)
include(CPack)
