# The release record and the documents installed with the program: the
# manual pages, the copyright file, the changelog and the AppStream data.
#
# packaging/debian/changelog is the release record: its first entry names the
# version, which must be the project's, and the date of that release, which
# the manual pages and the AppStream <releases> show.
set(_vesk_changelog "${CMAKE_SOURCE_DIR}/packaging/debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_vesk_changelog}")
file(STRINGS "${_vesk_changelog}" _vesk_head LIMIT_COUNT 1 REGEX "^vesk \\(")
file(STRINGS "${_vesk_changelog}" _vesk_trailer LIMIT_COUNT 1 REGEX "^ -- ")
string(REGEX MATCH "^vesk \\(([^)]+)\\)" _ "${_vesk_head}")
set(VESK_RELEASE_VERSION "${CMAKE_MATCH_1}")
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " _ "${_vesk_trailer}")
set(_day "${CMAKE_MATCH_1}")
set(_month_name "${CMAKE_MATCH_2}")
set(_year "${CMAKE_MATCH_3}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months "${_month_name}" _month)
if(_month EQUAL -1)
  message(FATAL_ERROR "packaging/debian/changelog: no date in the first entry's trailer "
                      "(found \"${_vesk_trailer}\")")
endif()
# A package must not go out with another release's record; other builds only
# say so.
if(NOT VESK_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  if(VESK_DPKG_BUILDFLAGS)
    set(_level FATAL_ERROR)
  else()
    set(_level WARNING)
  endif()
  message(${_level} "packaging/debian/changelog: the first entry is ${VESK_RELEASE_VERSION}, "
                    "the project is ${PROJECT_VERSION}: add an entry for this release")
endif()
math(EXPR _month "${_month} + 1")
if(_month LESS 10)
  set(_month "0${_month}")
endif()
if(_day LESS 10)
  set(_day "0${_day}")
endif()
set(VESK_RELEASE_DATE "${_year}-${_month}-${_day}")

# Installed gzipped (-n: no name or time stamp, so the files are the same
# from every build).
find_program(VESK_GZIP gzip REQUIRED)
set(_vesk_docs_out "${CMAKE_BINARY_DIR}/docs")
set(_vesk_gzipped)
# vesk_gzip(<source> <name>): <name>.gz in the build's docs folder.
function(vesk_gzip source name)
  add_custom_command(OUTPUT "${_vesk_docs_out}/${name}.gz"
    COMMAND ${VESK_GZIP} -9n -c "${source}" > "${_vesk_docs_out}/${name}.gz"
    DEPENDS "${source}" VERBATIM)
  set(_vesk_gzipped ${_vesk_gzipped} "${_vesk_docs_out}/${name}.gz" PARENT_SCOPE)
endfunction()

# The manual pages name the installed places of this prefix.
if(IS_ABSOLUTE "${_vesk_sysconf_dir}")
  set(_vesk_man_etc "${_vesk_sysconf_dir}")
else()
  set(_vesk_man_etc "${CMAKE_INSTALL_PREFIX}/${_vesk_sysconf_dir}")
endif()
set(VESK_MAN_PROGRAM_DIR "${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_PROGRAM_DIR}")
set(VESK_MAN_SETTINGS "${_vesk_man_etc}/vesk/Vesk.ini")
set(VESK_MAN_AUTOSTART "${_vesk_man_etc}/xdg/autostart/vesk-autostart.desktop")
set(_vesk_man_pages)
if(TARGET Vesk)
  list(APPEND _vesk_man_pages vesk)
endif()
if(TARGET veskctl)
  list(APPEND _vesk_man_pages veskctl)
endif()
foreach(_page IN LISTS _vesk_man_pages)
  configure_file("${CMAKE_SOURCE_DIR}/packaging/man/${_page}.1.in" "${_vesk_docs_out}/${_page}.1"
                 @ONLY)
  vesk_gzip("${_vesk_docs_out}/${_page}.1" "${_page}.1")
  install(FILES "${_vesk_docs_out}/${_page}.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The manual pages in the other languages: po4a puts the translations of the
# catalogue (client/translations/man) into the English source, whose
# placeholders are then filled as above.
set(VESK_TRANSLATED_LANGUAGES de fr)
set(_vesk_catalogues "${CMAKE_SOURCE_DIR}/client/translations")
find_program(VESK_PO4A_TRANSLATE po4a-translate REQUIRED)
foreach(_lang IN LISTS VESK_TRANSLATED_LANGUAGES)
  set(_po "${_vesk_catalogues}/man/${_lang}.po")
  file(MAKE_DIRECTORY "${_vesk_docs_out}/${_lang}")
  foreach(_page IN LISTS _vesk_man_pages)
    set(_in "${CMAKE_SOURCE_DIR}/packaging/man/${_page}.1.in")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_po}" "${_in}")
    set(_translated "${_vesk_docs_out}/${_lang}/${_page}.1.in")
    execute_process(
      COMMAND ${VESK_PO4A_TRANSLATE} -f man -M UTF-8 -L UTF-8 -k 0 -m "${_in}" -p "${_po}"
              -l "${_translated}"
      RESULT_VARIABLE _result OUTPUT_QUIET ERROR_VARIABLE _errors)
    if(NOT _result EQUAL 0)
      message(FATAL_ERROR "po4a-translate ${_page}.1 (${_lang}): ${_errors}")
    endif()
    configure_file("${_translated}" "${_vesk_docs_out}/${_lang}/${_page}.1" @ONLY)
    vesk_gzip("${_vesk_docs_out}/${_lang}/${_page}.1" "${_lang}/${_page}.1")
    install(FILES "${_vesk_docs_out}/${_lang}/${_page}.1.gz"
            DESTINATION ${CMAKE_INSTALL_MANDIR}/${_lang}/man1)
  endforeach()
endforeach()

# A native package: its changelog is changelog.gz.
set(VESK_INSTALL_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/vesk")
vesk_gzip("${_vesk_changelog}" changelog)
install(FILES "${_vesk_docs_out}/changelog.gz" "${CMAKE_SOURCE_DIR}/packaging/debian/copyright"
        DESTINATION ${VESK_INSTALL_DOC_DIR})
add_custom_target(VeskDocs ALL DEPENDS ${_vesk_gzipped})
# What lintian reports of the package by design, each with its reason; only
# for the package's prefix.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vesk)
endif()

# The desktop entries and the AppStream data carry their translations from
# the catalogue client/translations/desktop (msgfmt adds them beside the
# English texts).
find_program(VESK_MSGFMT msgfmt REQUIRED)
set(_vesk_desktop_catalogue "${_vesk_catalogues}/desktop")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${_vesk_desktop_catalogue}/LINGUAS" "${_vesk_desktop_catalogue}/de.po"
             "${_vesk_desktop_catalogue}/fr.po")
# vesk_translate(<kind> <template> <output>): msgfmt --<kind> at configure time.
function(vesk_translate kind template output)
  execute_process(
    COMMAND ${VESK_MSGFMT} --${kind} --template=${template} -d ${_vesk_desktop_catalogue}
            -o ${output}
    RESULT_VARIABLE _result ERROR_VARIABLE _errors)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "msgfmt --${kind} ${template}: ${_errors}")
  endif()
endfunction()
set(VESK_DESKTOP_OUT "${CMAKE_BINARY_DIR}/desktop")
file(MAKE_DIRECTORY "${VESK_DESKTOP_OUT}" "${_vesk_docs_out}/template")
foreach(_entry vesk.desktop vesk-autostart.desktop)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${CMAKE_SOURCE_DIR}/packaging/${_entry}")
  vesk_translate(desktop "${CMAKE_SOURCE_DIR}/packaging/${_entry}" "${VESK_DESKTOP_OUT}/${_entry}")
endforeach()

if(TARGET Vesk)
  # msgfmt finds the AppStream rules by the template's name.
  configure_file("${CMAKE_SOURCE_DIR}/packaging/org.larkmoor.Vesk.metainfo.xml.in"
                 "${_vesk_docs_out}/template/org.larkmoor.Vesk.metainfo.xml" @ONLY)
  vesk_translate(xml "${_vesk_docs_out}/template/org.larkmoor.Vesk.metainfo.xml"
                 "${_vesk_docs_out}/org.larkmoor.Vesk.metainfo.xml")
  install(FILES "${_vesk_docs_out}/org.larkmoor.Vesk.metainfo.xml"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
