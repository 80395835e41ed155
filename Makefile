# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
ARGS ?=
# Without a display the game plays three days by itself.
HEADLESS_ARGS ?= --autoplay --days 3

.PHONY: run test bench deps configure build clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > $(BUILD_DIR).configure.log 2>&1 || (cat $(BUILD_DIR).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# A window when a display exists, otherwise a headless autoplay of three days.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/cobbler $(ARGS); \
	else \
		echo "no display: running headless"; \
		$(BUILD_DIR)/cobbler --headless $(HEADLESS_ARGS) $(ARGS); \
	fi

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/cobbler_bench --benchmark_min_time=0.2 $(ARGS)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR).configure.log
