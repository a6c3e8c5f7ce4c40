# A build of doorhop for Windows: a 64-bit console program for Windows 7
# or later, linked statically, so that it needs no DLL but the system's.
# Debian's mingw-w64 cross compiler builds it (g++-mingw-w64-x86-64).
#   cmake -S . -B DIRECTORY -DCMAKE_TOOLCHAIN_FILE=cmake/windows_toolchain.cmake
# The host's configure makes this build in its build/windows
# (windows_subbuild.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DOORHOP_PLATFORM windows)

include(${CMAKE_CURRENT_LIST_DIR}/windows_tools.cmake)
if(DOORHOP_WINDOWS_MISSING)
  message(FATAL_ERROR "No Windows build: ${DOORHOP_WINDOWS_MISSING}")
endif()
set(CMAKE_CXX_COMPILER ${DOORHOP_WINDOWS_CXX})

# Libraries and headers come from the cross compiler's own tree only.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
