# Reads the catalogue of identifiers and the service folders, checks that they
# agree, and writes what follows from them: the list of served rows for the
# entry points and the tests, and one factory unit per service folder.
#
# diag_service_catalogue(CATALOGUE <file> SERVICES <dir> OUTPUT <dir> SOURCES <var>)
#
# Fails configuring, naming the row or folder, when
#   - a catalogue row's namespace is not d_<id> (data) or r_<id> (routines),
#     in four lower-case hex digits,
#   - a folder under SERVICES names no catalogue row,
#   - a service folder lacks its declaration <namespace>.hpp or holds anything
#     else (a service folder holds only its declaration).
# Usable in script mode too (cmake -P cmake/check_catalogue.cmake).

function(diag_service_catalogue)
  cmake_parse_arguments(ARG "" "CATALOGUE;SERVICES;OUTPUT;SOURCES" "" ${ARGN})

  # The rows end in line continuations, which file(STRINGS) would join: match
  # the rows in the whole text instead.
  file(READ "${ARG_CATALOGUE}" text)
  string(REGEX MATCHALL "[ \t\n]X\\([^)\n]*\\)" lines "${text}")
  set(rows "")
  set(row_count 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t\n]*X\\([ \t]*([a-z_]+)[ \t]*,[ \t]*0x([0-9A-Fa-f]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)[ \t]*\\)")
      message(FATAL_ERROR "catalogue ${ARG_CATALOGUE}: cannot read the row `${line}`: "
                          "expected X(kind, 0xID, namespace, Service)")
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(id "${CMAKE_MATCH_2}")
    set(ns "${CMAKE_MATCH_3}")
    set(service "${CMAKE_MATCH_4}")
    string(TOLOWER "${id}" id_lower)
    if(kind STREQUAL "data")
      set(prefix "d_")
    elseif(kind STREQUAL "routine_start" OR kind STREQUAL "routine_full")
      set(prefix "r_")
    else()
      message(FATAL_ERROR "catalogue row 0x${id} (${ns}): unknown kind `${kind}` "
                          "(data, routine_start or routine_full)")
    endif()
    string(LENGTH "${id_lower}" id_length)
    if(NOT id_length EQUAL 4 OR NOT ns STREQUAL "${prefix}${id_lower}")
      message(FATAL_ERROR "catalogue row 0x${id} (${ns}): a ${kind} row's namespace is "
                          "${prefix} and the identifier in four lower-case hex digits")
    endif()
    if(DEFINED row_kind_${ns})
      message(FATAL_ERROR "catalogue row 0x${id} (${ns}): the namespace has two rows")
    endif()
    set(row_kind_${ns} "${kind}")
    set(row_id_${ns} "0x${id}")
    set(row_service_${ns} "${service}")
    list(APPEND rows "${ns}")
    math(EXPR row_count "${row_count} + 1")
  endforeach()

  file(GLOB entries RELATIVE "${ARG_SERVICES}" "${ARG_SERVICES}/*")
  set(folders "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${ARG_SERVICES}/${entry}")
      if(NOT DEFINED row_kind_${entry})
        message(FATAL_ERROR "services/${entry}: no catalogue row names this folder "
                            "(add its row to ${ARG_CATALOGUE}, or remove the folder)")
      endif()
      file(GLOB held RELATIVE "${ARG_SERVICES}/${entry}" "${ARG_SERVICES}/${entry}/*")
      if(NOT held STREQUAL "${entry}.hpp")
        message(FATAL_ERROR "catalogue row ${row_id_${entry}} (${entry}): its folder services/${entry} "
                            "must hold exactly its declaration ${entry}.hpp, and holds `${held}`")
      endif()
      list(APPEND folders "${entry}")
    endif()
  endforeach()

  # The served rows, in catalogue order, and one factory unit each.
  set(served "")
  set(sources "")
  foreach(ns IN LISTS rows)
    if(ns IN_LIST folders)
      set(kind "${row_kind_${ns}}")
      set(id "${row_id_${ns}}")
      set(service "${row_service_${ns}}")
      string(APPEND served " \\\n  X(${kind}, ${id}, ${ns}, ${service})")
      set(unit "${ARG_OUTPUT}/services/${ns}.cpp")
      file(CONFIGURE OUTPUT "${unit}" CONTENT
"// Generated from the catalogue row of ${id} and services/${ns}/: do not edit.
#include \"services/${ns}/${ns}.hpp\"

DIAG_SERVICE_FACTORY(${kind}, ${id}, ${ns}, ${service})
" @ONLY)
      list(APPEND sources "${unit}")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${ARG_OUTPUT}/entry/served_catalogue.hpp" CONTENT
"#pragma once

// Generated from entry/catalogue.hpp and the folders under services/: the rows
// whose service is declared, in catalogue order. Do not edit.
#define DIAG_SERVED_CATALOGUE(X)${served}
" @ONLY)

  if(ARG_SOURCES)
    set(${ARG_SOURCES} "${sources}" PARENT_SCOPE)
  endif()
endfunction()
