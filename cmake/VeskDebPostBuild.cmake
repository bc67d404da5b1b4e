# CPack post-build script: mends what CPack 3.25 gets wrong in the built
# packages, so that both pass lintian.
#  - vesk: CPack adds postinst and postrm scripts that run ldconfig for every
#    shared object under /usr/lib/*, although the program folder's libraries
#    are private (found through the RPATH). Such scripts are taken out; any
#    script that does more is left alone.
#  - vesk-dbgsym: CPack writes its md5sums with the paths of its staging
#    folder and leaves the debug files executable. The md5sums are written
#    anew, the files made 0644, and the documentation folder links to the
#    program's, as Debian's own debug packages do.
find_program(_dpkg_deb dpkg-deb REQUIRED)
find_program(_md5sum md5sum REQUIRED)

# Unpacks a package into <tree> (control data in <tree>/DEBIAN).
function(vesk_unpack package tree)
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${_dpkg_deb} --raw-extract "${package}" "${tree}"
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(vesk_repack tree package)
  execute_process(COMMAND ${_dpkg_deb} --root-owner-group -Zxz --build "${tree}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endfunction()

function(vesk_drop_ldconfig_scripts package)
  set(tree "${package}.tree")
  vesk_unpack("${package}" "${tree}")
  set(changed FALSE)
  foreach(script postinst postrm)
    set(path "${tree}/DEBIAN/${script}")
    if(NOT EXISTS "${path}")
      continue()
    endif()
    file(STRINGS "${path}" lines)
    # What is left without the shell's boilerplate must be ldconfig alone.
    list(FILTER lines EXCLUDE REGEX "^[ \t]*(#.*)?$|^[ \t]*(set -e|fi|then|if .*|exit 0)[ \t]*$")
    if(lines MATCHES "^[ \t]*ldconfig[ \t]*$")
      file(REMOVE "${path}")
      set(changed TRUE)
    endif()
  endforeach()
  if(changed)
    vesk_repack("${tree}" "${package}")
    message(STATUS "CPack: - ldconfig scripts taken out of ${package}")
  else()
    file(REMOVE_RECURSE "${tree}")
  endif()
endfunction()

function(vesk_mend_dbgsym package)
  set(tree "${package}.tree")
  vesk_unpack("${package}" "${tree}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/usr/*")
  list(SORT files)
  set(sums "")
  foreach(path IN LISTS files)
    file(CHMOD "${tree}/${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    execute_process(COMMAND ${_md5sum} "${path}" WORKING_DIRECTORY "${tree}"
                    OUTPUT_VARIABLE sum COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND sums "${sum}")
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
  # Depends names vesk (= version), so its documentation is there.
  execute_process(COMMAND ${_dpkg_deb} --field "${package}" Package
                  OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "-dbgsym$" "" main "${name}")
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${main}" "${tree}/usr/share/doc/${name}" SYMBOLIC)
  vesk_repack("${tree}" "${package}")
  message(STATUS "CPack: - md5sums, modes and documentation link of ${package} mended")
endfunction()

foreach(_package IN LISTS CPACK_PACKAGE_FILES)
  if(_package MATCHES "-dbgsym_.*\\.ddeb$")
    vesk_mend_dbgsym("${_package}")
  elseif(_package MATCHES "\\.deb$")
    vesk_drop_ldconfig_scripts("${_package}")
  endif()
endforeach()
