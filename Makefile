# make play: build, then run The Fen as a local session in this terminal.
# make test: install what is missing, build, and run every test (plain build,
#            sanitizer build, bounded fuzzing).
# make soak: many callers at once through tools/bbs-sim for minutes (not part
#            of make test): make soak SOAK_MINUTES=1 SOAK_CALLERS=16 for a short run.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
FUZZ := build/fuzz
SOAK_MINUTES ?= 10
SOAK_CALLERS ?= 128
SOAK_SEED ?= 1
SOAK_LINE ?= pty

.PHONY: play test deps release asan fuzz bench soak clean

deps:
	@tools/install-deps

release: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(RELEASE) -j $(JOBS)

play: release
	mkdir -p build/run
	cd build/run && ../release/thefen $(ARGS)

asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFEN_SANITIZE=ON >/dev/null
	cmake --build $(ASAN) -j $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFEN_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build $(FUZZ) -j $(JOBS)
	tools/run-fuzzers $(FUZZ)

# The fuzzers run first, so that the closing lines are CTest's summary of
# the whole suite.
test: release asan fuzz
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 300 -LE e2e
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: release
	tools/bench/run $(RELEASE)

soak: release
	tools/soak/run $(RELEASE) --minutes $(SOAK_MINUTES) --callers $(SOAK_CALLERS) \
	  --seed $(SOAK_SEED) --line $(SOAK_LINE)

clean:
	rm -rf build
