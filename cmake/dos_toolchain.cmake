# A build of doorhop for DOS: a tiny-model MZ executable for a 386 or
# later under DOS 3.1 or later. Debian's clang and lld build it, with the
# i386 headers of g++-multilib. No DOS C library is used; the runtime is
# the program's own (src/platform/msdos/runtime/).
#   cmake -S . -B DIRECTORY -DCMAKE_TOOLCHAIN_FILE=cmake/dos_toolchain.cmake
# The host's configure makes this build in its build/dos (dos_subbuild.cmake).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(DOORHOP_PLATFORM msdos)

include(${CMAKE_CURRENT_LIST_DIR}/dos_tools.cmake)
if(DOORHOP_DOS_MISSING)
  message(FATAL_ERROR "No DOS build: ${DOORHOP_DOS_MISSING}")
endif()
set(CMAKE_CXX_COMPILER ${DOORHOP_DOS_CXX})
set(CMAKE_ASM_COMPILER ${DOORHOP_DOS_CXX})
set(CMAKE_LINKER ${DOORHOP_DOS_LINKER})

# Freestanding, without exceptions or RTTI, for the smallest code:
# arguments go in registers (-mregparm=3); everything is compiled here, so
# nothing else need agree.
string(JOIN " " CMAKE_CXX_FLAGS_INIT ${DOORHOP_DOS_TARGET} -ffreestanding -fno-exceptions
       -fno-rtti -fno-asynchronous-unwind-tables -fno-pic -fno-threadsafe-statics -Oz
       -mregparm=3 -ffunction-sections -fdata-sections)
string(JOIN " " CMAKE_ASM_FLAGS_INIT ${DOORHOP_DOS_TARGET})

# lld links the objects alone, with no C library, into the flat file that
# the linker script lays out (dos_targets.cmake names it). Nothing can
# link a test program, so the compiler checks only compile.
set(CMAKE_CXX_LINK_EXECUTABLE "<CMAKE_LINKER> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m elf_i386 --gc-sections --icf=all --oformat binary")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
