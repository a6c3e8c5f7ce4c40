# The DOS build's tools, found for the toolchain file and for the host
# configure that decides whether it can make the DOS build. Sets
# DOORHOP_DOS_MISSING to the tool that is missing and its Debian package,
# or to "".
find_program(DOORHOP_DOS_CXX clang++)
find_program(DOORHOP_DOS_LINKER ld.lld)
if(NOT DOORHOP_DOS_CXX)
  set(DOORHOP_DOS_MISSING "clang++ is not installed (Debian: clang)")
elseif(NOT DOORHOP_DOS_LINKER)
  set(DOORHOP_DOS_MISSING "ld.lld is not installed (Debian: lld)")
else()
  set(DOORHOP_DOS_MISSING "")
endif()

# 16-bit code with 32-bit operand and address prefixes: a 386 or later.
set(DOORHOP_DOS_TARGET -m16 -march=i386)
