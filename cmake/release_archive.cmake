# The release archive of a build, made by its target dist:
# doorhop_release_archive(LABEL ARCHIVE PROGRAM FILE...) packs the program
# of the target PROGRAM and the FILEs, each by its own name, into ARCHIVE
# with zip. Where zip is missing, dist says so and fails.
function(doorhop_release_archive label archive program)
  set(names $<TARGET_FILE_NAME:${program}>)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    list(APPEND names ${name})
  endforeach()
  find_program(DOORHOP_ZIP zip)
  if(NOT DOORHOP_ZIP)
    add_custom_target(dist
      COMMAND ${CMAKE_COMMAND} -E echo "No ${label} release archive: zip is not installed (Debian: zip)"
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
    return()
  endif()
  set(files $<TARGET_FILE:${program}> ${ARGN})
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -rf release ${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory release
    COMMAND ${CMAKE_COMMAND} -E copy ${files} release
    COMMAND ${CMAKE_COMMAND} -E chdir release ${DOORHOP_ZIP} -q -X -D ${archive} ${names}
    DEPENDS ${files}
    COMMENT "The ${label} release: ${archive}"
    VERBATIM)
  add_custom_target(dist ALL DEPENDS ${archive})
endfunction()
