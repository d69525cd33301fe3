# Runs the include check on a copy of the clean tree beside this file. Without CASE the check must
# pass; with CASE (a name of cases.cmake) the case's line is added first, and the check must fail
# saying what the case says.
#   cmake -DCHECK=<CheckIncludes.cmake> -DWORK=<a scratch folder> [-DCASE=<name>] -P run_case.cmake
cmake_minimum_required(VERSION 3.20)

function(include_check_case name file line expected)
  if(name STREQUAL CASE)
    set(case_file "${file}" PARENT_SCOPE)
    set(case_line "${line}" PARENT_SCOPE)
    set(case_expected "${expected}" PARENT_SCOPE)
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/cases.cmake)

file(REMOVE_RECURSE "${WORK}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/clean/" DESTINATION "${WORK}")
if(CASE)
  if(NOT DEFINED case_file)
    message(FATAL_ERROR "no case named '${CASE}' in cases.cmake")
  endif()
  file(APPEND "${WORK}/${case_file}" "${case_line}\n")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
# CMake wraps a long message: the words of a fault may be spread over lines.
string(REGEX REPLACE "[ \t]*\n[ \t]*" " " flat "${output}")
if(NOT CASE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the check refuses the clean tree:\n${output}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "the check passes after adding to ${case_file}: ${case_line}\n${output}")
elseif(NOT flat MATCHES "${case_expected}")
  message(FATAL_ERROR "the check fails, but without saying '${case_expected}':\n${output}")
else()
  message(STATUS "refused as it should be: ${case_line}")
endif()
