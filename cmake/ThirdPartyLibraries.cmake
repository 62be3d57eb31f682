# ICU and libxml2 as the engine's libraries use them: engine_icu and engine_libxml2.
#
# A program with the property ENGINE_STATIC_THIRD_PARTY set links their archives, and the C++
# runtime statically, instead of the shared libraries: the dynamic loader spends more time
# relocating and binding them than a short run of the translate command spends on its sentence.
# Only what the program uses of ICU's data is ever read from its file. Without the archives
# every program links the shared libraries.
find_library(ENGINE_ICUUC_ARCHIVE libicuuc.a)
find_library(ENGINE_ICUDATA_ARCHIVE libicudata.a)
find_library(ENGINE_ICUI18N_ARCHIVE libicui18n.a)
find_library(ENGINE_XML2_ARCHIVE libxml2.a)
find_library(ENGINE_Z_LIBRARY z)
find_library(ENGINE_LZMA_LIBRARY lzma)
set(ENGINE_THIRD_PARTY_ARCHIVES OFF)
if(ENGINE_ICUUC_ARCHIVE AND ENGINE_ICUDATA_ARCHIVE AND ENGINE_ICUI18N_ARCHIVE AND ENGINE_XML2_ARCHIVE
   AND ENGINE_Z_LIBRARY AND ENGINE_LZMA_LIBRARY)
  set(ENGINE_THIRD_PARTY_ARCHIVES ON)
endif()

set(engine_static_wanted "$<BOOL:$<TARGET_PROPERTY:ENGINE_STATIC_THIRD_PARTY>>")
set(engine_shared_wanted "$<NOT:${engine_static_wanted}>")

add_library(engine_icu INTERFACE)
target_include_directories(engine_icu SYSTEM INTERFACE ${ICU_INCLUDE_DIRS})
target_compile_options(engine_icu INTERFACE ${ICU_CFLAGS_OTHER})
target_link_libraries(engine_icu INTERFACE "$<${engine_shared_wanted}:PkgConfig::ICU>")

add_library(engine_libxml2 INTERFACE)
target_include_directories(engine_libxml2 SYSTEM INTERFACE ${LIBXML2_INCLUDE_DIRS})
target_compile_options(engine_libxml2 INTERFACE ${LIBXML2_CFLAGS_OTHER})
target_link_libraries(engine_libxml2 INTERFACE "$<${engine_shared_wanted}:PkgConfig::LIBXML2>")

if(ENGINE_THIRD_PARTY_ARCHIVES)
  # In the order the archives use each other.
  target_link_libraries(engine_libxml2 INTERFACE
    "$<${engine_static_wanted}:${ENGINE_XML2_ARCHIVE}>"
    "$<${engine_static_wanted}:${ENGINE_ICUI18N_ARCHIVE}>"
    "$<${engine_static_wanted}:${ENGINE_ICUUC_ARCHIVE}>"
    "$<${engine_static_wanted}:${ENGINE_ICUDATA_ARCHIVE}>"
    "$<${engine_static_wanted}:${ENGINE_Z_LIBRARY}>"
    "$<${engine_static_wanted}:${ENGINE_LZMA_LIBRARY}>")
  target_link_libraries(engine_icu INTERFACE
    "$<${engine_static_wanted}:${ENGINE_ICUUC_ARCHIVE}>"
    "$<${engine_static_wanted}:${ENGINE_ICUDATA_ARCHIVE}>"
    "$<${engine_static_wanted}:Threads::Threads>"
    "$<${engine_static_wanted}:${CMAKE_DL_LIBS}>")
endif()

# engine_static_program(name): the program links ICU, libxml2 and the C++ runtime statically
# when the archives are there. Not in a sanitized build, whose runtimes want the shared C++
# library.
function(engine_static_program name)
  if(ENGINE_THIRD_PARTY_ARCHIVES AND NOT ENGINE_SANITIZE AND NOT ENGINE_TSAN)
    set_target_properties(${name} PROPERTIES ENGINE_STATIC_THIRD_PARTY ON)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
