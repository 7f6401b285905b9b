# Run by cpack once the files are staged (CPACK_PRE_BUILD_SCRIPTS): the Debian
# package's own files, which an install under another prefix has no use for.
#   share/doc/fingerly/changelog.gz          this version, by the maintainer
#   share/lintian/overrides/fingerly         the word lists' encoding; the static program
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(CPACK_DEBIAN_PACKAGE_MAINTAINER STREQUAL "")
  message(FATAL_ERROR
          "The Debian package names its maintainer: configure with "
          "-DFINGERLY_PACKAGE_MAINTAINER=\"Name <address>\" (or set DEBFULLNAME and DEBEMAIL "
          "before the first configure)")
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# The date of the entry: SOURCE_DATE_EPOCH when it is set (a reproducible
# build), otherwise now.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
# The project makes its own package: a native one, its version that of the
# program and its changelog changelog.gz.
set(version "${CPACK_PACKAGE_VERSION}")
set(changelog "${root}/share/doc/fingerly/changelog")
file(WRITE "${changelog}"
     "fingerly (${version}) unstable; urgency=medium\n"
     "\n"
     "  * Fingerly ${CPACK_PACKAGE_VERSION}, packaged from its source tree.\n"
     "\n"
     " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
execute_process(COMMAND gzip -9nf "${changelog}" RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${changelog}")
endif()

# The word lists are code page 437, the encoding the program reads them in,
# as its courses and help are; lintian takes that for a national encoding.
set(overrides
    "# The word lists are code page 437 text, the program's own encoding.\n"
    "fingerly: national-encoding [usr/share/fingerly/*.WRD]\n")
if(CPACK_FINGERLY_STATIC_PROGRAM)
  string(APPEND overrides
         "# A static position-independent executable, no shared library: it needs\n"
         "# no other library, so it names none.\n"
         "fingerly: shared-library-lacks-prerequisites [usr/bin/fingerly]\n")
endif()
file(WRITE "${root}/share/lintian/overrides/fingerly" ${overrides})
