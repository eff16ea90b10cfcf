# The two commands that do everything on a fresh machine:
#   make run    build the program alone and run it here (make run DIR=~/doors/mydoor: there)
#   make test   build everything and run every test
# And, for installing it:
#   make install   install the program and its manual page under PREFIX (honours DESTDIR)
#   make deb       build the Debian package $(PROGRAM_BUILD)/briskelm_<version>_<arch>.deb
# Each target installs only the Debian packages it uses (scripts/setup names the groups).
BUILD ?= build
# The program alone, without the tests, for make run, make install and make deb.
PROGRAM_BUILD ?= build-program
# The folder make run runs the program in, where it writes DOOR.SYS; a leading ~/ is the home.
DIR ?= .
RUN_DIR = $(patsubst ~/%,$(HOME)/%,$(patsubst ~,$(HOME),$(DIR)))
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# The developers' builds treat warnings as errors; a plain cmake build does not.
DEV_FLAGS = -DBRISKELM_WARNINGS_AS_ERRORS=ON
# The trees that make test runs the tests in ask for them, so that a missing test library fails
# the configure rather than leaving the tests out (a plain cmake build leaves them out).
WITH_TESTS = -DBRISKELM_TESTS=ON

PROGRAM_ONLY = -DBRISKELM_TESTS=OFF -DBRISKELM_BENCH=OFF
# One set-up at a time (apt-get takes a lock); the builds and tests run their own jobs.
.NOTPARALLEL:

.PHONY: all setup setup-program setup-build setup-test setup-package build run test program-build \
        install deb clean

all: build

setup:
	@scripts/setup
setup-program setup-build setup-test setup-package:
	@scripts/setup $(@:setup-%=%)

$(BUILD)/CMakeCache.txt: Makefile | setup-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WITH_TESTS) -DBRISKELM_BENCH=ON $(DEV_FLAGS)

build: setup-build $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what a user needs: the compiler and CMake, and the program's own sources.
run: program-build
	@cd "$(RUN_DIR)" && "$(CURDIR)/$(PROGRAM_BUILD)/briskelm"

test: setup-test build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory format
	@$(MAKE) --no-print-directory tidy
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz
	@$(MAKE) --no-print-directory compilers

# The checks that make test runs after the tests, each also a command of its own:
#   make sanitize   every test again, built with AddressSanitizer, UndefinedBehaviorSanitizer
#                   and the library's assertions in $(ASAN_BUILD); any report fails the run
#   make fuzz       each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 for a long run)
#   make tidy       clang-tidy with the checks of .clang-tidy over the program and fuzz targets
#   make format     clang-format finds every source file formatted as .clang-format says
#   make compilers  the program alone (no tests) built without a warning by g++ -O3 (Release)
#                   in $(GCC_RELEASE_BUILD) and by clang++ (Release) in $(CLANG_BUILD)
ASAN_BUILD ?= build-asan
GCC_RELEASE_BUILD ?= build-gcc-release
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 8
# A report stops the process at once, with a non-zero status; leaks are reported at exit. The
# end-to-end tests run the sanitized program, which inherits these.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1 \
                UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
# The sanitizers cannot run this test: with no file handle left, the vptr check cannot probe
# memory (it needs a pipe) and reports every virtual call as a bad one. It runs in $(BUILD).
SANITIZE_SKIP = ^PosixOutputFilesTest\.NoHandleLeftIsTooManyFiles$$

.PHONY: sanitize fuzz tidy format compilers

$(ASAN_BUILD)/CMakeCache.txt: Makefile | setup-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBRISKELM_SANITIZE=ON $(WITH_TESTS) -DBRISKELM_BENCH=OFF \
	      $(DEV_FLAGS)

sanitize: setup-test $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -E '$(SANITIZE_SKIP)'

fuzz: setup-test
	JOBS=$(JOBS) fuzz/run -t $(FUZZ_SECONDS)

tidy: setup-test $(BUILD)/CMakeCache.txt
	BUILD=$(BUILD) JOBS=$(JOBS) scripts/check-tidy

format: setup-test
	scripts/check-format

# The program alone, as users and packagers build it with these compilers: cheap enough for
# every make test (the tests themselves are built in $(BUILD)). A fresh cache each time: when
# the compiler in a cache changes, CMake empties it and drops the other settings given with it.
$(GCC_RELEASE_BUILD)/CMakeCache.txt: Makefile | setup-test
	cmake --fresh -S . -B $(GCC_RELEASE_BUILD) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release \
	      $(PROGRAM_ONLY) $(DEV_FLAGS)
$(CLANG_BUILD)/CMakeCache.txt: Makefile | setup-test
	cmake --fresh -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
	      $(PROGRAM_ONLY) $(DEV_FLAGS)

compilers: setup-test $(GCC_RELEASE_BUILD)/CMakeCache.txt $(CLANG_BUILD)/CMakeCache.txt
	cmake --build $(GCC_RELEASE_BUILD) -j $(JOBS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)

# Running, installing and packaging build the program alone, so they need neither the test
# libraries nor the test tools. The flags are the user's: a new compiler's new warning fails no
# install.
$(PROGRAM_BUILD)/CMakeCache.txt: Makefile | setup-program
	cmake -S . -B $(PROGRAM_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(PROGRAM_ONLY)

program-build: setup-program $(PROGRAM_BUILD)/CMakeCache.txt
	cmake --build $(PROGRAM_BUILD) -j $(JOBS)

# Stripped, as the package installs it.
install: program-build
	DESTDIR="$(DESTDIR)" cmake --install $(PROGRAM_BUILD) --prefix "$(PREFIX)" --strip

# lintian fails the package on any error it finds (README's Packaging says what it still warns).
deb: setup-package program-build
	cd $(PROGRAM_BUILD) && cpack -G DEB
	lintian --fail-on error $(PROGRAM_BUILD)/briskelm_*.deb

# The key tables of docs/keymap.md and of the manual page's KEYS section, made again from the
# decoder's and the line editor's tables; a test fails while the committed ones differ.
.PHONY: keymap
keymap: build
	$(BUILD)/tools/briskelm_keymap_doc .

# docs/screen.svg, the README's picture of a run, drawn again from the program in $(BUILD); a
# test of e2e_tests fails while the committed picture differs from what the program draws.
.PHONY: screenshot
screenshot: build
	$(BUILD)/tests/briskelm_screenshot docs/screen.svg

clean:
	rm -rf $(BUILD) $(PROGRAM_BUILD) $(ASAN_BUILD) $(GCC_RELEASE_BUILD) $(CLANG_BUILD) build-fuzz
