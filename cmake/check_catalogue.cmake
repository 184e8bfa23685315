cmake_minimum_required(VERSION 3.25)
# Script form of the catalogue check, for tests:
#   cmake -DCATALOGUE=<file> -DSERVICES=<dir> -DOUTPUT=<dir> -P cmake/check_catalogue.cmake
include(${CMAKE_CURRENT_LIST_DIR}/service_catalogue.cmake)
diag_service_catalogue(CATALOGUE "${CATALOGUE}" SERVICES "${SERVICES}" OUTPUT "${OUTPUT}")
