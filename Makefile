# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps test-deps configure build run test clean

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

configure:
	@cmake --preset default >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the trainer and its course, so it starts without waiting for the test suite to build.
run: deps configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target beugungstraining course
	cd $(BUILD_DIR) && ./beugungstraining

test: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The program writes Bilanz.txt into its own folder, so the default prefix is one the user owns.
PREFIX ?= $(HOME)/.local
.PHONY: install uninstall

install: deps build
	cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	@echo "Start it with $(PREFIX)/bin/beugungstraining or from the menu of the desktop."

# Removes what install_manifest.txt lists; Bilanz.txt was never listed and stays.
uninstall:
	cmake -DMANIFEST=$(abspath $(BUILD_DIR))/install_manifest.txt -P packaging/uninstall.cmake

clean:
	rm -rf $(BUILD_DIR)
