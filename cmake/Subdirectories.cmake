# Each layer is one library whose parts live in sub-folders with their own
# CMakeLists.txt; adding a part never edits the layer's list.
function(pulsereel_add_parts)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# Adds the .cpp files of the calling folder to a layer's library.
function(pulsereel_sources target)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  target_sources(${target} PRIVATE ${sources})
endfunction()
