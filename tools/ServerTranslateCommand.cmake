# The translate command through the translation server (translate --server): with the server
# registered in a registry of the test's own, the command starts the server (which takes the
# command's dictionary), and the server's translation of an HTML document and of plain text is
# the engine's own (translate --html in the command's process gives the same document).
#   cmake -DTOOL=translate -DSERVER=translation_server -DDICTIONARY=... -DDOCUMENT=doc.html
#         -DWORK=dir -P ServerTranslateCommand.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/registry)
# The runtime directory must be the user's alone, and short: a socket's path has room for 107
# bytes, which a build folder deep in the file system leaves too few. One per build folder.
string(MD5 work_hash ${WORK})
string(SUBSTRING ${work_hash} 0 12 work_hash)
set(runtime /tmp/engine-runtime-${work_hash})
file(REMOVE_RECURSE ${runtime})
file(MAKE_DIRECTORY ${runtime})
file(CHMOD ${runtime} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# What the servers write on standard error (a sanitizer's reports among it) is kept.
set(environment ENGINE_REGISTRY_DIR=${WORK}/registry ENGINE_RUNTIME_DIR=${runtime}
                ENGINE_SERVER_ERRORS=${WORK}/server-errors.txt)

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${SERVER} -RegServer
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "translation_server -RegServer exited with ${result}: ${errors}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${TOOL} --server --html
                        --dictionary ${DICTIONARY} ${DOCUMENT}
                OUTPUT_FILE ${WORK}/server.html ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "translate --server --html exited with ${result}: ${errors}")
endif()
execute_process(COMMAND ${TOOL} --html --dictionary ${DICTIONARY} ${DOCUMENT}
                OUTPUT_FILE ${WORK}/here.html RESULT_VARIABLE result)
file(READ ${WORK}/server.html server)
file(READ ${WORK}/here.html here)
if(NOT server STREQUAL here)
  message(FATAL_ERROR "the server's translation differs:\n${server}\nin the command's process:\n${here}")
endif()

file(WRITE ${WORK}/plain.txt "The house is big.")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${TOOL} --server
                        --dictionary ${DICTIONARY} ${WORK}/plain.txt
                OUTPUT_VARIABLE plain ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT plain STREQUAL "La casa es grande.")
  message(FATAL_ERROR "translate --server gave \"${plain}\" (${result}): ${errors}")
endif()

# Without a registered server the command says so.
file(MAKE_DIRECTORY ${WORK}/empty-registry)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ENGINE_REGISTRY_DIR=${WORK}/empty-registry
                        ENGINE_RUNTIME_DIR=${runtime} ${TOOL} --server ${WORK}/plain.txt
                OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE result)
if(result EQUAL 0 OR NOT errors MATCHES "not registered")
  message(FATAL_ERROR "an unregistered server gave ${result}: ${errors}")
endif()

# The servers said nothing on standard error.
if(EXISTS ${WORK}/server-errors.txt)
  file(READ ${WORK}/server-errors.txt server_errors)
  if(NOT server_errors STREQUAL "")
    message(FATAL_ERROR "the translation server wrote on standard error:\n${server_errors}")
  endif()
endif()
file(REMOVE_RECURSE ${runtime})
