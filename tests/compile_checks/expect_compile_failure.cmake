# Run by ctest: SOURCE must compile with -DFINGERLY_SPELLED_RIGHT and must fail
# to compile without it, with an error that names EXPECT (so that a broken
# include path or a missing header cannot pass for the expected failure).
foreach(var COMPILER SOURCE INCLUDE EXPECT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "expect_compile_failure: ${var} not given")
  endif()
endforeach()
set(flags -std=c++20 -fsyntax-only -I${INCLUDE} ${SOURCE})
if(DEFINED GENERATED)  # headers the build generates, such as the version
  list(APPEND flags -I${GENERATED})
endif()

execute_process(COMMAND ${COMPILER} -DFINGERLY_SPELLED_RIGHT ${flags}
                RESULT_VARIABLE right ERROR_VARIABLE right_errors)
if(NOT right EQUAL 0)
  message(FATAL_ERROR "the correctly spelt version does not compile:\n${right_errors}")
endif()

execute_process(COMMAND ${COMPILER} ${flags} RESULT_VARIABLE wrong ERROR_VARIABLE wrong_errors)
if(wrong EQUAL 0)
  message(FATAL_ERROR "the misspelt version compiles")
endif()
string(FIND "${wrong_errors}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the misspelt version fails, but not on ${EXPECT}:\n${wrong_errors}")
endif()
message(STATUS "refused as it should be: ${EXPECT}")
