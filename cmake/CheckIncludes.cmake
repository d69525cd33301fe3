# Keeps the program's dependencies running one way. Run as a test:
#   cmake -DSOURCE_DIR=<the src folder> -P CheckIncludes.cmake
# Every folder under src/ has a level; a file may include headers of its own folder and of lower
# levels only, so no two folders can ever depend on each other:
#   0  platform/ (the ports header)   the ports and the value types every part shares
#   1  formats/ ui/                   side by side: the pure formats (INI text, its encodings, GBK,
#                                     RIFF/WAVE, GIF, the command line); the menu tree, the window
#                                     designs and the media, as data
#   2  mixer/                         the program's sound mixer
#   3  program/                       the program-wide state and the hot-spot tables
#   4  chart/ settings/ shell/        side by side: none of them includes another
#   5  app/                           start-up, the window handlers, the menu commands, help/about
#   6  platform/win32/ platform/qt/   the adapters (neither includes the other)
# The core (levels 0 to 5) also never includes a Windows or Qt header.
# Fails, naming every offending line, when a file breaks the rule.
cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(level_platform 0)
set(level_formats 1)
set(level_ui 1)
set(level_mixer 2)
set(level_program 3)
set(level_chart 4)
set(level_settings 4)
set(level_shell 4)
set(level_app 5)
set(level_platform/win32 6)
set(level_platform/qt 6)

# The folder of a path relative to src/: "platform/win32" and "platform/qt" count on their own.
function(folder_of relative out)
  if(relative MATCHES "^platform/(win32|qt)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(relative MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
  folder_of("${source}" from)
  if(NOT DEFINED level_${from})
    list(APPEND faults "${source}: the folder '${from}' has no level in CheckIncludes.cmake")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<(windows|shellapi|mmsystem|Q[A-Za-z]*)[.>]" AND
       level_${from} LESS 6)
      list(APPEND faults "${source}: the core includes a platform header: ${line}")
    endif()
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    folder_of("${header}" to)
    # A name without a folder is a header beside the file (the Qt adapter's own, gbk_table.inc).
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    if(NOT DEFINED level_${to})
      list(APPEND faults "${source}: includes ${header}, whose folder has no level")
    elseif(NOT level_${to} LESS level_${from})
      list(APPEND faults
           "${source} (${from}, level ${level_${from}}) includes ${header} (${to}, level ${level_${to}})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run against the program's layers:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files: every include runs downward")
