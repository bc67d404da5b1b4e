# Installation layout and the Debian package.
#
#   <prefix>/lib/vesk/           the program folder: Vesk, libVeskLib.so.1,
#                                VeskBrowserHost (the browser helper process,
#                                the web view), Vesk.ini, Images/, hlp/
#   <prefix>/bin/vesk            launcher (symbolic link to the program)
#   <prefix>/bin/veskctl         unregister and proxy tool
#   <sysconfdir>/vesk/Vesk.ini   the settings the program folder's Vesk.ini
#                                links to, so that a package upgrade keeps
#                                an edited service address
#   <sysconfdir>/xdg/autostart/  the autostart entry
#   <prefix>/share/...           desktop file, hicolor icons, AppStream data
#
# The program finds its folder as the folder of libVeskLib.so, so nothing of
# the layout is compiled in: the program and veskctl only carry an RPATH to
# the library's folder. The notification sound is compiled into the program.
include(GNUInstallDirs)

set(VESK_INSTALL_PROGRAM_DIR "lib/vesk" CACHE STRING
    "Program folder, relative to the installation prefix")
# /etc for the prefix /usr; <prefix>/etc otherwise, relative, so that
# "cmake --install --prefix" moves it along.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(_vesk_sysconf_dir "/etc")
else()
  set(_vesk_sysconf_dir "${CMAKE_INSTALL_SYSCONFDIR}")
endif()
set(_vesk_config_dir "${_vesk_sysconf_dir}/vesk")
set(_vesk_packaging "${CMAKE_SOURCE_DIR}/packaging")

install(TARGETS VeskLib
        LIBRARY DESTINATION ${VESK_INSTALL_PROGRAM_DIR} NAMELINK_SKIP)

if(TARGET veskctl)
  # veskctl installs itself into bin; it loads the library from the program
  # folder beside it.
  file(RELATIVE_PATH _vesk_bin_to_program "/${CMAKE_INSTALL_BINDIR}"
       "/${VESK_INSTALL_PROGRAM_DIR}")
  set_target_properties(veskctl PROPERTIES INSTALL_RPATH "$ORIGIN/${_vesk_bin_to_program}")
endif()

if(TARGET Vesk)
  set_target_properties(Vesk PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS Vesk RUNTIME DESTINATION ${VESK_INSTALL_PROGRAM_DIR})
  if(TARGET VeskBrowserHost)
    install(TARGETS VeskBrowserHost RUNTIME DESTINATION ${VESK_INSTALL_PROGRAM_DIR})
  endif()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/client/resources/images/
          DESTINATION ${VESK_INSTALL_PROGRAM_DIR}/Images)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/client/help/
          DESTINATION ${VESK_INSTALL_PROGRAM_DIR}/hlp)
  # The engine library's page texts in the shipped languages.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/engine/lang/
          DESTINATION ${VESK_INSTALL_PROGRAM_DIR}/lang)

  install(FILES ${_vesk_packaging}/Vesk.ini DESTINATION ${_vesk_config_dir})
  # The program folder's Vesk.ini links to the settings: absolutely when they
  # live in /etc (links between top-level folders are absolute), relatively
  # for a prefix that carries its own etc, so that such a tree can move.
  # The launcher's link stays within the prefix and is relative.
  install(CODE "
    set(_root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    if(IS_ABSOLUTE \"${_vesk_config_dir}\")
      set(_to_ini \"${_vesk_config_dir}/Vesk.ini\")
    else()
      file(RELATIVE_PATH _to_ini \"\${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_PROGRAM_DIR}\"
           \"\${CMAKE_INSTALL_PREFIX}/${_vesk_config_dir}/Vesk.ini\")
    endif()
    file(MAKE_DIRECTORY \"\${_root}/${VESK_INSTALL_PROGRAM_DIR}\" \"\${_root}/${CMAKE_INSTALL_BINDIR}\")
    message(STATUS \"Installing: \${_root}/${VESK_INSTALL_PROGRAM_DIR}/Vesk.ini -> \${_to_ini}\")
    file(CREATE_LINK \"\${_to_ini}\" \"\${_root}/${VESK_INSTALL_PROGRAM_DIR}/Vesk.ini\" SYMBOLIC)
    file(RELATIVE_PATH _to_program \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
         \"\${CMAKE_INSTALL_PREFIX}/${VESK_INSTALL_PROGRAM_DIR}/Vesk\")
    message(STATUS \"Installing: \${_root}/${CMAKE_INSTALL_BINDIR}/vesk -> \${_to_program}\")
    file(CREATE_LINK \"\${_to_program}\" \"\${_root}/${CMAKE_INSTALL_BINDIR}/vesk\" SYMBOLIC)
  ")

  # The desktop entries with their translations, made by VeskDocs.cmake.
  install(FILES ${CMAKE_BINARY_DIR}/desktop/vesk.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_BINARY_DIR}/desktop/vesk-autostart.desktop
          DESTINATION ${_vesk_sysconf_dir}/xdg/autostart)
  foreach(_size 16 22 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/client/resources/icons/icon-32512-${_size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            RENAME vesk.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/client/resources/icons/icon-32512.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vesk.svg)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/VeskDocs.cmake)

# --- Debian package -----------------------------------------------------
# Build it from a tree configured with the prefix /usr (preset "package"),
# so that the settings and the autostart entry land in /etc.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vesk")
set(CPACK_PACKAGE_VENDOR "Larkmoor Zerazori")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Live updates from your airline in the notification area")
set(CPACK_PACKAGE_CONTACT "Larkmoor Zerazori <desktop-support@larkmoor.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PACKAGE_FILE_NAME "vesk_${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.larkmoor.example/")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VESK! sits in the notification area and polls the airline's alert service
for short messages: offers, reminders, prompts and travel information. New
messages are announced by the tray icon, a notification and a sound; the
window shows the current ones and links into the airline's web site.")
# Library dependencies come from dpkg-shlibdeps; the private library is
# found in the program folder of the staged tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${VESK_INSTALL_PROGRAM_DIR}")
# What the program needs at run time that no ELF dependency names: the web
# engine's resources, the SVG image plugin for the icons, the fonts the pages
# are set in, and xdg-open for links. The web engine's helper process
# (libqt6webenginecore6-bin) is named by the web engine library's shlibs, so
# dpkg-shlibdeps adds it with its version.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6webengine6-data, libqt6svg6, fonts-liberation2, fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The binaries are stripped in the package; their debug symbols go into
# vesk-dbgsym (a .ddeb beside the .deb), found by build ID.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/VeskDebStripComments.cmake")
# What CPack gets wrong in the packages is mended once they are built: no
# ldconfig scripts for the private libraries, a sound vesk-dbgsym.
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/VeskDebPostBuild.cmake")
# Package files under /etc are the administrator's: dpkg keeps their changes.
set(VESK_CONFFILES "/etc/vesk/Vesk.ini\n/etc/xdg/autostart/vesk-autostart.desktop")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "The Debian package wants CMAKE_INSTALL_PREFIX=/usr (preset \"package\")")
endif()
configure_file(${_vesk_packaging}/debian/conffiles.in ${CMAKE_BINARY_DIR}/debian/conffiles @ONLY)
configure_file(${_vesk_packaging}/debian/prerm.in ${CMAKE_BINARY_DIR}/debian/prerm @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_BINARY_DIR}/debian/conffiles;${CMAKE_BINARY_DIR}/debian/prerm")
include(CPack)
