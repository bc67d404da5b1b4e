# CPack post-build script: takes the postinst and postrm out of each built
# .deb when all they do is run ldconfig, which CPack adds for every shared
# object under /usr/lib/* although the program folder's libraries are
# private. Any other maintainer script is left alone.
find_program(_dpkg_deb dpkg-deb REQUIRED)
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _deb MATCHES "\\.deb$")
    continue()
  endif()
  set(_tree "${_deb}.tree")
  file(REMOVE_RECURSE "${_tree}")
  execute_process(COMMAND ${_dpkg_deb} --raw-extract "${_deb}" "${_tree}"
                  COMMAND_ERROR_IS_FATAL ANY)
  set(_changed FALSE)
  foreach(_script postinst postrm)
    set(_file "${_tree}/DEBIAN/${_script}")
    if(NOT EXISTS "${_file}")
      continue()
    endif()
    file(STRINGS "${_file}" _lines)
    # What is left without the shell's boilerplate must be ldconfig alone.
    list(FILTER _lines EXCLUDE REGEX "^[ \t]*(#.*)?$|^[ \t]*(set -e|fi|then|if .*|exit 0)[ \t]*$")
    if(_lines MATCHES "^[ \t]*ldconfig[ \t]*$")
      file(REMOVE "${_file}")
      set(_changed TRUE)
    endif()
  endforeach()
  if(_changed)
    execute_process(COMMAND ${_dpkg_deb} --root-owner-group -Zxz --build "${_tree}" "${_deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "CPack: - ldconfig scripts taken out of ${_deb}")
  endif()
  file(REMOVE_RECURSE "${_tree}")
endforeach()
