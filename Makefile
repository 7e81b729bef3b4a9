# SPDX-License-Identifier: GPL-3.0-or-later
# The two set-up commands: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps test-deps configure build run test clean check check-deps

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

configure:
	@cmake --preset default >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The trainer, its course and the three tools, so it starts without waiting for the test suite
# to build. The program and its course live in $(BUILD_DIR)/programm, which is also where its
# Bilanz.txt goes; the tools in $(BUILD_DIR).
RUN_TARGETS := beugungstraining course deklinationstabelle kursbau bilanz-diagramm
run: deps configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(RUN_TARGETS)
	$(BUILD_DIR)/beugungstraining

test: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Benchmarks of the load, the drill commands, the tools, start-up and peak memory; each goal is printed
# with its measured figure. Timings stay out of `make test`.
.PHONY: bench
bench: test-deps configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(RUN_TARGETS) bench_load bench_tools bare_dialog window_probe startup_parts
	bench/run.sh $(BUILD_DIR)

# A prefix the user owns needs no root; a system-wide one keeps each user's Bilanz.txt in
# ~/.local/share/beugungstraining.
PREFIX ?= $(HOME)/.local
.PHONY: install uninstall deb

install: deps build
	cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	@echo "Start it with $(PREFIX)/bin/beugungstraining or from the menu of the desktop."

# Removes every file that an install into PREFIX puts there, whichever install it was; the
# score log Bilanz.txt is never installed and stays.
uninstall: build
	cmake -DBUILD_DIR=$(abspath $(BUILD_DIR)) -DPREFIX="$(PREFIX)" -DCOMPONENT=beugungstraining \
	  -P packaging/uninstall.cmake

# $(BUILD_DIR)/beugungstraining_<version>_<arch>.deb with CPack, from a build with Debian's
# hardening flags of its own ($(BUILD_DIR)/deb); `apt install ./$(BUILD_DIR)/beugungstraining_*.deb`.
deb:
	@scripts/install-deps.sh --deb
	packaging/make-deb.sh $(BUILD_DIR) $(JOBS)

# Windows: build/windows/Beugungstraining-<version>-win64.zip (portable) and -setup.exe (NSIS),
# cross-built with MinGW-w64 against a Qt for Windows built once into ~/.cache/beugungstraining;
# `make windows-test` runs the suites and the packages under wine.
.PHONY: windows windows-test
windows:
	JOBS=$(JOBS) scripts/windows-build.sh

windows-test:
	JOBS=$(JOBS) scripts/windows-test.sh

# The sanitizer suite and every fuzz target for FUZZ_TIME seconds from the seeds in fuzz/corpus.
# The inputs a run adds go to build-fuzz/corpus (emptied first, so that the coverage printed is
# what a run reaches from the seeds), crashes to build-fuzz/artifacts; each fuzzer's log is in
# build-fuzz/logs. The summary gives each target's executions per second and the edges (cov) and
# features (ft) it reached.
FUZZ_TIME ?= 60
FUZZ_TARGETS := fuzz_item_reader fuzz_load fuzz_score_row fuzz_kursbau fuzz_repeat_course \
                fuzz_score_log

check-deps:
	@scripts/install-deps.sh --check

check: check-deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build-fuzz/artifacts build-fuzz/logs
	@figures=""; for t in $(FUZZ_TARGETS); do \
	  rm -rf build-fuzz/corpus/$$t; mkdir -p build-fuzz/corpus/$$t; \
	  echo "fuzzing $$t for $(FUZZ_TIME) s"; \
	  if ! build-fuzz/fuzz/$$t -max_total_time=$(FUZZ_TIME) -timeout=10 -rss_limit_mb=2048 \
	      -print_final_stats=1 -dict=fuzz/$$t.dict -artifact_prefix=build-fuzz/artifacts/$$t- \
	      build-fuzz/corpus/$$t fuzz/corpus/$$t >build-fuzz/logs/$$t.log 2>&1; then \
	    tail -n 60 build-fuzz/logs/$$t.log; echo "$$t FAILED"; exit 1; \
	  fi; \
	  grep -E '^(#[0-9]+[[:space:]]+DONE|Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
	    build-fuzz/logs/$$t.log; \
	  rate=$$(sed -n 's/^stat::average_exec_per_sec: *//p' build-fuzz/logs/$$t.log); \
	  cov=$$(sed -n 's/.*DONE *cov: \([0-9]*\) ft: \([0-9]*\).*/cov \1 ft \2/p' build-fuzz/logs/$$t.log); \
	  figures="$$figures; $$t $$rate/s $$cov"; \
	done; \
	echo "fuzz: $(words $(FUZZ_TARGETS)) passed, 0 failed; executions per second and coverage (one process each, $(FUZZ_TIME) s from the seeds)$$figures"

clean:
	rm -rf $(BUILD_DIR)
