# Two commands matter: `make play` and `make test`. Everything else is for developers.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test build asan-build deps bench format clean fuzz soak

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/horsegame $(ARGS)

# make test: every test in the Release build, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, -O1, $(ASAN_BUILD)); any sanitizer report fails the run.
ASAN_BUILD ?= build-asan
# The sanitized build carries libFuzzer's coverage too, so tests, soak and fuzzers share it.
ASAN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DHORSEGAME_BENCH=OFF -DHORSEGAME_FUZZ=ON
# Mesa and SDL leak a little by themselves: tools/lsan.supp names those libraries, never ours.
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0
# Slow under ASan and covered by the Release run: the pictured demos.
ASAN_SKIP_TESTS ?= _screenshot$$

$(ASAN_BUILD)/build.ninja: CMakeLists.txt | deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja $(ASAN_CMAKE_FLAGS)

asan-build: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build asan-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	cd $(ASAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600 \
	  -E '$(ASAN_SKIP_TESTS)'

# Every benchmark in Release, then one table and build/bench-results.json.
bench: build
	python3 tools/bench.py --build $(BUILD)

# Fuzzers: fuzz/<name>_fuzz.cpp, built in $(ASAN_BUILD) with libFuzzer, run for FUZZ_SECONDS each
# from the seed corpus fuzz/corpus/<name>/. Crashing inputs land in $(ASAN_BUILD)/fuzz-findings/.
FUZZ_SECONDS ?= 30
FUZZERS := $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

fuzz: asan-build
	@set -e; mkdir -p $(ASAN_BUILD)/fuzz-findings; for f in $(FUZZERS); do \
	  mkdir -p $(ASAN_BUILD)/fuzz-corpus/$$f; \
	  echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
	  $(SAN_ENV) $(ASAN_BUILD)/fuzz/$${f}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -timeout=10 -rss_limit_mb=4096 -artifact_prefix=$(ASAN_BUILD)/fuzz-findings/$$f- \
	    $(ASAN_BUILD)/fuzz-corpus/$$f fuzz/corpus/$$f 2>&1 | grep -v '^#[0-9]' ; \
	  test $${PIPESTATUS[0]} -eq 0; \
	done

# The bot plays SOAK_LEVELS levels headless under the sanitizers with a fixed seed.
SOAK_LEVELS ?= 300
soak: asan-build
	$(SAN_ENV) python3 tools/soak.py --program $(ASAN_BUILD)/horsegame --levels $(SOAK_LEVELS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
