# The front of the build. CMake describes what is built (CMakeLists.txt);
# these are the commands the README documents:
#   make            build/doorhop, and the tests, the DOS program and the
#                   Windows program where their tools are installed
#   make demo       build/doorhop alone, run on the sample BBS tree
#   make test       every test: each fuzz target for a short while, the
#                   suite under AddressSanitizer and UndefinedBehaviorSanitizer,
#                   the plain suite with the DOS program in DOSBox; then
#                   what was skipped, and why
#   make fuzz       each fuzz target for FUZZ_SECONDS
#   make dos        the DOS program, build/dos/DOORHOP.EXE
#   make windows    the Windows program, build/windows/DOORHOP.EXE
#   make dist       the release archives, build/dos/doorhop-VERSION-dos.zip
#                   and build/windows/doorhop-VERSION-win64.zip
#   make bench      speed, size and memory against their targets
#   make install    build/doorhop and its manual page under PREFIX
#                   (/usr/local), DESTDIR in front; make uninstall removes them
#   make clean
# CMAKE_OPTIONS passes options to the configure of build/, for instance
# CMAKE_OPTIONS="-DDOORHOP_STATIC=OFF -DBUILD_TESTING=OFF".
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SMOKE_SECONDS ?= 10
FUZZ_SECONDS ?= 300
# The short runs of make test start from a fixed seed, so that they are the
# same every time; make fuzz takes a new seed each time.
FUZZ_SEED ?= 1
PREFIX ?= /usr/local
DESTDIR ?=
CMAKE_OPTIONS ?=
CTEST = ctest --output-on-failure -j $(JOBS) --output-junit test-results.xml

.PHONY: all build configure demo test test-plain test-sanitize test-fuzz fuzz dos windows dist bench \
  install uninstall clean

all: build

# build/ is configured the first time only, or again when CMAKE_OPTIONS
# are given (cmake --build configures it again itself when the CMake files
# change), so that a make install as root after make does not.
configure:
	@if [ ! -f build/CMakeCache.txt ] || [ -n "$(CMAKE_OPTIONS)" ]; then \
	  cmake -S . -B build $(CMAKE_OPTIONS); fi

build: configure
	cmake --build build -j $(JOBS)

demo: configure
	cmake --build build -j $(JOBS) --target doorhop
	@sh examples/run-demo.sh build/doorhop

dos windows dist: configure
	cmake --build build -j $(JOBS) --target $@

# One suite after the other, so that the timing-sensitive terminal tests
# never share the machine with a build; the plain suite runs last, and the
# list of what the three skipped closes the output.
SUITES = build-fuzz build-sanitize build
test:
	@for suite in $(SUITES); do rm -f $$suite/test-results.xml $$suite/skipped.txt; done
	$(MAKE) test-fuzz
	$(MAKE) test-sanitize
	$(MAKE) test-plain
	@sh tests/skip_summary.sh $(SUITES)

test-plain:
	cmake -S . -B build -DBUILD_TESTING=ON $(CMAKE_OPTIONS)
	cmake --build build -j $(JOBS)
	cd build && $(CTEST)

test-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOORHOP_SANITIZE=ON \
	  -DBUILD_TESTING=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && $(CTEST)

# The fuzz targets need clang with libFuzzer; without it they are skipped,
# and skipped.txt says so for the summary of make test.
# The probe runs only here, not on every call of make.
FUZZER_PROBE = printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' | \
	clang++ -fsanitize=fuzzer -x c++ - -o /dev/null >/dev/null 2>&1
FUZZER_MISSING = the fuzz targets: clang++ with libFuzzer is not installed (Debian: clang libclang-rt-14-dev)

test-fuzz:
	@if $(FUZZER_PROBE); then \
	  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DDOORHOP_FUZZ=ON -DDOORHOP_FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS) -DDOORHOP_FUZZ_SEED=$(FUZZ_SEED) && \
	  cmake --build build-fuzz -j $(JOBS) && \
	  cd build-fuzz && $(CTEST); \
	else \
	  echo "SKIPPED: $(FUZZER_MISSING)"; \
	  mkdir -p build-fuzz && echo "$(FUZZER_MISSING)" > build-fuzz/skipped.txt; \
	fi

fuzz:
	$(MAKE) test-fuzz FUZZ_SMOKE_SECONDS=$(FUZZ_SECONDS) FUZZ_SEED=0

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDOORHOP_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build build-bench -j $(JOBS)
	sh bench/run.sh build-bench
	@sh bench/dos.sh build-bench/dos build-bench/bench/dos

# Only the program is built to be installed: the tests and their
# GoogleTest are not needed.
install: configure
	cmake --build build -j $(JOBS) --target doorhop
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

uninstall: configure
	DESTDIR="$(DESTDIR)" cmake -DPREFIX="$(PREFIX)" -P build/uninstall.cmake

clean:
	rm -rf build build-sanitize build-fuzz build-bench
