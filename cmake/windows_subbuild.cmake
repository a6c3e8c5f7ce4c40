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

include(cmake/cross_build.cmake)
doorhop_cross_build(windows Windows ${DOORHOP_WINDOWS_DIR} windows_toolchain.cmake
                    "${DOORHOP_WINDOWS_MISSING}")
