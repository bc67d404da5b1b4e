# Tests of the desktop client: unit tests of its windows on the offscreen
# platform, and GUI tests that run the program under Xvfb with a tray host,
# either with a driven stand-in for the engine (test_tray, test_browser) or
# as the real program against the reference alert service
# (test_enrollment, test_registered).
# Qt's own libraries are not built for ThreadSanitizer, whose reports about
# them would drown everything else; the client's tests run in the other builds.
if(NOT TARGET VeskClient OR VESK_SANITIZE STREQUAL "thread")
  return()
endif()

set(_fake ${CMAKE_CURRENT_LIST_DIR}/fake/CFakeEngine.cpp)

# The program with the driven stand-in for its engine.
add_executable(VeskDriven ${CMAKE_CURRENT_LIST_DIR}/fake/DrivenMain.cpp ${_fake})
target_include_directories(VeskDriven PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fake)
target_link_libraries(VeskDriven PRIVATE VeskClient VeskLib)
if(TARGET VeskBrowserHost)
  add_dependencies(VeskDriven VeskBrowserHost VeskProgramFiles)
endif()

# The real program with the engine's clock driven from a file, for the tests
# of the system's sleep and network (gui/test_system_events.py).
add_executable(VeskShiftedClock ${CMAKE_CURRENT_LIST_DIR}/system/ShiftedClockMain.cpp)
target_link_libraries(VeskShiftedClock PRIVATE VeskClient VeskLib)

vesk_add_test(client_unit_tests
  ${CMAKE_CURRENT_LIST_DIR}/unit/CClientTestApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/MainWindowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/HeadlineControlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/PageSecurityTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/LinkSessionLookupTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/BrowserChannelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/DialogsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/DesktopTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/TrayAndInstanceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/TrayContextMenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/TranslationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit/ButtonLabelTest.cpp
  ${_fake})
target_include_directories(client_unit_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fake
                           ${CMAKE_CURRENT_LIST_DIR}/unit)
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(client_unit_tests PRIVATE VeskClient Qt6::Test)

# GUI tests: each starts its own Xvfb (on a display number it picks
# itself), session bus, tray host, service and client in a folder of its
# own, so they may run beside each other; each counts as two processors,
# for the web engine's renderer beside the program.
find_program(VESK_XVFB Xvfb)
find_program(VESK_TRAYER trayer)
find_package(Python3 COMPONENTS Interpreter)
# The GUI tests drive the web engine, which is slow under AddressSanitizer:
# they run in the plain builds.
if(VESK_XVFB AND VESK_TRAYER AND Python3_FOUND AND TARGET VeskBrowserHost AND VESK_SANITIZE STREQUAL "")
  file(GLOB _gui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gui/test_*.py)
  # The sleep and network test needs python-dbusmock, which only Debian's
  # own Python has.
  list(REMOVE_ITEM _gui_tests ${CMAKE_CURRENT_LIST_DIR}/gui/test_system_events.py)
  find_program(VESK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(VESK_SYSTEM_PYTHON)
    execute_process(COMMAND ${VESK_SYSTEM_PYTHON} -c "import dbusmock"
                    RESULT_VARIABLE _no_dbusmock OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(VESK_SYSTEM_PYTHON AND _no_dbusmock EQUAL 0)
    add_test(NAME client_gui.test_system_events
             COMMAND ${VESK_SYSTEM_PYTHON} -m unittest -v test_system_events
             WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/gui)
    set_tests_properties(client_gui.test_system_events PROPERTIES
      ENVIRONMENT "VESK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;VESK_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      LABELS gui TIMEOUT 600)
  else()
    message(WARNING "python3-dbusmock is missing: the sleep and network test is left out")
  endif()
  foreach(_test ${_gui_tests})
    get_filename_component(_name ${_test} NAME_WE)
    add_test(NAME client_gui.${_name}
             COMMAND ${Python3_EXECUTABLE} -m unittest -v ${_name}
             WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/gui)
    set_tests_properties(client_gui.${_name} PROPERTIES
      ENVIRONMENT "VESK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;VESK_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      LABELS gui TIMEOUT 900 PROCESSORS 2)
  endforeach()
endif()
