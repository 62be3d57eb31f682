# Runs compile-dictionary with its source as the output (the same path, another spelling of it,
# a hard link to it): each run must fail and leave the source as it was. A run to another file
# must succeed. Called by CTest with TOOL, SOURCE and WORK set.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/sub")
file(COPY "${SOURCE}" DESTINATION "${WORK}")
get_filename_component(name "${SOURCE}" NAME)
set(copy "${WORK}/${name}")
file(READ "${copy}" before)
file(CREATE_LINK "${copy}" "${WORK}/hard-link.src")

foreach(output "${copy}" "${WORK}/sub/../${name}" "${WORK}/hard-link.src")
  execute_process(COMMAND "${TOOL}" "${copy}" "${output}"
                  RESULT_VARIABLE result ERROR_VARIABLE message)
  if(result EQUAL 0)
    message(FATAL_ERROR "compile-dictionary wrote over its source as \"${output}\"")
  endif()
  if(NOT message MATCHES "is the source file itself")
    message(FATAL_ERROR "compile-dictionary failed without saying why: ${message}")
  endif()
  file(READ "${copy}" after)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "the source changed after writing to \"${output}\"")
  endif()
endforeach()

execute_process(COMMAND "${TOOL}" "${copy}" "${WORK}/sample.sdes" RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK}/sample.sdes")
  message(FATAL_ERROR "compile-dictionary could not write another file")
endif()
