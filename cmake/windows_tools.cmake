# The Windows build's compiler, found for the toolchain file and for the
# host configure that decides whether it can make the Windows build. Sets
# DOORHOP_WINDOWS_MISSING to what is missing and its Debian package, or
# to "".
find_program(DOORHOP_WINDOWS_CXX x86_64-w64-mingw32-g++)
if(NOT DOORHOP_WINDOWS_CXX)
  set(DOORHOP_WINDOWS_MISSING
      "x86_64-w64-mingw32-g++ is not installed (Debian: g++-mingw-w64-x86-64)")
else()
  set(DOORHOP_WINDOWS_MISSING "")
endif()
