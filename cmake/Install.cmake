# What `cmake --install` puts under the prefix, and the Debian package of the
# same (`cpack -G DEB` in the build folder):
#   bin/fingerly
#   share/fingerly/       the courses, the keyboard layouts, the help source
#                         and the compiled help file
#   share/man/man1/fingerly.1
#   share/doc/fingerly/README.md
# The program finds share/fingerly/ from where it is installed (its
# ../share/fingerly), so any prefix works as it is.
include(GNUInstallDirs)

install(TARGETS fingerly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB shipped_courses CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/courses/*.CRS)
set(shipped_layouts)
foreach(layout ${FINGERLY_KEYBOARD_LAYOUTS})
  list(APPEND shipped_layouts ${FINGERLY_PROGRAM_DIR}/${layout}.KEY)
endforeach()
foreach(layout ${FINGERLY_LAYOUT_CHARACTERS})
  list(APPEND shipped_layouts ${FINGERLY_PROGRAM_DIR}/${layout}.CHR)
endforeach()
install(FILES ${shipped_courses}
              ${shipped_layouts}
              ${FINGERLY_PROGRAM_DIR}/FINGERLY.TXT
              ${FINGERLY_PROGRAM_DIR}/FINGERLY.HLP
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/fingerly)
# The manual page carries the version of project().
configure_file(${PROJECT_SOURCE_DIR}/doc/fingerly.1.in ${CMAKE_BINARY_DIR}/fingerly.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/fingerly.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME fingerly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Full-screen touch-typing tutor for the terminal")
set(CPACK_PACKAGE_CONTACT "Fingerly maintainers <fingerly@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
