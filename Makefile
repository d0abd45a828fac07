# The two set-up commands: `make run` and `make test` (see README.md).
JOBS ?= $(shell nproc)
ARGS ?=

FUZZ_SECONDS ?= 60

.PHONY: deps build run test cross-arm64 bench fuzz format clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	./build/nightline $(ARGS)

test: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIGHTLINE_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

# The game and its tests for 64-bit ARM (phones) in build-arm64/, no sanitizers, the headless suite
# under qemu (see docs/PERFORMANCE.md, "aarch64").
cross-arm64:
	@scripts/install-deps.sh --arm64
	cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIGHTLINE_BENCH=OFF \
		-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
	cmake --build build-arm64 -j $(JOBS)
	cd build-arm64 && ctest --output-on-failure -j $(JOBS)
	@echo "cross-arm64: the Xvfb screenshot and window replay tests and the kill -9 sweep were skipped: there is no arm64 GL driver under qemu and strace would count the emulator's writes; make test takes them natively"

bench: build
	cmake --build build -j $(JOBS) --target benchmarks

# Each fuzz target for FUZZ_SECONDS (clang 14 + libFuzzer, in build-fuzz/); see scripts/fuzz.sh.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DNIGHTLINE_FUZZ=ON -DNIGHTLINE_TESTS=OFF -DNIGHTLINE_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_stored_values fuzz_input_script fuzz_template \
		fuzz_world_map fuzz_market_offers fuzz_config_tables
	scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-test build-arm64 build-fuzz
