# Runs PROGRAM and requires the sanitizer's exit code EXIT_CODE and its report
# header REPORT in the output: a nonzero exit alone could have another cause.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}${err}" "${REPORT}" at)
if(NOT result STREQUAL "${EXIT_CODE}" OR at EQUAL -1)
  message(FATAL_ERROR "expected exit code ${EXIT_CODE} and '${REPORT}', got '${result}':\n${out}${err}")
endif()
