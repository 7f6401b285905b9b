# One ctest test per GoogleTest suite of a unit test program, named
# PREFIX.Suite and run with --gtest_filter=Suite.*. A unit test takes
# milliseconds and starting its program takes as long again, so a test per
# case spends most of a ctest run starting programs; a test per suite keeps
# ctest -R and the report by suite at a fifth of the starts. The shuffled
# runs of each program (tools/test-shuffled) still catch a case that leans
# on what another case of its suite left behind.
#
# The suites are listed after each link (the program lists its own tests),
# into a file that ctest includes; before the first build a test that fails
# says so.

set(_fingerly_suite_script ${CMAKE_CURRENT_LIST_DIR}/suite_tests_write.cmake)

function(fingerly_discover_suites target prefix timeout)
  # LONG_SUITES: suites whose tests take seconds; ctest starts them first, with
  # the end-to-end tests, so that none is left to run alone at the end.
  cmake_parse_arguments(D "" "" "LONG_SUITES" ${ARGN})
  string(REPLACE ";" "|" long_suites "${D_LONG_SUITES}")
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DPREFIX=${prefix}
            -DTIMEOUT=${timeout} "-DLONG_SUITES=${long_suites}" -DOUTPUT=${listed}
            -P ${_fingerly_suite_script}
    BYPRODUCTS ${listed}
    VERBATIM)
  file(WRITE ${include_file}
       "if(EXISTS \"${listed}\")\n"
       "  include(\"${listed}\")\n"
       "else()\n"
       "  add_test(${prefix}.NOT_BUILT ${prefix}.NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
