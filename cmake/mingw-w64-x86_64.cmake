# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-build for Windows x64 with Debian's mingw-w64. The POSIX-thread variant
# of the compiler is the one whose C++ library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZENDRIK_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
