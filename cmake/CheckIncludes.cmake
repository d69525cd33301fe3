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
# The adapters are the folders of the highest level; all other folders are the core, which
# includes nothing but headers of the C++ standard library, by their standard names (<cstdint>,
# never <stdint.h>, <unistd.h>, <Windows.h> or <QtCore/QString>), and the program's own headers.
# A header of the program is included in quotes, named from src/ ("chart/card.h") or from the
# including file's folder ("gbk_table.inc"), and must be there: a quoted name that is no file of
# the program would be looked up on the compiler's include path like any system header.
# Every file with a C or C++ extension is read, whatever its extension.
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

# The headers of the C++ standard library (C++20, the standard the program is written in): the
# library's own and those of the C library in their C++ form.
set(standard_headers
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
  condition_variable coroutine deque exception execution filesystem format forward_list fstream
  functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list
  locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges
  ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
  stdexcept stop_token streambuf string string_view strstream syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)

# The level of the adapters: the highest in the table.
set(adapter_level -1)
get_cmake_property(variables VARIABLES)
foreach(variable IN LISTS variables)
  if(variable MATCHES "^level_")
    set(value "${${variable}}")
    if(value GREATER adapter_level)
      set(adapter_level "${value}")
    endif()
  endif()
endforeach()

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
set(patterns "")
foreach(extension h hh hpp hxx inc ipp tpp c cc cpp cxx)
  list(APPEND patterns "${SOURCE_DIR}/*.${extension}")
endforeach()
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" ${patterns})
list(SORT sources)
set(faults "")
foreach(source IN LISTS sources)
  folder_of("${source}" from)
  if(NOT DEFINED level_${from})
    list(APPEND faults "${source}: the folder '${from}' has no level in CheckIncludes.cmake")
    continue()
  endif()
  if(level_${from} LESS adapter_level)
    set(core TRUE)
  else()
    set(core FALSE)
  endif()
  get_filename_component(beside "${source}" DIRECTORY)
  # Every line that starts a directive which takes in another file (%: is the digraph of #).
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*(#|%:)[ \t]*(include|import)")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*(#|%:)[ \t]*(include_next|include|import)([^A-Za-z0-9_].*|)$")
      continue()  # another directive, such as #includes_something
    endif()
    set(directive "${CMAKE_MATCH_2}")
    set(operand "${CMAKE_MATCH_3}")
    if(core AND NOT directive STREQUAL "include")
      # #include_next and #import find their file in ways that are particular to some compilers.
      list(APPEND faults "${source}: the core takes in a file with #${directive}: ${line}")
      continue()
    endif()
    if(operand MATCHES "^[ \t]*<([^>]*)>")
      set(header "${CMAKE_MATCH_1}")
      if(core AND header IN_LIST standard_headers)
        continue()
      endif()
      if(core)
        list(APPEND faults "${source}: the core includes <${header}>, which is no header of the C++ standard library")
      elseif(EXISTS "${SOURCE_DIR}/${header}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${header}")
        list(APPEND faults "${source}: includes <${header}>, a header of the program: name it in quotes")
      endif()
      continue()
    endif()
    if(NOT operand MATCHES "^[ \t]*\"([^\"]+)\"" OR NOT directive STREQUAL "include")
      if(core)
        list(APPEND faults "${source}: an include the check cannot read: ${line}")
      endif()
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "(^|/)\\.\\.?(/|$)")
      list(APPEND faults "${source}: includes \"${header}\" through . or .., which hides the folder it reaches")
      continue()
    endif()
    # Where the compiler finds it: beside the including file first, then from src/.
    if(NOT beside STREQUAL "" AND EXISTS "${SOURCE_DIR}/${beside}/${header}" AND
       NOT IS_DIRECTORY "${SOURCE_DIR}/${beside}/${header}")
      set(found "${beside}/${header}")
    elseif(EXISTS "${SOURCE_DIR}/${header}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${header}")
      set(found "${header}")
    else()
      list(APPEND faults "${source}: includes \"${header}\", which names no file of the program")
      continue()
    endif()
    folder_of("${found}" to)
    if(to STREQUAL from)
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
message(STATUS "${count} files: every include runs downward, and the core includes only the standard library")
