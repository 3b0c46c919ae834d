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

# For each folder below `parent`: add_subdirectory when it has a CMakeLists.txt,
# otherwise call `make_target` with DIR <folder> when it holds .cpp files.
function(pulsereel_add_folders parent make_target)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${parent}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    elseif(IS_DIRECTORY ${child})
      file(GLOB child_sources ${child}/*.cpp)
      if(child_sources)
        cmake_language(CALL ${make_target} DIR ${child})
      endif()
    endif()
  endforeach()
endfunction()
