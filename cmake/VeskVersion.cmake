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
