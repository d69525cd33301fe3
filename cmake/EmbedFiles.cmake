# fonika_embed_files(<output.cpp> <table name> <file>...)
#
# Turns files into constant byte arrays in one generated C++ source, so the program carries its media
# and reads nothing from disk at run time. The source defines, in namespace fonika::embedded,
#     extern const std::span<const unsigned char> <table name>[<number of files>];
# with the files in the order given. Generation runs at build time through CMake itself, so it works
# the same with every generator and host (no shell tools needed).
set(FONIKA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_files_script.cmake)

function(fonika_embed_files output table)
  set(files ${ARGN})
  list(LENGTH files count)
  if(count EQUAL 0)
    message(FATAL_ERROR "fonika_embed_files(${table}): no files")
  endif()
  foreach(f IN LISTS files)
    if(NOT EXISTS "${f}")
      message(FATAL_ERROR "fonika_embed_files(${table}): missing ${f}")
    endif()
  endforeach()
  set(args_file "${output}.args.cmake")
  file(WRITE "${args_file}.new" "set(EMBED_TABLE \"${table}\")\nset(EMBED_FILES \"${files}\")\n")
  configure_file("${args_file}.new" "${args_file}" COPYONLY)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DARGS_FILE=${args_file} -DOUTPUT=${output} -P ${FONIKA_EMBED_SCRIPT}
    DEPENDS ${files} "${args_file}" ${FONIKA_EMBED_SCRIPT}
    COMMENT "Embedding ${count} file(s) as ${table}"
    VERBATIM)
endfunction()
