# The Windows programs, made by a third configure of this project for
# Windows (windows_toolchain.cmake) in DOORHOP_WINDOWS_DIR, as a step of
# the host's build, as the DOS build is (dos_subbuild.cmake). Where the
# cross compiler is missing, the host builds without it, and
# DOORHOP_WINDOWS_MISSING says why (the tests' skips and make windows say
# it too).
option(DOORHOP_WINDOWS "Build the Windows program too (needs g++-mingw-w64-x86-64)" ON)
set(DOORHOP_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
set(DOORHOP_WINDOWS_ARCHIVE ${DOORHOP_WINDOWS_DIR}/doorhop-${PROJECT_VERSION}-win64.zip)

if(NOT DOORHOP_WINDOWS)
  set(DOORHOP_WINDOWS_MISSING "the Windows build is switched off (DOORHOP_WINDOWS=OFF)")
else()
  include(cmake/windows_tools.cmake)
endif()

if(DOORHOP_WINDOWS_MISSING)
  message(STATUS "No Windows build: ${DOORHOP_WINDOWS_MISSING}")
  add_custom_target(windows
    COMMAND ${CMAKE_COMMAND} -E echo "No Windows build: ${DOORHOP_WINDOWS_MISSING}"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()

include(ExternalProject)
ExternalProject_Add(doorhop_windows
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${DOORHOP_WINDOWS_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/CMakeFiles/doorhop_windows
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/windows_toolchain.cmake
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
add_custom_target(windows DEPENDS doorhop_windows)
