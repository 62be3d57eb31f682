# translate-lines keeps one line out for every line in, also where a line ends without a sentence
# mark (which the sentence finder would join to the next), and writes one record per sentence
# with a known outcome.
#   cmake -DTOOL=... -DDICTIONARY=core.sdes -DWORK=dir -P TranslateLinesCommand.cmake
cmake_policy(SET CMP0007 NEW)  # empty lines are list elements too
file(MAKE_DIRECTORY ${WORK})
set(input ${WORK}/input.txt)
file(WRITE ${input} "The children ate the red apples.\n"
                    "\n"
                    "Press Enter\n"
                    "the file was saved\n"
                    "Cats sleep. Dogs bark.\n"
                    "42 %\n"
                    "--- *** ---\n")
execute_process(COMMAND ${TOOL} --dictionary ${DICTIONARY} --records ${WORK}/records.tsv ${input}
                OUTPUT_FILE ${WORK}/output.txt ERROR_FILE ${WORK}/errors.txt RESULT_VARIABLE result)
file(READ ${WORK}/errors.txt errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "translate-lines exited with ${result}: ${errors}")
endif()

# The lines of a file as a list, empty lines kept (none of the texts holds a list separator).
function(read_lines path out)
  file(READ ${path} text ENCODING UTF-8)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

read_lines(${WORK}/output.txt output)
list(LENGTH output count)
if(NOT count EQUAL 7)
  message(FATAL_ERROR "7 lines in, ${count} out: ${output}")
endif()
foreach(index RANGE 6)
  list(GET output ${index} line)
  if(index EQUAL 1)
    if(NOT line STREQUAL "")
      message(FATAL_ERROR "the empty line came out as \"${line}\"")
    endif()
  elseif(line STREQUAL "")
    message(FATAL_ERROR "line ${index} (from 0) came out empty")
  endif()
endforeach()
list(GET output 0 first)
if(NOT first STREQUAL "Los niños comieron las manzanas rojas.")
  message(FATAL_ERROR "the first line came out as \"${first}\"")
endif()

# Records: line, outcome, English, Spanish, unknown words. The sentence of line 1 parses whole,
# line 5 holds two sentences, and the line of symbols alone has none.
read_lines(${WORK}/records.tsv records)
set(lines_seen "")
foreach(record ${records})
  string(REPLACE "\t" ";" fields "${record}")
  list(LENGTH fields field_count)
  if(NOT field_count EQUAL 5)
    message(FATAL_ERROR "a record of ${field_count} fields: ${record}")
  endif()
  list(GET fields 0 line_number)
  list(GET fields 1 outcome)
  if(NOT outcome MATCHES "^(whole|fragments|untranslated)$")
    message(FATAL_ERROR "unknown outcome: ${record}")
  endif()
  if(line_number EQUAL 1 AND NOT outcome STREQUAL "whole")
    message(FATAL_ERROR "the first sentence did not parse whole: ${record}")
  endif()
  list(APPEND lines_seen ${line_number})
endforeach()
if(NOT lines_seen STREQUAL "1;3;4;5;5;6")
  message(FATAL_ERROR "records for lines ${lines_seen}, expected 1;3;4;5;5;6")
endif()
