# A build of this project for another machine, by a configure of its own
# with a toolchain file of this folder, made in the host's build directory
# as a step of the host's build: doorhop_cross_build(NAME LABEL DIRECTORY
# TOOLCHAIN MISSING) adds the targets NAME (the programs) and dist_NAME
# (the release archive), and the step doorhop_NAME they depend on. Where
# MISSING, the reason the build cannot be made, is not empty, both targets
# say it, fail, and nothing else is added.
function(doorhop_cross_build name label directory toolchain missing)
  if(missing)
    message(STATUS "No ${label} build: ${missing}")
    foreach(target ${name} dist_${name})
      add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -E echo "No ${label} build: ${missing}"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
    endforeach()
    return()
  endif()
  include(ExternalProject)
  ExternalProject_Add(doorhop_${name}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${directory}
    PREFIX ${CMAKE_BINARY_DIR}/CMakeFiles/doorhop_${name}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/${toolchain}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  add_custom_target(${name} DEPENDS doorhop_${name})
  # The build makes the archive where zip is installed; otherwise its
  # dist says so and fails.
  add_custom_target(dist_${name}
    COMMAND ${CMAKE_COMMAND} --build ${directory} --target dist
    DEPENDS doorhop_${name}
    VERBATIM)
endfunction()
