# The DOS programs, made by a second configure of this project for DOS
# (dos_toolchain.cmake) in DOORHOP_DOS_DIR, as a step of the host's build:
# each host build directory has its own. Where the DOS toolchain is
# missing, the host builds alone, and DOORHOP_DOS_MISSING says why (the
# tests' skips and make dos say it too).
option(DOORHOP_DOS "Build the DOS program too (needs clang, lld and g++-multilib)" ON)
set(DOORHOP_DOS_DIR ${CMAKE_BINARY_DIR}/dos)
set(DOORHOP_DOS_ARCHIVE ${DOORHOP_DOS_DIR}/doorhop-${PROJECT_VERSION}-dos.zip)

if(NOT DOORHOP_DOS)
  set(DOORHOP_DOS_MISSING "the DOS build is switched off (DOORHOP_DOS=OFF)")
else()
  include(cmake/dos_tools.cmake)
  if(NOT DOORHOP_DOS_MISSING)
    # Without g++-multilib the DOS target has no C++ library headers.
    set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/dos_headers.cc)
    file(WRITE ${probe} "#include <string>\n")
    execute_process(
      COMMAND ${DOORHOP_DOS_CXX} ${DOORHOP_DOS_TARGET} -ffreestanding -fno-exceptions -fsyntax-only ${probe}
      RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
      set(DOORHOP_DOS_MISSING "the i386 C++ headers are not installed (Debian: g++-multilib)")
    endif()
  endif()
endif()

include(cmake/cross_build.cmake)
doorhop_cross_build(dos DOS ${DOORHOP_DOS_DIR} dos_toolchain.cmake "${DOORHOP_DOS_MISSING}")
