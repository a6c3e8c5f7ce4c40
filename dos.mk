# The DOS build: build-dos/DOORHOP.EXE, a tiny-model MZ executable for a 386
# or later under DOS 3.1 or later, from the program's own sources on DOS's
# services (src/platform/msdos/) and the program's own runtime
# (src/platform/msdos/runtime/). Debian's clang and lld build it, with the i386 headers of
# g++-multilib; nothing of a DOS C library is used. Included by Makefile.
DOS_DIR ?= build-dos
DOS_CXX ?= clang++
DOS_LD ?= ld.lld

# 16-bit code with 32-bit operand and address prefixes: a 386 or later.
# Arguments go in registers (-mregparm=3): the smallest code; everything
# is compiled here, so nothing else need agree.
DOS_TARGET = -m16 -march=i386
DOS_CXXFLAGS = $(DOS_TARGET) -std=c++20 -ffreestanding -fno-exceptions -fno-rtti \
  -fno-asynchronous-unwind-tables -fno-pic -fno-threadsafe-statics -Oz -mregparm=3 \
  -ffunction-sections -fdata-sections -Isrc -MMD -MP \
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wold-style-cast -Werror
DOS_LDFLAGS = -m elf_i386 -T src/platform/msdos/runtime/doorhop.ld --gc-sections --icf=all

