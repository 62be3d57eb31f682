# Sentences of our own that the grammar must analyse whole: translate-lines writes a record per
# sentence, and each must say "whole" (a sentence read in pieces may still translate well, so the
# translation tables alone do not show it).
#   cmake -DTOOL=... -DDICTIONARY=core.sdes -DSENTENCES=file -DWORK=dir -P WholeParses.cmake
cmake_policy(SET CMP0007 NEW)
file(MAKE_DIRECTORY ${WORK})
# The sentences hold semicolons, which are list separators to cmake: they stand in for them as
# "<semicolon>" while the lines are lists.
file(READ ${SENTENCES} text ENCODING UTF-8)
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(input "")
foreach(line IN LISTS lines)
  if(NOT line STREQUAL "" AND NOT line MATCHES "^#")
    string(APPEND input "${line}\n")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" input "${input}")
file(WRITE ${WORK}/input.txt "${input}")
execute_process(COMMAND ${TOOL} --dictionary ${DICTIONARY} --records ${WORK}/records.tsv
                        ${WORK}/input.txt
                OUTPUT_FILE ${WORK}/output.txt ERROR_FILE ${WORK}/errors.txt
                RESULT_VARIABLE result)
file(READ ${WORK}/errors.txt errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "translate-lines exited with ${result}: ${errors}")
endif()
# Records: line, outcome, English, Spanish, unknown words.
file(READ ${WORK}/records.tsv records ENCODING UTF-8)
string(REPLACE ";" "<semicolon>" records "${records}")
string(REPLACE "\n" ";" records "${records}")
set(failed "")
set(count 0)
foreach(record IN LISTS records)
  if(record STREQUAL "")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  if(NOT record MATCHES "^[0-9]+\twhole\t")
    string(REPLACE "<semicolon>" ";" record "${record}")
    string(APPEND failed "\n  ${record}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no records in ${WORK}/records.tsv")
endif()
if(NOT failed STREQUAL "")
  message(FATAL_ERROR "not analysed whole:${failed}")
endif()
