# The translate command over a long English text, from a file and from standard input: it exits
# 0, and every line of the input comes back as a line of output (translated or passed through).
#   cmake -DTOOL=... -DDICTIONARY=... -DSET=golden-translations.tsv -DWORK=dir -P TranslateCommand.cmake
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SET} lines ENCODING UTF-8)
set(text "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "\t.*" "" english "${line}")
  string(APPEND text "${english}\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE ${WORK}/input.txt "${text}")

foreach(mode file stdin)
  if(mode STREQUAL "file")
    execute_process(COMMAND ${TOOL} --dictionary ${DICTIONARY} ${WORK}/input.txt
                    OUTPUT_FILE ${WORK}/output-${mode}.txt RESULT_VARIABLE result ERROR_VARIABLE errors)
  else()
    execute_process(COMMAND ${TOOL} --dictionary ${DICTIONARY} INPUT_FILE ${WORK}/input.txt
                    OUTPUT_FILE ${WORK}/output-${mode}.txt RESULT_VARIABLE result ERROR_VARIABLE errors)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "translate (${mode}) exited with ${result}: ${errors}")
  endif()
  file(STRINGS ${WORK}/output-${mode}.txt output ENCODING UTF-8)
  list(LENGTH output produced)
  if(NOT produced EQUAL count)
    message(FATAL_ERROR "translate (${mode}): ${produced} lines out for ${count} sentences in")
  endif()
endforeach()

# A missing dictionary is an error, not a silent pass-through.
execute_process(COMMAND ${TOOL} --dictionary ${WORK}/missing.sdes ${WORK}/input.txt
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE result)
if(result EQUAL 0)
  message(FATAL_ERROR "translate with a missing dictionary exited with 0")
endif()
