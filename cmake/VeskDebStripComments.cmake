# CPack pre-build script: removes the compiler's .comment and the bare .note
# sections from the ELF files of the staged package tree, as a Debian
# package build strips them; CPack itself splits off the debug symbols
# afterwards.
find_program(_objcopy objcopy REQUIRED)
find_program(_file file REQUIRED)
file(GLOB_RECURSE _files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(_path IN LISTS _files)
  if(IS_SYMLINK "${_path}")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${_file} -b "${_path}"
                  OUTPUT_VARIABLE _type COMMAND_ERROR_IS_FATAL ANY)
  if(_type MATCHES "^ELF")
    execute_process(COMMAND ${_objcopy} --remove-section=.comment --remove-section=.note "${_path}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
