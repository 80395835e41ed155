# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
# The sanitizer build: the tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
ARGS ?=
# Without a display the game plays three days by itself.
HEADLESS_ARGS ?= --autoplay --days 3

# Every build compiles its sources in batches of UNITY_BATCH files (a unity build): a clean build
# takes less than half as long, and a changed file recompiles its batch, a few seconds more.
# UNITY=OFF compiles file by file.
UNITY ?= ON
UNITY_BATCH ?= 16
UNITY_FLAGS = -DCMAKE_UNITY_BUILD=$(UNITY) -DCMAKE_UNITY_BUILD_BATCH_SIZE=$(UNITY_BATCH)

# Ninja starts a target's sources once the precompiled header they use is ready, where make waits
# for every target linked to it. A folder configured by another generator is configured afresh: its
# cache goes, what runs left in it (the fuzz corpus) stays.
GENERATOR ?= Ninja
forget_other_generator = if [ -f $(1)/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=$(GENERATOR)' \
	$(1)/CMakeCache.txt; then rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; fi

# The fuzz build (clang, libFuzzer): `make fuzz` runs each target FUZZ_SECONDS (or FUZZ_RUNS
# inputs); `make test` runs each a few seconds so they stay built and green.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
FUZZ_TEST_SECONDS ?= 3
# `make killtest KILLS=1000`: the crash-consistency test at length (`make test` runs a short one).
KILLS ?= 1000

.PHONY: run test test-plain test-asan test-fuzz bench bench-budgets deps configure build configure-asan build-asan clean fuzz-build fuzz killtest

deps:
	@bash scripts/install-deps.sh

configure: deps
	@$(call forget_other_generator,$(BUILD_DIR)); cmake -S . -B $(BUILD_DIR) -G '$(GENERATOR)' -DCMAKE_BUILD_TYPE=Release $(UNITY_FLAGS) > $(BUILD_DIR).configure.log 2>&1 || (cat $(BUILD_DIR).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

configure-asan: deps
	@$(call forget_other_generator,$(ASAN_DIR)); cmake -S . -B $(ASAN_DIR) -G '$(GENERATOR)' -DCMAKE_BUILD_TYPE=Debug -DCOBBLER_SANITIZE=ON $(UNITY_FLAGS) > $(ASAN_DIR).configure.log 2>&1 || (cat $(ASAN_DIR).configure.log; exit 1)

build-asan: configure-asan
	@cmake --build $(ASAN_DIR) -j $(JOBS) --target cobbler_tests

# A window when a display exists, otherwise a headless autoplay of three days.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/cobbler $(ARGS); \
	else \
		echo "no display: running headless"; \
		$(BUILD_DIR)/cobbler --headless $(HEADLESS_ARGS) $(ARGS); \
	fi

# The plain build, the sanitizer build and a short pass of every fuzz target. The plain run keeps
# what the sanitizers would blur (speed, release code paths).
test: test-plain test-asan test-fuzz

test-plain: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-fuzz: fuzz-build
	@FUZZ_BUILD_DIR=$(FUZZ_DIR) FUZZ_SECONDS=$(FUZZ_TEST_SECONDS) FUZZ_RUNS= bash scripts/fuzz.sh

fuzz-build: deps
	@$(call forget_other_generator,$(FUZZ_DIR)); CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G '$(GENERATOR)' -DCMAKE_BUILD_TYPE=Release -DCOBBLER_FUZZ=ON $(UNITY_FLAGS) \
		> $(FUZZ_DIR).configure.log 2>&1 || (cat $(FUZZ_DIR).configure.log; exit 1)
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	@FUZZ_BUILD_DIR=$(FUZZ_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_RUNS=$(FUZZ_RUNS) bash scripts/fuzz.sh

killtest: build
	@COBBLER_KILLS=$(KILLS) $(BUILD_DIR)/cobbler_tests --gtest_filter='KillTest.*'

test-asan: build-asan
	@cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/cobbler_bench --benchmark_min_time=0.2 $(ARGS)

# The frame-work and start-up budgets, measured on the whole program (installs Xvfb and hyperfine).
bench-budgets: build
	@bash scripts/bench-budgets.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR).configure.log $(ASAN_DIR) $(ASAN_DIR).configure.log \
		$(FUZZ_DIR) $(FUZZ_DIR).configure.log
