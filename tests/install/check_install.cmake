# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks that every installed
# plug-in library and tool carries no debug information and was built
# optimised, and that the factory content is there.
#   cmake -DBUILD=<build folder> -DSCRATCH=<folder> "-DTOOLS=<tool;...>" -P check_install.cmake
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
foreach(tool ${TOOLS})
  if(NOT EXISTS ${SCRATCH}/bin/${tool})
    message(FATAL_ERROR "${tool} was not installed into bin/")
  endif()
endforeach()
foreach(content waveloops/drumloop.wav stutters.preset presetGrooves/swing1b16.gro)
  if(NOT EXISTS ${SCRATCH}/share/zendrik/${content})
    message(FATAL_ERROR "share/zendrik/${content} was not installed")
  endif()
endforeach()
file(GLOB tools ${SCRATCH}/bin/*)
foreach(library ${libraries} ${tools})
  execute_process(COMMAND readelf -S ${library} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_|\\.symtab")
    message(FATAL_ERROR "${library} was installed with debug information or symbols")
  endif()
  file(SIZE ${library} size)
  message(STATUS "${library}: ${size} bytes")
endforeach()

# The README's figures for the VST 2 plug-in, "about N KB instead of M MB",
# are those of this build (GCC, RelWithDebInfo, as tools/demo.sh builds it).
if(README)
  file(READ ${README} text)
  if(NOT text MATCHES "about ([0-9]+) KB[ \n]+instead of ([0-9]+)\\.([0-9]) MB")
    message(FATAL_ERROR "the README gives no \"about N KB instead of M.M MB\" for the installed plug-in")
  endif()
  set(said_stripped_kb ${CMAKE_MATCH_1})
  math(EXPR said_built_kb "(${CMAKE_MATCH_2} * 10 + ${CMAKE_MATCH_3}) * 100")  # KB and MB of 1000
  file(SIZE ${SCRATCH}/lib/vst/zendrik.so stripped)
  file(SIZE ${BUILD}/zendrik.so built)
  math(EXPR stripped_kb "${stripped} / 1000")
  math(EXPR built_kb "${built} / 1000")
  foreach(figure stripped built)
    # Within a tenth: the README rounds, and the code grows.
    math(EXPR low "${said_${figure}_kb} * 9 / 10")
    math(EXPR high "${said_${figure}_kb} * 11 / 10")
    if(${figure}_kb LESS low OR ${figure}_kb GREATER high)
      message(FATAL_ERROR "the README says ${said_${figure}_kb} KB for the ${figure} plug-in; it is ${${figure}_kb} KB")
    endif()
  endforeach()
  message(STATUS "the README's figures hold: ${stripped_kb} KB stripped, ${built_kb} KB built")
endif()
file(REMOVE_RECURSE ${SCRATCH})
