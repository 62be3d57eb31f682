# Compiled-in resources: data files turned into a generated C++ unit at build time.
#
# engine_resources(<out_var> FUNCTION <name> RESOURCES <type> <name> <file> [<type> <name> <file>...])
# generates a unit defining `void <FUNCTION>()`, which registers every listed file's bytes with
# platform::RegisterResource under its type and name. The library that owns the resources calls the
# function before it looks one up; the call also keeps the unit in the program, which a static
# initialiser alone would not. <out_var> receives the generated file, to pass to engine_library.
#
# Run as a script (cmake -P) it writes one such unit; the build calls it that way.

if(CMAKE_SCRIPT_MODE_FILE)
  # Arguments: OUTPUT, FUNCTION and RESOURCES (type|name|file triples joined by "|").
  string(REPLACE "|" ";" items "${RESOURCES}")
  list(LENGTH items count)
  set(arrays "")
  set(calls "")
  set(index 0)
  while(index LESS count)
    math(EXPR name_index "${index} + 1")
    math(EXPR file_index "${index} + 2")
    list(GET items ${index} type)
    list(GET items ${name_index} name)
    list(GET items ${file_index} file)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    # One byte per "0x.." and a line break after every 16 bytes keep the unit readable.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REPEAT "0x..," 16 row)
    string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
    math(EXPR array_index "${index} / 3")
    # An empty file still needs one element; its registered size stays 0.
    if(size EQUAL 0)
      set(bytes "0x00,")
    endif()
    string(APPEND arrays "// ${file}\nconst uint8_t kResource${array_index}[] = {\n    ${bytes}};\n\n")
    string(APPEND calls
      "  platform::RegisterResource(\"${type}\", \"${name}\", std::span<const uint8_t>(kResource${array_index}, ${size}));\n")
    math(EXPR index "${index} + 3")
  endwhile()
  file(WRITE "${OUTPUT}.tmp"
    "// Generated at build time by cmake/EmbedResources.cmake; not kept in the sources.\n"
    "#include <cstdint>\n#include <span>\n\n#include \"platform/ResourceTable.h\"\n\n"
    "namespace {\n\n${arrays}}  // namespace\n\n"
    "void ${FUNCTION}();\n\nvoid ${FUNCTION}() {\n${calls}}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}")
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()


function(engine_resources out_var)
  cmake_parse_arguments(ARG "" "FUNCTION" "RESOURCES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FUNCTION}.generated.cpp)
  set(files "")
  set(joined "")
  list(LENGTH ARG_RESOURCES count)
  set(index 0)
  while(index LESS count)
    math(EXPR name_index "${index} + 1")
    math(EXPR file_index "${index} + 2")
    list(GET ARG_RESOURCES ${index} type)
    list(GET ARG_RESOURCES ${name_index} name)
    list(GET ARG_RESOURCES ${file_index} file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
    if(joined)
      string(APPEND joined "|")
    endif()
    string(APPEND joined "${type}|${name}|${file}")
    math(EXPR index "${index} + 3")
  endwhile()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${ARG_FUNCTION} "-DRESOURCES=${joined}"
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${files} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Embedding resources for ${ARG_FUNCTION}"
    VERBATIM)
  set(${out_var} ${output} PARENT_SCOPE)
endfunction()
