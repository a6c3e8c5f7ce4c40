# Small DOS programs of our own, assembled with NASM (DOORHOP_NASM) into
# the current build directory: doorhop_nasm_programs(TARGET NAME...) makes
# NAME.COM, in upper case, of each NAME.asm of the current source
# directory, with the routines of tests/dos/tail.inc and exec.inc, and
# TARGET, built by default, of them all.
function(doorhop_nasm_programs target)
  set(includes ${CMAKE_SOURCE_DIR}/tests/dos/tail.inc ${CMAKE_SOURCE_DIR}/tests/dos/exec.inc)
  set(programs "")
  foreach(name ${ARGN})
    string(TOUPPER ${name}.com program)
    add_custom_command(OUTPUT ${program}
      COMMAND ${DOORHOP_NASM} -f bin -I ${CMAKE_SOURCE_DIR}/tests/dos/ -o ${program}
              ${CMAKE_CURRENT_SOURCE_DIR}/${name}.asm
      DEPENDS ${name}.asm ${includes}
      VERBATIM)
    list(APPEND programs ${program})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${programs})
endfunction()
