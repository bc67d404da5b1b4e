# The engine library's layers, lowest first. Each is an object library of
# its folder's sources, and its include path is a folder of links
# (build/layers/<folder>) to its own folder and to those of the layers below
# it, nothing else of the sources: a source that includes a higher layer's
# header does not compile. Each layer links the one below it, so that the
# generated headers and the libraries a layer uses reach the layers above;
# VeskLib is their union.
set(VESK_LAYERS diagnostics config headlines protocol engine)
set(VESK_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# vesk_include_tree(<name> <path>...): the folder build/layers/<name>,
# holding a link to each named folder or file of the sources and nothing else.
function(vesk_include_tree name)
  set(tree ${VESK_LAYERS_DIR}/${name})
  file(REMOVE_RECURSE ${tree})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${tree}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${tree}/${path} SYMBOLIC)
  endforeach()
endfunction()

# vesk_add_layer(<target> <folder> SOURCES <glob>...): the layer of <folder>,
# seeing its own folder and those before it in VESK_LAYERS, and linking the
# layer added before it. Layers are added in the order of VESK_LAYERS.
function(vesk_add_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES")
  list(FIND VESK_LAYERS ${folder} index)
  get_property(below GLOBAL PROPERTY VESK_LAYER_TARGETS)
  list(LENGTH below added)
  if(NOT index EQUAL added)
    message(FATAL_ERROR "${folder} is not the next layer of VESK_LAYERS")
  endif()
  math(EXPR count "${index} + 1")
  list(SUBLIST VESK_LAYERS 0 ${count} visible)
  vesk_include_tree(${folder} ${visible})

  file(GLOB sources CONFIGURE_DEPENDS ${arg_SOURCES})
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${VESK_LAYERS_DIR}/${folder})
  # Compiled into VeskLib: VESK_EXPORT marks what the library exports.
  target_compile_definitions(${target} PRIVATE VeskLib_EXPORTS)
  if(below)
    list(GET below -1 next_below)
    target_link_libraries(${target} PUBLIC ${next_below})
  endif()
  set_property(GLOBAL APPEND PROPERTY VESK_LAYER_TARGETS ${target})

  # The layer with the layers below and the libraries they name, linked
  # without undefined symbols: a call into a higher layer does not link
  # even when it compiles. The engine layer's check is VeskLib itself.
  get_property(layers GLOBAL PROPERTY VESK_LAYER_TARGETS)
  if(VESK_LINK_CHECKS AND NOT folder STREQUAL "engine")
    add_library(${target}LinkCheck SHARED)
    target_link_libraries(${target}LinkCheck PRIVATE ${layers})
    target_link_options(${target}LinkCheck PRIVATE -Wl,--no-undefined)
    set_target_properties(${target}LinkCheck PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${VESK_LAYERS_DIR}/link-check)
  endif()
endfunction()

# A shared object linked with --no-undefined names every library it uses.
# Clang's sanitizer run-times are linked into programs only, so that its
# sanitizer builds leave the check out.
if(VESK_SANITIZE STREQUAL "" OR CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VESK_LINK_CHECKS ON)
else()
  set(VESK_LINK_CHECKS OFF)
endif()
