# Checks that includes run one way between the folders of the tree:
#
#   host_interface/  itself and the standard library only
#   binding/         itself and host_interface/
#   foundation/      itself, binding/ and host_interface/
#   platform/        itself and host_interface/ (never the plug-in's own headers)
#   entry/           itself, services/, foundation/, binding/ and host_interface/
#   services/        itself, foundation/, binding/ and host_interface/
#
# Every #include of a file below these folders is resolved as the compiler
# would: a quoted name against the including file's folder first, then against
# the source root and platform/include; an angled name against the source root
# and platform/include. A name found in none of them is a library header, which
# only host_interface/ restricts (to the standard library's own names).
#
# Usage: cmake -DSOURCE_DIR=<root> [-DEXPECTED_VIOLATIONS=<n>] -P check_include_direction.cmake
# Without EXPECTED_VIOLATIONS any violation fails; with it, the check passes
# only when exactly that many are found (used on a tree of known faults).

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(allowed_host_interface host_interface)
set(allowed_binding binding host_interface)
set(allowed_foundation foundation binding host_interface)
set(allowed_platform platform host_interface)
set(allowed_entry entry services foundation binding host_interface)
set(allowed_services services foundation binding host_interface)
set(checked_folders host_interface binding foundation platform entry services)

# The top folder of a path below the source root ("" when outside it).
function(top_folder_of path out)
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${path}")
  if(relative MATCHES "^\\.\\.")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" folder "${relative}")
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

set(violations 0)
foreach(folder IN LISTS checked_folders)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
       "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(source_dir "${source}" DIRECTORY)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS include_lines)
      string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" delimited "${line}")
      set(name "${CMAKE_MATCH_1}")
      if(delimited MATCHES "^\"")
        set(candidates "${source_dir}/${name}" "${SOURCE_DIR}/${name}" "${SOURCE_DIR}/platform/include/${name}")
      else()
        set(candidates "${SOURCE_DIR}/${name}" "${SOURCE_DIR}/platform/include/${name}")
      endif()
      set(resolved "")
      foreach(candidate IN LISTS candidates)
        if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
          get_filename_component(resolved "${candidate}" ABSOLUTE)
          break()
        endif()
      endforeach()

      if(resolved STREQUAL "")
        if(delimited MATCHES "^\"")
          message(STATUS "${shown}: includes ${delimited}, which is in none of its include folders")
          math(EXPR violations "${violations} + 1")
        elseif(folder STREQUAL "host_interface" AND NOT name MATCHES "^[a-z_0-9]+$")
          message(STATUS "${shown}: includes ${delimited}; host_interface/ uses the standard library only")
          math(EXPR violations "${violations} + 1")
        endif()
        continue()
      endif()

      top_folder_of("${resolved}" target)
      if(NOT target IN_LIST allowed_${folder})
        file(RELATIVE_PATH resolved_shown "${SOURCE_DIR}" "${resolved}")
        string(REPLACE ";" "/, " allowed_text "${allowed_${folder}}")
        message(STATUS "${shown}: includes ${resolved_shown}; ${folder}/ may include only ${allowed_text}/")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(DEFINED EXPECTED_VIOLATIONS)
  if(NOT violations EQUAL EXPECTED_VIOLATIONS)
    message(FATAL_ERROR "${violations} include(s) against the direction, expected ${EXPECTED_VIOLATIONS}")
  endif()
  message(STATUS "found the ${violations} expected include(s) against the direction")
elseif(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the direction")
else()
  message(STATUS "includes run one way")
endif()
