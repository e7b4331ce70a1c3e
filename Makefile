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
# The sanitized build carries libFuzzer's coverage too, so tests, soak and fuzzers share one
# compile; line tables are all the sanitizers' stack traces need.
ASAN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DHORSEGAME_BENCH=OFF -DHORSEGAME_FUZZ=ON
# Mesa and SDL leak a little by themselves: tools/lsan.supp names those libraries, never ours.
ASAN_OPTS = detect_leaks=1:check_initialization_order=1:strict_init_order=1
SAN_ENV = ASAN_OPTIONS=$(ASAN_OPTS) \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0
# Mesa's drivers stay loaded to the end of sanitized tests, so the leak check can name what they
# hold (tools/keep_libraries_loaded.cpp).

$(ASAN_BUILD)/build.ninja: CMakeLists.txt | deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja $(ASAN_CMAKE_FLAGS)

asan-build: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: build asan-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	cd $(ASAN_BUILD) && LD_PRELOAD=$(CURDIR)/$(ASAN_BUILD)/libkeep_libraries_loaded.so $(SAN_ENV) \
	  ctest --output-on-failure -j $(JOBS) --timeout 300

# Every benchmark in Release, then one table and build/bench-results.json.
bench: build
	python3 tools/bench.py --build $(BUILD)

# Fuzzers: fuzz/<name>_fuzz.cpp, built in $(ASAN_BUILD) with libFuzzer, run for FUZZ_SECONDS each
# ($(JOBS) at a time) from the seed corpus fuzz/corpus/<name>/. Crashing inputs land in
# $(ASAN_BUILD)/fuzz-findings/.
FUZZ_SECONDS ?= 30
FUZZERS := $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

fuzz: asan-build
	$(SAN_ENV) tools/run-fuzzers.sh $(ASAN_BUILD) $(FUZZ_SECONDS) $(JOBS) $(FUZZERS)

# The bot plays SOAK_LEVELS levels headless under the sanitizers with a fixed seed. A small
# quarantine for freed memory: ASan's default (256 MB) fills over hundreds of levels and would
# read as growth.
SOAK_LEVELS ?= 300
soak: asan-build
	$(SAN_ENV) ASAN_OPTIONS=$(ASAN_OPTS):quarantine_size_mb=16 \
	  python3 tools/soak.py --program $(ASAN_BUILD)/horsegame --levels $(SOAK_LEVELS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