# The program's own logic is what the Linux build links as doorhop_core.
DOS_CORE := $(shell sed -n '/^set(DOORHOP_CORE_SOURCES/,/^)/s/^ *\(src\/[^ ]*\.cc\).*/\1/p' CMakeLists.txt)
DOS_RUNTIME := $(filter-out %_test.cc,$(wildcard src/platform/msdos/runtime/*.cc))
DOS_SOURCES := $(DOS_CORE) $(filter-out %_test.cc,$(wildcard src/platform/msdos/*.cc)) \
  $(DOS_RUNTIME) src/main.cc

DOS_OBJECTS := $(patsubst src/%,$(DOS_DIR)/obj/%.o,$(DOS_SOURCES)) $(DOS_DIR)/obj/platform/msdos/runtime/start.S.o

# The build that measures (dos-measure, below) differs only in the files
# that read DOORHOP_MEASURE_MEMORY; the rest are the plain build's objects.
DOS_MEASURED := platform/msdos/runtime/runtime.cc.o platform/msdos/runtime/start.S.o
DOS_MEASURE_OBJECTS := $(filter-out $(addprefix $(DOS_DIR)/obj/,$(DOS_MEASURED)),$(DOS_OBJECTS)) \
  $(addprefix $(DOS_DIR)/measure/,$(DOS_MEASURED))

.PHONY: dos dos-if-possible dos-measure dos-probe dist

dos: $(DOS_DIR)/DOORHOP.EXE

# For make test: the DOS build where its toolchain is there, else a note;
# the DOSBox tests then skip themselves.
DOS_TOOLCHAIN = printf '\#include <string>\nint f() { return 0; }\n' | \
  $(DOS_CXX) $(DOS_TARGET) -std=c++20 -ffreestanding -fno-exceptions -x c++ -c - -o /dev/null \
  >/dev/null 2>&1 && command -v $(DOS_LD) >/dev/null
DOS_GOAL ?= dos
dos-if-possible:
	@if $(DOS_TOOLCHAIN); then \
	  $(MAKE) --no-print-directory -f Makefile $(DOS_GOAL) && \
	  if [ "$(DOS_GOAL)" = dos ]; then \
	    $(MAKE) --no-print-directory -f Makefile dos-probe && \
	    if command -v zip >/dev/null; then $(MAKE) --no-print-directory -f Makefile dist; else \
	      echo "SKIPPED: make dist needs zip (Debian: zip)"; fi; \
	  fi; \
	else \
	  echo "SKIPPED: the DOS build needs clang, lld and g++-multilib (Debian packages)"; \
	fi

# The same program, built to write how much heap and stack a run used to
# MEMORY.TXT at its end: what make bench reports.
dos-measure: $(DOS_DIR)/measure/DOORHOP.EXE

$(DOS_DIR)/DOORHOP.EXE: $(DOS_OBJECTS) src/platform/msdos/runtime/doorhop.ld
	$(DOS_LD) $(DOS_LDFLAGS) -Map=$(DOS_DIR)/DOORHOP.MAP --oformat binary $(DOS_OBJECTS) -o $@

$(DOS_DIR)/measure/DOORHOP.EXE: $(DOS_MEASURE_OBJECTS) src/platform/msdos/runtime/doorhop.ld
	$(DOS_LD) $(DOS_LDFLAGS) --oformat binary $(DOS_MEASURE_OBJECTS) -o $@

# The DOS services alone, run through the seam's file contract, for the
# tests (tests/dos/dos_contract_probe.cc).
DOS_PROBE_OBJECTS := $(patsubst src/%,$(DOS_DIR)/obj/%.o,src/platform/status.cc \
  src/platform/msdos/ctrl_break_word.cc src/platform/msdos/dos_error.cc \
  src/platform/msdos/msdos_dos.cc src/platform/contract/file_contract.cc \
  src/platform/contract/file_contract_report.cc \
  $(DOS_RUNTIME)) \
  $(DOS_DIR)/obj/platform/msdos/runtime/start.S.o $(DOS_DIR)/probe/dos_contract_probe.cc.o
dos-probe: $(DOS_DIR)/PROBE.EXE

$(DOS_DIR)/PROBE.EXE: $(DOS_PROBE_OBJECTS) src/platform/msdos/runtime/doorhop.ld
	$(DOS_LD) $(DOS_LDFLAGS) --oformat binary $(DOS_PROBE_OBJECTS) -o $@

$(DOS_DIR)/probe/%.cc.o: tests/dos/%.cc dos.mk
	@mkdir -p $(@D)
	$(DOS_CXX) $(DOS_CXXFLAGS) -c $< -o $@

define dos_rules
$(1)/%.cc.o: src/%.cc dos.mk
	@mkdir -p $$(@D)
	$$(DOS_CXX) $$(DOS_CXXFLAGS) $(2) -c $$< -o $$@
$(1)/%.cpp.o: src/%.cpp dos.mk
	@mkdir -p $$(@D)
	$$(DOS_CXX) $$(DOS_CXXFLAGS) $(2) -c $$< -o $$@
$(1)/%.S.o: src/%.S dos.mk
	@mkdir -p $$(@D)
	$$(DOS_CXX) $$(DOS_TARGET) $(2) -MMD -MP -c $$< -o $$@
endef
$(eval $(call dos_rules,$(DOS_DIR)/obj,))
$(eval $(call dos_rules,$(DOS_DIR)/measure,-DDOORHOP_MEASURE_MEMORY))

-include $(DOS_OBJECTS:.o=.d) $(DOS_MEASURE_OBJECTS:.o=.d) $(DOS_DIR)/probe/dos_contract_probe.cc.d

# The release, as BBS files are shared: the program, a sample
# configuration, the manual and the archive's description, in one ZIP.
DIST_FILES = $(DOS_DIR)/DOORHOP.EXE examples/bbs/DOORHOP.CFG dist/DOORHOP.DOC dist/FILE_ID.DIZ
dist: $(DOS_DIR)/DOORHOP.ZIP

$(DOS_DIR)/DOORHOP.ZIP: $(DIST_FILES)
	rm -rf $(DOS_DIR)/release $@
	mkdir -p $(DOS_DIR)/release
	cp $(DIST_FILES) $(DOS_DIR)/release/
	cd $(DOS_DIR)/release && zip -q -X -D ../DOORHOP.ZIP DOORHOP.EXE DOORHOP.CFG DOORHOP.DOC FILE_ID.DIZ
