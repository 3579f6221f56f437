# SPDX-License-Identifier: GPL-3.0-or-later
# What both Windows toolchains share; ZENDRIK_MINGW_TRIPLE names the target.
set(CMAKE_C_COMPILER ${ZENDRIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENDRIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENDRIK_MINGW_TRIPLE}-windres)
# The system's mingw-w64 libraries, and those tools/windows-deps.sh built.
set(CMAKE_FIND_ROOT_PATH /usr/${ZENDRIK_MINGW_TRIPLE} ${ZENDRIK_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthreads go inside each binary, so that the DLL
# and the test programs need nothing beside them but the system's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)
