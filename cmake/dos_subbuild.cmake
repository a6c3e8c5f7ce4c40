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

if(DOORHOP_DOS_MISSING)
  message(STATUS "No DOS build: ${DOORHOP_DOS_MISSING}")
  foreach(target dos dist_dos)
    add_custom_target(${target}
      COMMAND ${CMAKE_COMMAND} -E echo "No DOS build: ${DOORHOP_DOS_MISSING}"
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
  endforeach()
  return()
endif()

include(ExternalProject)
ExternalProject_Add(doorhop_dos
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${DOORHOP_DOS_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/CMakeFiles/doorhop_dos
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/dos_toolchain.cmake
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
add_custom_target(dos DEPENDS doorhop_dos)
# The DOS build makes the archive where zip is installed; otherwise its
# dist says so and fails.
add_custom_target(dist_dos
  COMMAND ${CMAKE_COMMAND} --build ${DOORHOP_DOS_DIR} --target dist
  DEPENDS doorhop_dos
  VERBATIM)
