# The language and the warnings of every build of doorhop: the host's,
# the DOS build's and the tests'. Included by CMakeLists.txt, which every
# configure runs.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

set(DOORHOP_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wold-style-cast -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # -Wno-restrict: GCC 12 warns falsely on "literal" + std::string.
  list(APPEND DOORHOP_WARNINGS -Wshadow=local -Wno-restrict)
else()
  list(APPEND DOORHOP_WARNINGS -Wshadow-uncaptured-local)
endif()
# Tests set up faults with designated initializers that leave the rest default.
set(DOORHOP_TEST_WARNINGS ${DOORHOP_WARNINGS} -Wno-missing-field-initializers)
