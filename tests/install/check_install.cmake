# Installs a build into a fresh prefix and runs the installed host program:
# it must load the installed plug-in by default, find the stand-in and the
# sample answers beside it, and fail naming the installed plug-in once that is
# gone (so it never falls back on the build tree's).
#
# Usage: cmake -DBUILD_DIR=<build tree> -DPREFIX=<folder to install into>
#              -DPLUGIN=<plug-in file name> -P check_install.cmake

cmake_minimum_required(VERSION 3.25)

foreach(variable BUILD_DIR PREFIX PLUGIN)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

foreach(file bin/diag-host lib/${PLUGIN} lib/libdiag_platform.so share/diag_extension/sample_answers.txt)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the install lacks ${file}:\n${output}")
  endif()
endforeach()

# Runs the installed program from outside the build tree; fails unless it exits
# with `expected_status` and its standard output (or standard error) holds `expected`.
function(expect_host expected_status expected)
  execute_process(COMMAND "${PREFIX}/bin/diag-host" ${ARGN}
                  WORKING_DIRECTORY "${PREFIX}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(FIND "${output}${errors}" "${expected}" found)
  if(NOT status STREQUAL "${expected_status}" OR found EQUAL -1)
    message(FATAL_ERROR "installed diag-host ${ARGN}: exit ${status}, expected ${expected_status} "
                        "and `${expected}`\n${output}${errors}")
  endif()
endfunction()

expect_host(0 "DID 1 0x" list)
expect_host(0 "RESULT 0x00 05" read 0x0102 --log off)
expect_host(0 " negative" demo)

file(REMOVE "${PREFIX}/lib/${PLUGIN}")
expect_host(1 "cannot load plug-in ${PREFIX}/lib/${PLUGIN}" list)
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "installed into a prefix, diag-host loads the installed plug-in")
