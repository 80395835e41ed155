# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
# The sanitizer build: the tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
ARGS ?=
# Without a display the game plays three days by itself.
HEADLESS_ARGS ?= --autoplay --days 3

.PHONY: run test test-plain test-asan bench deps configure build configure-asan build-asan clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > $(BUILD_DIR).configure.log 2>&1 || (cat $(BUILD_DIR).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

configure-asan: deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DCOBBLER_SANITIZE=ON > $(ASAN_DIR).configure.log 2>&1 || (cat $(ASAN_DIR).configure.log; exit 1)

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

# Both builds: the plain one keeps what the sanitizers would blur (speed, release code paths).
test: test-plain test-asan

test-plain: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	@cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/cobbler_bench --benchmark_min_time=0.2 $(ARGS)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR).configure.log $(ASAN_DIR) $(ASAN_DIR).configure.log
