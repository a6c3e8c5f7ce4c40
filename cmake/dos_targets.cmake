# What the DOS configure (dos_toolchain.cmake) builds, in its build
# directory: DOORHOP.EXE with its link map DOORHOP.MAP; measure/DOORHOP.EXE,
# the same program built to write to MEMORY.TXT at its end how much heap
# and stack the run used (for make bench); PROBE.EXE, the DOS services
# alone through the seam's file contract (for the tests); and the release
# archive.
enable_language(ASM)

set(msdos src/platform/msdos)
set(runtime ${msdos}/runtime)
set(linker_script ${CMAKE_SOURCE_DIR}/${runtime}/doorhop.ld)

# Everything here is compiled alike: the program's code, the runtime's,
# the probe's. The objects are LLVM bitcode, and the link optimises them
# as one program (-flto): calls through the platform interfaces go
# straight to the one implementation there is (-fwhole-program-vtables,
# nothing being seen from outside). A switch tests its cases one by one
# rather than through a table of addresses, and the stack is kept to 4
# bytes rather than padded to 16 at every call. The machine outliner is
# left off: the some 480 bytes it saves cost a call and a return in the
# code that runs for every byte and every item. These are here rather
# than among the toolchain's flags, which a build directory keeps from
# its first configure.
include_directories(src)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${DOORHOP_WARNINGS}>"
  "$<$<COMPILE_LANGUAGE:CXX>:-flto;-fwhole-program-vtables;-fvisibility=hidden>"
  "$<$<COMPILE_LANGUAGE:CXX>:-fno-jump-tables;-mstack-alignment=4>")
add_link_options(--lto-whole-program-visibility)

# An MZ executable `name`.EXE in `directory` of the build, from `ARGN`.
function(dos_executable target directory name)
  add_executable(${target} ${ARGN})
  target_link_options(${target} PRIVATE "SHELL:-T ${linker_script}")
  set_target_properties(${target} PROPERTIES
    LINKER_LANGUAGE CXX
    LINK_DEPENDS ${linker_script}
    OUTPUT_NAME ${name}
    SUFFIX .EXE
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${directory})
endfunction()

# The program's own code on DOS's services, and the rest of the runtime:
# the plain and the measuring build share these objects.
add_library(dos_program OBJECT ${DOORHOP_CORE_SOURCES}
  ${msdos}/ctrl_break_word.cc
  ${msdos}/dos_error.cc
  ${msdos}/msdos_display.cc
  ${msdos}/msdos_dos.cc
  ${msdos}/msdos_keyboard.cc
  ${msdos}/msdos_memory.cc
  ${msdos}/msdos_platform.cc
  src/main.cc
)
# The DOS build is compiled for the least size (-Oz), all but the code of
# a typical run's loops, which is compiled -Os: every byte printed, every
# byte of an item and of a path, every block of the heap, and the bridge
# that the whole-program link inlines them into. That costs some 900 bytes
# in the loops; in the bridge's files -Os is also the smaller. -Os on
# msdos_dos.cc would take the image past its 32 KiB.
set_source_files_properties(src/textio/console.cc src/textio/item_reader.cc
  src/textio/file_names.cc src/textio/program.cc src/textio/message_text.cc
  ${runtime}/heap.cc src/platform/status.cc ${msdos}/msdos_display.cc
  ${msdos}/msdos_keyboard.cc ${msdos}/msdos_platform.cc src/bridge/run_sequence.cc
  src/bridge/bridge_config.cc src/bridge/door_file.cc src/bridge/launch_command.cc
  src/bridge/banner.cc src/bridge/failure_path.cc PROPERTIES COMPILE_OPTIONS -Os)
add_library(dos_runtime OBJECT
  ${runtime}/c_library.cc
  ${runtime}/cxx_support.cc
  ${runtime}/heap.cc
  ${runtime}/memory.cc
)
# The runtime's start, the two files that read DOORHOP_MEASURE_MEMORY: the
# measuring build compiles them again, with it.
set(dos_start ${runtime}/runtime.cc ${runtime}/start.S)
add_library(dos_start OBJECT ${dos_start})

dos_executable(doorhop_dos . DOORHOP
  $<TARGET_OBJECTS:dos_program> $<TARGET_OBJECTS:dos_runtime> $<TARGET_OBJECTS:dos_start>)
target_link_options(doorhop_dos PRIVATE -Map=${CMAKE_BINARY_DIR}/DOORHOP.MAP)

dos_executable(doorhop_dos_measure measure DOORHOP
  ${dos_start} $<TARGET_OBJECTS:dos_program> $<TARGET_OBJECTS:dos_runtime>)
target_compile_definitions(doorhop_dos_measure PRIVATE DOORHOP_MEASURE_MEMORY)

dos_executable(dos_contract_probe . PROBE
  tests/dos/dos_contract_probe.cc
  src/platform/contract/file_contract.cc
  src/platform/contract/file_contract_report.cc
  src/platform/status.cc
  ${msdos}/ctrl_break_word.cc
  ${msdos}/dos_error.cc
  ${msdos}/msdos_dos.cc
  $<TARGET_OBJECTS:dos_runtime> $<TARGET_OBJECTS:dos_start>)
target_link_options(dos_contract_probe PRIVATE --defsym=__max_file=0xC000)

# The release, as BBS files are shared: the program, a sample
# configuration, the manual and the archive's description, in one ZIP.
set(archive ${CMAKE_BINARY_DIR}/doorhop-${PROJECT_VERSION}-dos.zip)
include(${CMAKE_SOURCE_DIR}/cmake/release_archive.cmake)
doorhop_release_archive(DOS ${archive} doorhop_dos
  ${CMAKE_SOURCE_DIR}/examples/bbs/DOORHOP.CFG
  ${CMAKE_SOURCE_DIR}/dist/DOORHOP.DOC
  ${CMAKE_SOURCE_DIR}/dist/FILE_ID.DIZ)
