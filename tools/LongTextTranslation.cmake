# The translate command over a long English text (narrative, news, a software manual, odd lines):
# it exits 0 with nothing on standard error (so no sanitizer report either) and no internal word in
# its output, gives one line out for
# every line in, a non-empty line for every non-empty one, keeps at least half the words of every
# line, and loses no sentence mark (".", "?" and "!") of any line.
#   cmake -DTOOL=... -DDICTIONARY=... -DTEXT=long-english-text.txt -DWORK=dir -P LongTextTranslation.cmake
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} --dictionary ${DICTIONARY} ${TEXT}
                OUTPUT_FILE ${WORK}/output.txt ERROR_FILE ${WORK}/errors.txt RESULT_VARIABLE result)
file(READ ${WORK}/errors.txt errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "translate exited with ${result}: ${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "translate wrote to standard error: ${errors}")
endif()
# The engine's own words (special words of sentence preparation, the headwords of recognised
# sequences) never reach the reader.
file(STRINGS ${WORK}/output.txt leaks REGEX "zxj|\\((capseq|hyphenseq)\\)")
if(leaks)
  message(FATAL_ERROR "internal words in the translation: ${leaks}")
endif()

# The lines of a file as a list; list separators and brackets in the text are made harmless, since
# only line counts, word counts and sentence marks are compared.
function(read_lines path out)
  file(READ ${path} text ENCODING UTF-8)
  string(REGEX REPLACE "[][;\\\\]" "," text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(count_matches pattern text out)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  list(LENGTH found count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

file(READ ${TEXT} text_in)
file(READ ${WORK}/output.txt text_out)
count_matches("\n" "${text_in}" breaks_in)
count_matches("\n" "${text_out}" breaks_out)
if(NOT breaks_in EQUAL breaks_out)
  message(FATAL_ERROR "${breaks_out} lines out for ${breaks_in} lines in")
endif()

# Empty lines drop out of the lists, so the lines that hold text are compared in order.
read_lines(${TEXT} input)
read_lines(${WORK}/output.txt output)
list(LENGTH input lines_in)
list(LENGTH output lines_out)
if(NOT lines_in EQUAL lines_out)
  message(FATAL_ERROR "${lines_out} lines with text out for ${lines_in} in")
endif()

set(marks_in 0)
set(marks_out 0)
set(wrong 0)
math(EXPR last "${lines_in} - 1")
foreach(i RANGE ${last})
  list(GET input ${i} english)
  list(GET output ${i} spanish)
  count_matches("[^ \t]+" "${english}" words_in)
  count_matches("[^ \t]+" "${spanish}" words_out)
  count_matches("[.?!]" "${english}" line_marks_in)
  count_matches("[.?!]" "${spanish}" line_marks_out)
  math(EXPR marks_in "${marks_in} + ${line_marks_in}")
  math(EXPR marks_out "${marks_out} + ${line_marks_out}")
  math(EXPR half "(${words_in} + 1) / 2")
  if(words_in GREATER 0 AND words_out LESS half)
    message(SEND_ERROR "line ${i}: ${words_out} words out for ${words_in} in: \"${spanish}\"")
    math(EXPR wrong "${wrong} + 1")
  elseif(line_marks_out LESS line_marks_in)
    message(SEND_ERROR "line ${i}: ${line_marks_out} sentence marks out for ${line_marks_in} in: \"${spanish}\"")
    math(EXPR wrong "${wrong} + 1")
  endif()
endforeach()
if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} faults in the translation of ${TEXT}")
endif()
message(STATUS "${lines_in} lines, ${marks_in} sentence marks in, ${marks_out} out")
