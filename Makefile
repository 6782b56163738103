# The two set-up commands (make run, make test) install what they need first.
JOBS ?= $(shell nproc)

.PHONY: run test build debug asan bench fuzz deps clean format

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@mkdir -p build/bin && ln -sf ../release/bin/gaterush build/bin/gaterush

run: build
	./build/bin/gaterush $(ARGS)

test: build
	ctest --preset release -j $(JOBS)

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	bash scripts/run-benchmarks.sh build/release/bin

# Every fuzz target for a bounded time (FUZZ_SECONDS, and FUZZ_RUNS inputs for each stored-data reader).
fuzz: deps
	bash scripts/fuzz.sh run

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
