# Writes OUTPUT: the ctest tests of the unit test program PROGRAM, a test per
# suite (PREFIX.Suite) and, in a parameterised suite, a test per test
# (PREFIX.Cases/Suite.Test): the cases of one such test together can take
# seconds. Run by cmake -P after each link of the program. The program's
# listing is read as JSON, where no printed parameter can break a line.
cmake_minimum_required(VERSION 3.20)  # IN_LIST

set(listing_file ${OUTPUT}.json)
execute_process(
  COMMAND ${PROGRAM} --gtest_list_tests --gtest_output=json:${listing_file}
  OUTPUT_VARIABLE printed
  ERROR_VARIABLE printed
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT EXISTS ${listing_file})
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${printed}")
endif()
file(READ ${listing_file} listing)
file(REMOVE ${listing_file})

set(filters "")
string(JSON suite_count LENGTH "${listing}" testsuites)
math(EXPR last_suite "${suite_count} - 1")
foreach(i RANGE ${last_suite})
  string(JSON suite GET "${listing}" testsuites ${i} name)
  if(suite MATCHES "^DISABLED_")
    continue()
  endif()
  string(JSON case_count LENGTH "${listing}" testsuites ${i} testsuite)
  math(EXPR last_case "${case_count} - 1")
  set(parameterised FALSE)
  foreach(j RANGE ${last_case})
    string(JSON case GET "${listing}" testsuites ${i} testsuite ${j} name)
    if(case MATCHES "^([^/]+)/")
      set(parameterised TRUE)
      list(APPEND filters "${suite}.${CMAKE_MATCH_1}/*")
    endif()
  endforeach()
  if(NOT parameterised)
    list(APPEND filters "${suite}.*")
  endif()
endforeach()
list(REMOVE_DUPLICATES filters)

# The suites whose tests take seconds cost as much as an end-to-end test.
string(REPLACE "|" ";" long_suites "${LONG_SUITES}")
set(text "")
foreach(filter IN LISTS filters)
  string(REGEX REPLACE "(/\\*|\\.\\*)$" "" name "${filter}")
  string(REGEX REPLACE "\\..*$" "" suite "${filter}")
  set(cost 0)
  if(suite IN_LIST long_suites)
    set(cost 10)
  endif()
  string(APPEND text
         "add_test([=[${PREFIX}.${name}]=] \"${PROGRAM}\" [=[--gtest_filter=${filter}]=])\n"
         "set_tests_properties([=[${PREFIX}.${name}]=] PROPERTIES TIMEOUT ${TIMEOUT} COST ${cost})\n")
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no tests")
endif()
file(WRITE ${OUTPUT} "${text}")
