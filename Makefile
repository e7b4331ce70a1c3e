# Two commands matter: `make play` and `make test`. Everything else is for developers.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test build deps bench format clean fuzz

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/horsegame $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	scripts/run-bench $(BUILD)

# Fuzzers: fuzz/<name>_fuzz.cpp plus the sources listed in fuzz/<name>_fuzz.sources, built
# with clang (libFuzzer and sanitizers) and run for FUZZ_SECONDS each, seeded from
# fuzz/corpus/<name>/. Findings land in $(FUZZ_BUILD)/.
FUZZ_SECONDS ?= 30
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX ?= clang++
# -O1: clang 14 cannot build coroutine code with the fuzzer at -O0.
FUZZ_FLAGS ?= -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -Wall -Wextra -Wpedantic -Werror -I. -isystem /usr/include/SDL2
FUZZERS := $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

FUZZ_DEPS := $(shell cat fuzz/*_fuzz.sources) $(shell find engine game -name '*.h')

$(FUZZ_BUILD)/%_fuzz: fuzz/%_fuzz.cpp fuzz/%_fuzz.sources $(FUZZ_DEPS)
	@mkdir -p $(FUZZ_BUILD)
	$(FUZZ_CXX) $(FUZZ_FLAGS) $< $(shell cat fuzz/$*_fuzz.sources) -lfmt -o $@

fuzz: deps $(patsubst %,$(FUZZ_BUILD)/%_fuzz,$(FUZZERS))
	@set -e; for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$f; \
	  echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/$${f}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/$$f- $(FUZZ_BUILD)/corpus/$$f fuzz/corpus/$$f; \
	done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
