cmake_minimum_required(VERSION 3.25)
# A unit the build must refuse with one readable message:
#   cmake -DCOMPILER=<c++> -DSOURCE=<unit> -DFLAGS=<;-list> -DEXPECT=<regex> -P compile_fails.cmake
# Passes when compiling fails, the diagnostics match EXPECT, and there is
# exactly one error.
separate_arguments(flag_list UNIX_COMMAND "${FLAGS}")
execute_process(COMMAND ${COMPILER} ${flag_list} -fsyntax-only ${SOURCE}
                RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
if(result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled, but the build must refuse it")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected a diagnostic matching `${EXPECT}`, got:\n${output}")
endif()
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected exactly one error, got ${count}:\n${output}")
endif()
