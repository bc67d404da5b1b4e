# The product version text has the shape "1.05.005": major, two-digit minor,
# three-digit patch.
string(LENGTH "${PROJECT_VERSION_MINOR}" _minor_len)
set(_minor "${PROJECT_VERSION_MINOR}")
if(_minor_len LESS 2)
  set(_minor "0${_minor}")
endif()
set(_patch "00${PROJECT_VERSION_PATCH}")
string(LENGTH "${_patch}" _patch_len)
math(EXPR _patch_start "${_patch_len} - 3")
string(SUBSTRING "${_patch}" ${_patch_start} 3 _patch)
set(VESK_PRODUCT_VERSION "${PROJECT_VERSION_MAJOR}.${_minor}.${_patch}")

# What the user reads: the plain release number "1.5.5" (PROJECT_VERSION),
# the same in the About box, "vesk --version", "veskctl --version", the
# package and the AppStream data. The protocol keeps the padded form above
# in its version field, which the service expects; both carry the same
# three numbers.
set(VESK_USER_VERSION "${PROJECT_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/VeskUserVersion.h.in
               ${CMAKE_BINARY_DIR}/include/VeskUserVersion.h @ONLY)
