# The distribution's compiler and linker flags, for the Debian package: with
# VESK_DPKG_BUILDFLAGS on (preset "package"), dpkg-buildflags is asked for
# them with every hardening feature switched on (format checks, FORTIFY, the
# strong stack protector, RELRO, BINDNOW, PIE), as a package build under
# debhelper would get them. They come after the build type's flags, so that
# the distribution's optimisation level wins.
option(VESK_DPKG_BUILDFLAGS "Build with the flags of dpkg-buildflags (hardening=+all)" OFF)
if(NOT VESK_DPKG_BUILDFLAGS)
  return()
endif()

find_program(VESK_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)

# vesk_dpkg_buildflag(<FLAG> <out>): the flag's value as a list of arguments.
function(vesk_dpkg_buildflag flag out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${VESK_DPKG_BUILDFLAGS_PROGRAM} --get ${flag}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE _value OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${flag} failed")
  endif()
  separate_arguments(_value UNIX_COMMAND "${_value}")
  set(${out} ${_value} PARENT_SCOPE)
endfunction()

vesk_dpkg_buildflag(CPPFLAGS _vesk_cppflags)
vesk_dpkg_buildflag(CFLAGS _vesk_cflags)
vesk_dpkg_buildflag(CXXFLAGS _vesk_cxxflags)
vesk_dpkg_buildflag(LDFLAGS _vesk_ldflags)
# What Debian 12's dpkg-buildflags does not give yet and later releases do:
# FORTIFY level 3 (GCC 12 checks the sizes it learns at run time, so that
# copies of run-time length are checked too) and stack clash protection.
# Control-flow protection (-fcf-protection) is left out: Debian 12's C
# run-time start files carry no CET property, so the linker drops it from
# every program anyway.
list(TRANSFORM _vesk_cppflags REPLACE "^-D_FORTIFY_SOURCE=[0-9]$" "-D_FORTIFY_SOURCE=3")
include(CheckCXXCompilerFlag)
foreach(_flag -fstack-clash-protection)
  string(MAKE_C_IDENTIFIER "VESK_HAS${_flag}" _var)
  check_cxx_compiler_flag(${_flag} ${_var})
  if(${_var})
    list(APPEND _vesk_cflags ${_flag})
    list(APPEND _vesk_cxxflags ${_flag})
  endif()
endforeach()
add_compile_options(${_vesk_cppflags} "$<$<COMPILE_LANGUAGE:C>:${_vesk_cflags}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${_vesk_cxxflags}>")
add_link_options(${_vesk_ldflags})
# Executables are linked as position-independent executables too.
include(CheckPIESupported)
check_pie_supported()
message(STATUS "dpkg-buildflags: ${_vesk_cppflags} ${_vesk_cxxflags} ${_vesk_ldflags}")
