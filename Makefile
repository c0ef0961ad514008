# Thin wrapper: the real build lives in CMakePresets.json.
.PHONY: deps build build-release run test bench clean

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset debug
	cmake --build --preset debug

build-release: deps
	cmake --preset release
	cmake --build --preset release

run: build-release
	@bash scripts/run-vesk build-release/vesk

test: build
	ctest --preset debug -j $$(nproc)

bench: build-release
	@for b in build-release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done
	@bench/shell/spine-bench.py build-release/vesk

clean:
	rm -rf build build-release
