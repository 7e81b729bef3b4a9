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

# Only the trainer and its course, so it starts without waiting for the test suite to build.
run: deps configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target beugungstraining course
	cd $(BUILD_DIR) && ./beugungstraining

test: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Benchmarks of the load, the two drill commands, start-up and peak memory; each goal is printed
# with its measured figure. Timings stay out of `make test`.
.PHONY: bench
bench: test-deps configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target beugungstraining course bench_load bare_dialog window_probe
	bench/run.sh $(BUILD_DIR)

# The program writes Bilanz.txt into its own folder, so the default prefix is one the user owns.
PREFIX ?= $(HOME)/.local
.PHONY: install uninstall

install: deps build
	cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	@echo "Start it with $(PREFIX)/bin/beugungstraining or from the menu of the desktop."

# Removes what install_manifest.txt lists; Bilanz.txt was never listed and stays.
uninstall:
	cmake -DMANIFEST=$(abspath $(BUILD_DIR))/install_manifest.txt -P packaging/uninstall.cmake

# The sanitizer suite and every fuzz target for FUZZ_TIME seconds. New corpus entries go to
# build-fuzz/corpus, crashes to build-fuzz/artifacts; each fuzzer's log is in build-fuzz/logs.
FUZZ_TIME ?= 60
FUZZ_TARGETS := fuzz_item_reader fuzz_load fuzz_score_row fuzz_kursbau

check-deps:
	@scripts/install-deps.sh --check

check: check-deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build-fuzz/artifacts build-fuzz/logs
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t; \
	  echo "fuzzing $$t for $(FUZZ_TIME) s"; \
	  if ! build-fuzz/fuzz/$$t -max_total_time=$(FUZZ_TIME) -timeout=10 -rss_limit_mb=2048 \
	      -print_final_stats=1 -dict=fuzz/$$t.dict -artifact_prefix=build-fuzz/artifacts/$$t- \
	      build-fuzz/corpus/$$t fuzz/corpus/$$t >build-fuzz/logs/$$t.log 2>&1; then \
	    tail -n 60 build-fuzz/logs/$$t.log; echo "$$t FAILED"; exit 1; \
	  fi; \
	  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' build-fuzz/logs/$$t.log; \
	done; \
	echo "fuzz: $(words $(FUZZ_TARGETS)) passed, 0 failed"

clean:
	rm -rf $(BUILD_DIR)
