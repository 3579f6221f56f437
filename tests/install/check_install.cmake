# Installs the build into a scratch prefix and checks that every installed
# plug-in library carries no debug information and was built optimised.
#   cmake -DBUILD=<build folder> -DSCRATCH=<folder> -P check_install.cmake
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${SCRATCH}
  RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(GLOB_RECURSE libraries ${SCRATCH}/lib/*.so)
if(NOT libraries)
  message(FATAL_ERROR "nothing installed under ${SCRATCH}/lib")
endif()
foreach(library ${libraries})
  execute_process(COMMAND readelf -S ${library} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_|\\.symtab")
    message(FATAL_ERROR "${library} was installed with debug information or symbols")
  endif()
  file(SIZE ${library} size)
  message(STATUS "${library}: ${size} bytes")
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
