# What the Windows configure (windows_toolchain.cmake) builds, in its build
# directory: DOORHOP.EXE; the small programs of tests/windows/ that the
# tests run under wine (CONTRACT.EXE, the Windows services alone through
# the seam's file contract; CONSOLE.EXE, which sets the console up, runs
# the program on it and reads it back; and the stand-ins of the door
# scripts' test); and the release archive.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

include_directories(src)
add_compile_options(${DOORHOP_WARNINGS})
# The Win32 API in its wide-character form only, for Windows 7 and later.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

set(windows src/platform/windows)
# The services of Windows behind the seam, and the program's own code on
# them; the programs below share these objects.
add_library(windows_services STATIC ${DOORHOP_CORE_SOURCES}
  src/platform/shared/allocator_memory.cc
  src/platform/shared/cp437.cc
  src/platform/shared/dos_alias.cc
  ${windows}/break_keys.cc
  ${windows}/console_control.cc
  ${windows}/console_key.cc
  ${windows}/console_window.cc
  ${windows}/directory_cache.cc
  ${windows}/drive_walk.cc
  ${windows}/host_names.cc
  ${windows}/nt_files.cc
  ${windows}/windows_display.cc
  ${windows}/windows_dos.cc
  ${windows}/windows_error.cc
  ${windows}/windows_keyboard.cc
)
# NtCreateFile, which opens a name relative to a directory handle.
target_link_libraries(windows_services PUBLIC ntdll)

add_executable(doorhop_windows src/main.cc ${windows}/windows_platform.cc)
target_link_libraries(doorhop_windows PRIVATE windows_services)
set_target_properties(doorhop_windows PROPERTIES OUTPUT_NAME DOORHOP SUFFIX .EXE)

# The test programs, named as the tests copy them.
function(windows_test_program target name)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE windows_services)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX .EXE)
endfunction()
windows_test_program(windows_contract_runner CONTRACT tests/windows/contract_runner.cc
  src/platform/contract/file_contract.cc
  src/platform/contract/file_contract_report.cc)
windows_test_program(windows_recorder RECORD tests/windows/record.cc)
windows_test_program(windows_leftover LEFTOVER tests/windows/leftover.cc)
windows_test_program(windows_holder HOLD tests/windows/hold.cc)
windows_test_program(windows_console_tool CONSOLE tests/windows/console_tool.cc)

# The release, as the DOS one (dos_targets.cmake): the program, a sample
# configuration, the manual and the archive's description, in one ZIP
# whose name says Windows. The manual is DOORHOP.TXT, not .DOC: Windows
# opens a .TXT in Notepad, and a .DOC in a word processor.
set(archive ${CMAKE_BINARY_DIR}/doorhop-${PROJECT_VERSION}-win64.zip)
include(${CMAKE_SOURCE_DIR}/cmake/release_archive.cmake)
doorhop_release_archive(Windows ${archive} doorhop_windows
  ${CMAKE_SOURCE_DIR}/examples/bbs/DOORHOP.CFG
  ${CMAKE_SOURCE_DIR}/dist/windows/DOORHOP.TXT
  ${CMAKE_SOURCE_DIR}/dist/windows/FILE_ID.DIZ)
