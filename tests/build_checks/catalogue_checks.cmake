cmake_minimum_required(VERSION 3.25)
# Configuring refuses a catalogue and service folders that disagree, naming
# the row or folder. Each case lays out a small tree and runs the check on it.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch dir> -P catalogue_checks.cmake

set(good_rows "#define DIAG_CATALOGUE(X) \\
  X(data, 0x0102, d_0102, DataIdentifier_BasicSettingsStatus) \\
  X(routine_full, 0x0300, r_0300, RoutineService_HvlmResetChargingStatistics)
")

# run_case(name EXPECT <regex or "ok"> ROWS <catalogue text> FILES <relative path>...)
function(run_case name)
  cmake_parse_arguments(ARG "" "EXPECT;ROWS" "FILES" ${ARGN})
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/services")
  file(WRITE "${root}/catalogue.hpp" "${ARG_ROWS}")
  foreach(path IN LISTS ARG_FILES)
    if(path MATCHES "/$")
      file(MAKE_DIRECTORY "${root}/services/${path}")
    else()
      file(WRITE "${root}/services/${path}" "// declaration\n")
    endif()
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DCATALOGUE=${root}/catalogue.hpp -DSERVICES=${root}/services
            -DOUTPUT=${root}/generated -P ${SOURCE_DIR}/cmake/check_catalogue.cmake
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(ARG_EXPECT STREQUAL "ok")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "case ${name}: the check failed on a good tree: ${output}")
    endif()
    file(READ "${root}/generated/entry/served_catalogue.hpp" served)
    if(NOT served MATCHES "X\\(data, 0x0102, d_0102, DataIdentifier_BasicSettingsStatus\\)" OR
       served MATCHES "r_0300")
      message(FATAL_ERROR "case ${name}: served rows are not the rows with folders: ${served}")
    endif()
    if(NOT EXISTS "${root}/generated/services/d_0102.cpp" OR EXISTS "${root}/generated/services/r_0300.cpp")
      message(FATAL_ERROR "case ${name}: factory units are not one per folder")
    endif()
  else()
    if(result EQUAL 0)
      message(FATAL_ERROR "case ${name}: the check accepted a tree it must refuse")
    endif()
    if(NOT output MATCHES "${ARG_EXPECT}")
      message(FATAL_ERROR "case ${name}: expected a message matching `${ARG_EXPECT}`, got: ${output}")
    endif()
  endif()
  message(STATUS "case ${name}: as expected")
endfunction()

run_case(good EXPECT "ok" ROWS "${good_rows}" FILES d_0102/d_0102.hpp)
run_case(folder_without_row EXPECT "services/d_0103: no catalogue row names this folder"
         ROWS "${good_rows}" FILES d_0102/d_0102.hpp d_0103/d_0103.hpp)
run_case(folder_without_declaration
         EXPECT "catalogue row 0x0300 \\(r_0300\\): its folder services/r_0300 must hold exactly its declaration r_0300.hpp"
         ROWS "${good_rows}" FILES r_0300/)
run_case(folder_with_more_than_its_declaration
         EXPECT "catalogue row 0x0102 \\(d_0102\\): its folder services/d_0102 must hold exactly its declaration d_0102.hpp, and holds `d_0102.cpp[;]d_0102.hpp`"
         ROWS "${good_rows}" FILES d_0102/d_0102.hpp d_0102/d_0102.cpp)
run_case(routine_row_in_a_data_namespace
         EXPECT "catalogue row 0x0102 \\(d_0102\\): a routine_start row's namespace is r_"
         ROWS "#define DIAG_CATALOGUE(X) \\\n  X(routine_start, 0x0102, d_0102, RoutineService_X)\n"
         FILES d_0102/d_0102.hpp)
run_case(namespace_of_another_identifier
         EXPECT "catalogue row 0x0103 \\(d_0102\\)"
         ROWS "#define DIAG_CATALOGUE(X) \\\n  X(data, 0x0103, d_0102, DataIdentifier_X)\n" FILES)
run_case(unknown_kind EXPECT "catalogue row 0x0102 \\(d_0102\\): unknown kind `routine`"
         ROWS "#define DIAG_CATALOGUE(X) \\\n  X(routine, 0x0102, d_0102, DataIdentifier_X)\n" FILES)
run_case(two_rows_for_one_namespace EXPECT "catalogue row 0x0102 \\(d_0102\\): the namespace has two rows"
         ROWS "#define DIAG_CATALOGUE(X) \\\n  X(data, 0x0102, d_0102, A) \\\n  X(data, 0x0102, d_0102, B)\n" FILES)
