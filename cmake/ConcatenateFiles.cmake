# cmake -DOUTPUT=FILE -DINPUTS="A;B;..." -P ConcatenateFiles.cmake: writes the inputs one after
# the other into OUTPUT, each ending in a line break, through a temporary file renamed into place.
set(text "")
foreach(input ${INPUTS})
  file(READ ${input} content)
  string(APPEND text "${content}")
  if(NOT content MATCHES "\n$")
    string(APPEND text "\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.partial "${text}")
file(RENAME ${OUTPUT}.partial ${OUTPUT})
