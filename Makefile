# Two commands do all the set-up on a fresh Debian machine:
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds with warnings as errors and sanitizers, runs every test
# make play builds only the game and its tools; the tests, benchmarks and fuzz targets are built by
# make test, make bench and make fuzz.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: deps play build test bench fuzz clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/undervein $(ARGS)

test: deps
	cmake --preset ci >/dev/null
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)
	scripts/check-deps
	scripts/fuzz-smoke

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	scripts/run-bench
	scripts/peak-memory

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$${FUZZ_SECONDS:-60} scripts/fuzz-smoke --built

clean:
	rm -rf build
