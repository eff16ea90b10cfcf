# The two commands that do everything on a fresh machine:
#   make run    build BRISKELM and run it in the current directory
#   make test   build everything and run every test
# And, for installing it:
#   make install   install the program and its manual page under PREFIX (honours DESTDIR)
#   make deb       build the Debian package $(BUILD)/briskelm_<version>_<arch>.deb
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all setup build run test install deb clean

all: build

setup:
	@scripts/setup

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/briskelm

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
