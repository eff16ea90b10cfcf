# The two commands that do everything on a fresh machine:
#   make run    build BRISKELM and run it in the current directory
#   make test   build everything and run every test
# And, for installing it:
#   make install   install the program and its manual page under PREFIX (honours DESTDIR)
#   make deb       build the Debian package $(BUILD)/briskelm_<version>_<arch>.deb
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# The developers' builds treat warnings as errors; a plain cmake build does not.
DEV_FLAGS = -DBRISKELM_WARNINGS_AS_ERRORS=ON

.PHONY: all setup build run test install deb clean

all: build

setup:
	@scripts/setup

$(BUILD)/CMakeCache.txt: Makefile | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/briskelm

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory format
	@$(MAKE) --no-print-directory tidy
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz

# The checks that make test runs after the tests, each also a command of its own:
#   make sanitize   every test again, built with AddressSanitizer, UndefinedBehaviorSanitizer
#                   and the library's assertions in $(ASAN_BUILD); any report fails the run
#   make fuzz       each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 for a long run)
#   make tidy       clang-tidy with the checks of .clang-tidy over the program and fuzz targets
#   make format     clang-format finds every source file formatted as .clang-format says
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 8
# A report stops the process at once, with a non-zero status; leaks are reported at exit. The
# end-to-end tests run the sanitized program, which inherits these.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1 \
                UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
# The sanitizers cannot run this test: with no file handle left, the vptr check cannot probe
# memory (it needs a pipe) and reports every virtual call as a bad one. It runs in $(BUILD).
SANITIZE_SKIP = ^PosixOutputFilesTest\.NoHandleLeftIsTooManyFiles$$

.PHONY: sanitize fuzz tidy format

$(ASAN_BUILD)/CMakeCache.txt: Makefile | setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBRISKELM_SANITIZE=ON -DBRISKELM_BENCH=OFF $(DEV_FLAGS)

sanitize: setup $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -E '$(SANITIZE_SKIP)'

fuzz: setup
	fuzz/run -t $(FUZZ_SECONDS)

tidy: setup $(BUILD)/CMakeCache.txt
	BUILD=$(BUILD) JOBS=$(JOBS) scripts/check-tidy

format: setup
	scripts/check-format

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: build
	cd $(BUILD) && cpack -G DEB

# docs/screen.svg, the README's picture of a run, drawn again from the program in $(BUILD); a
# test of e2e_tests fails while the committed picture differs from what the program draws.
.PHONY: screenshot
screenshot: build
	$(BUILD)/tests/briskelm_screenshot docs/screen.svg

clean:
	rm -rf $(BUILD)
