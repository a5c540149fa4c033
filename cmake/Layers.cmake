# Each layer is a library whose headers are reached as "<layer>/<Header>.h" and only by the
# targets that link it: the layer's folder is linked into a directory of its own under the
# build tree, and that directory alone is the layer's public include path. An include of a
# layer that a target does not link is not found, so a wrong dependency fails the build.
# ENTRY_POINTS names the folder's files that hold a main() of their own, left out of the library.
function(davururi_layer name)
  cmake_parse_arguments(LAYER "" "" "USES;ENTRY_POINTS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(entry ${LAYER_ENTRY_POINTS})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
  endforeach()
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${LAYER_USES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${LAYER_USES})
  endif()
endfunction()
