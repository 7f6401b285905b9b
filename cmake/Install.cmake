# What `cmake --install` puts under the prefix, and the Debian package of the
# same (`cpack -G DEB` in the build folder):
#   bin/fingerly          stripped (the build's own copy keeps its debug
#                         information)
#   share/fingerly/       the courses, the keyboard layouts, the help source
#                         and the compiled help file
#   share/man/man1/fingerly.1.gz
#   share/doc/fingerly/README.md    the user's part of README.md
#   share/doc/fingerly/copyright    the licence, in Debian's machine-readable form
# The Debian package adds share/doc/fingerly/changelog.gz and, for the
# static program, a lintian override (cmake/DebianPackageFiles.cmake).
# The program finds share/fingerly/ from where it is installed (its
# ../share/fingerly), so any prefix works as it is.
include(GNUInstallDirs)

# `install` and `cpack` take what the build made and build nothing first: the
# end-to-end tests package the build folder they run from, and with a
# generator that builds before packaging (make's preinstall) that would
# relink the program under the tests still running. Build, then install.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

option(FINGERLY_INSTALL_STRIPPED
       "cmake --install strips the program (the build's copy keeps its debug information)" ON)
# Debian's own tools take the packager from DEBFULLNAME and DEBEMAIL.
set(default_maintainer "")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(FINGERLY_PACKAGE_MAINTAINER "${default_maintainer}" CACHE STRING
    "The Debian package's maintainer, as Name <address>: whoever builds the package")
# The sections of README.md that the installed README keeps (with the
# introduction before the first of them): how to use the program, not how to
# build or change it.
set(FINGERLY_USER_README_SECTIONS "Using Fingerly;Help;For teachers;Licence")
# The licence of LICENSE by its name in Debian's copyright format.
set(FINGERLY_LICENSE_NAME "Expat")

# The documents as they are installed, made by the build (an install builds
# nothing first).
set(doc_dir ${CMAKE_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${doc_dir})
# The manual page carries the version of project(); it is installed
# compressed, as manual pages are, without a time stamp in the gzip header.
configure_file(${PROJECT_SOURCE_DIR}/doc/fingerly.1.in ${CMAKE_BINARY_DIR}/fingerly.1 @ONLY)
add_custom_command(OUTPUT ${doc_dir}/fingerly.1.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/fingerly.1 ${doc_dir}/fingerly.1
                   COMMAND gzip -9nf ${doc_dir}/fingerly.1
                   DEPENDS ${CMAKE_BINARY_DIR}/fingerly.1 VERBATIM)
list(JOIN FINGERLY_USER_README_SECTIONS "|" readme_sections)
add_custom_command(OUTPUT ${doc_dir}/README.md
                   COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/README.md
                           -DOUTPUT=${doc_dir}/README.md "-DSECTIONS=${readme_sections}"
                           -P ${PROJECT_SOURCE_DIR}/cmake/UserReadme.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/UserReadme.cmake
                   VERBATIM)
add_custom_target(installed_documents ALL DEPENDS ${doc_dir}/fingerly.1.gz ${doc_dir}/README.md)

# The copyright file: LICENSE in the machine-readable format, its text as the
# licence's paragraph (a blank line there is written " .").
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${license_text}")
if(NOT copyright_line)
  message(FATAL_ERROR "LICENSE names no holder in a line \"Copyright (c) YEARS HOLDER\"")
endif()
set(license_holder "${CMAKE_MATCH_1}")
# The paragraph holds the terms, which follow the holder's line.
string(FIND "${license_text}" "${copyright_line}" at)
string(LENGTH "${copyright_line}" length)
math(EXPR at "${at} + ${length}")
string(SUBSTRING "${license_text}" ${at} -1 license_text)
string(STRIP "${license_text}" license_text)
string(REGEX REPLACE "\n" "\n " license_text "${license_text}")
string(REGEX REPLACE "\n \n" "\n .\n" license_text "${license_text}")
string(REGEX REPLACE "\n \n" "\n .\n" license_text "${license_text}")
file(WRITE ${doc_dir}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Fingerly\n"
     "\n"
     "Files: *\n"
     "Copyright: ${license_holder}\n"
     "License: ${FINGERLY_LICENSE_NAME}\n"
     " ${license_text}\n")

if(FINGERLY_INSTALL_STRIPPED)
  # Read by the install rule of the program below, as `cmake --install --strip` sets it.
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS fingerly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB shipped_courses CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/courses/*.CRS)
set(shipped_layouts)
foreach(layout ${FINGERLY_KEYBOARD_LAYOUTS})
  list(APPEND shipped_layouts ${FINGERLY_PROGRAM_DIR}/${layout}.KEY)
endforeach()
foreach(layout ${FINGERLY_LAYOUT_CHARACTERS})
  list(APPEND shipped_layouts ${FINGERLY_PROGRAM_DIR}/${layout}.CHR)
endforeach()
file(GLOB shipped_word_lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/words/*.WRD)
install(FILES ${shipped_courses} ${shipped_word_lists}
              ${shipped_layouts}
              ${FINGERLY_PROGRAM_DIR}/FINGERLY.TXT
              ${FINGERLY_PROGRAM_DIR}/FINGERLY.HLP
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/fingerly)
install(FILES ${doc_dir}/fingerly.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_dir}/README.md ${doc_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A static position-independent executable looks to lintian like a shared
# library that names no libraries it needs; it needs none.
get_target_property(program_link_options fingerly LINK_OPTIONS)
set(FINGERLY_STATIC_PROGRAM OFF)
if("-static-pie" IN_LIST program_link_options)
  set(FINGERLY_STATIC_PROGRAM ON)
endif()

set(CPACK_PACKAGE_NAME fingerly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen touch-typing tutor for the terminal")
# The extended description, in lines as the package shows them.
set(CPACK_PACKAGE_DESCRIPTION [[
Fingerly teaches touch typing on a text screen of 80 columns by 25 rows.
A student logs on by name, works through a course of lessons and types
drill lines while an on-screen keyboard lights the next key. Every run is
timed and judged (words per minute and accuracy) and kept in the
student's own file. Courses also hold continuous passages and
proof-reading passages, and a journal of every run shows the weakest keys
and the progress over time.

A teacher logs on as the supervisor to adapt the keyboard labels, the
prompts and the help, and prints a report of the whole class without a
terminal. Six courses come with it, in English for the US, Dvorak and
Colemak keyboards and in German and French for those keyboards, with
seven keyboard layouts and the help.]])
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FINGERLY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_CONTACT "${FINGERLY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries a dynamically linked program needs (dpkg-shlibdeps); the
# static program needs none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPackageFiles.cmake)
set(CPACK_FINGERLY_STATIC_PROGRAM ${FINGERLY_STATIC_PROGRAM})
include(CPack)
