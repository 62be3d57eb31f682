# The translate command over an HTML document (translate --html): it exits 0 with nothing on
# standard error, gives back every tag of the document in its order (the character-set
# declaration names UTF-8, which the document already does), keeps the comment and the
# untranslated code span as written, and translates the text around the markup.
#   cmake -DTOOL=... -DDICTIONARY=... -DDOCUMENT=doc.html -DWORK=dir -P HTMLDocumentTranslation.cmake
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} --html --dictionary ${DICTIONARY} ${DOCUMENT}
                OUTPUT_FILE ${WORK}/output.html ERROR_FILE ${WORK}/errors.txt RESULT_VARIABLE result)
file(READ ${WORK}/errors.txt errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "translate --html exited with ${result}: ${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "translate --html wrote to standard error: ${errors}")
endif()

file(READ ${DOCUMENT} input)
file(READ ${WORK}/output.html output)
string(REGEX MATCHALL "<[^>]*>" tags_in "${input}")
string(REGEX MATCHALL "<[^>]*>" tags_out "${output}")
if(NOT tags_in STREQUAL tags_out)
  message(FATAL_ERROR "the tags changed:\n in: ${tags_in}\nout: ${tags_out}")
endif()

foreach(expected
    "<title>La casa nueva</title>"
    "<h1>La casa nueva</h1>"
    "La casa es <b>grande"
    "y el jard&iacute;n es peque&ntilde;o."
    "Mi amigo tiene un coche rojo."
    "Vivimos en Madrid."
    "<!-- a comment stays -->"
    "<code>if (a &lt; b) return;</code>")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${expected}\" is not in the translation:\n${output}")
  endif()
endforeach()
