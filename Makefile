# make play:    build the door alone and run it as a local session in this
#               terminal (in build/run). Installs, as root, only what the door
#               needs (a C++20 compiler, CMake, make, ncursesw); builds no test
#               and stops on no warning.
# make test:    install what is missing (everything below needs), check the
#               layers and the layout, build, and run every test (plain build,
#               sanitizer build, bounded fuzzing, the minimal builds, the
#               install, the package).
# make quick:   build and run the unit and whole-program tests but those that
#               wait out a whole real-time round or limit (ctest -LE realtime).
# make install: build the door alone (Release) and install it under PREFIX
#               (default /usr/local), below DESTDIR when that is set.
# make deb:     build the Debian package, build/deb/thefen_<version>_<arch>.deb.
#               make deb ARCH=arm64 or ARCH=armhf cross-builds the package of
#               that architecture, build/deb-<arch>/thefen_<version>_<arch>.deb.
# make cross-test ARCH=arm64|armhf: cross-build the door and its unit tests and
#               run them under qemu-user-static (make test runs both).
# make layers:  check that the sources keep their layers (no include circles,
#               no include from a lower layer to a higher one) and that each
#               member of the session record is written by its owner alone;
#               make test runs it.
# make format:  check that every C++ file is laid out as .clang-format says;
#               make test runs it.
# make soak:    many callers at once through tools/bbs-sim for minutes (not part
#               of make test): make soak SOAK_MINUTES=1 SOAK_CALLERS=16 for a short run.
# DEVELOPING.md tells the rest.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
RELEASE := build/release
PLAY_BUILD := build/play
ASAN := build/asan
FUZZ := build/fuzz
INSTALL_BUILD := build/install
DEB_BUILD := build/deb
# The builds make test makes: the tests required, warnings are errors.
TEST_BUILD := -DFEN_TESTS=ON -DFEN_WERROR=ON

SOAK_MINUTES ?= 10
SOAK_CALLERS ?= 128
SOAK_SEED ?= 1
SOAK_LINE ?= pty

.PHONY: play test quick deps door-deps release asan fuzz bench soak clean layers format install deb check-builds check-install check-deb cross-test

deps:
	@tools/install-deps

door-deps:
	@tools/install-deps --door

# Ninja when it is there, else make. A build folder made already keeps the
# generator it was made with (ninja may have come with make test's packages
# after a first make play or make install), as CMake allows no change.
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(GENERATOR))

release: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TEST_BUILD) >/dev/null
	cmake --build $(RELEASE) -j $(JOBS)

# The door alone, as a sysop builds it: no tests, warnings do not stop it.
play: door-deps
	cmake -S . -B $(PLAY_BUILD) $(call generator,$(PLAY_BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFEN_TESTS=OFF >/dev/null
	cmake --build $(PLAY_BUILD) --target thefen -j $(JOBS)
	mkdir -p build/run
	cd build/run && ../play/thefen $(ARGS)

asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFEN_SANITIZE=ON $(TEST_BUILD) >/dev/null
	cmake --build $(ASAN) -j $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFEN_FUZZ=ON -DFEN_WERROR=ON \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build $(FUZZ) -j $(JOBS)
	tools/run-fuzzers $(FUZZ)

# The door alone: a C++20 compiler, CMake and ncursesw are all it needs.
install:
	cmake -S . -B $(INSTALL_BUILD) $(call generator,$(INSTALL_BUILD)) -DCMAKE_BUILD_TYPE=Release -DFEN_TESTS=OFF >/dev/null
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(INSTALL_BUILD) --prefix "$(PREFIX)"

# Debian's build flags with all hardening, the /usr prefix and Debian's
# layout; needs dpkg-dev. The package is the same, byte for byte, whenever
# one commit is built on one Debian release: its times are the commit's
# (SOURCE_DATE_EPOCH, which CPack uses for the archives and every file in
# them) and the build path is mapped away (dpkg-buildflags' -ffile-prefix-map).
DEB_FLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# ARCH names a Debian architecture to cross-build for: its toolchain file,
# and DEB_HOST_ARCH for dpkg-buildflags and for dpkg-shlibdeps, which then
# reads the target's libraries for the package's Depends.
# On a machine of that architecture (a Raspberry Pi) it is the plain build.
ifeq ($(ARCH),$(shell dpkg --print-architecture 2>/dev/null))
override ARCH :=
endif
ifneq ($(ARCH),)
DEB_BUILD := build/deb-$(ARCH)
DEB_CROSS := --toolchain cmake/toolchain-$(ARCH).cmake
export DEB_HOST_ARCH := $(ARCH)
endif
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
DEB_CMAKE_ARGS ?=
deb:
	$(if $(ARCH),tools/cross-test --install-only $(ARCH))
	cmake -S . -B $(DEB_BUILD) $(DEB_CROSS) -DCMAKE_BUILD_TYPE=Release -DFEN_TESTS=OFF -DFEN_DEBIAN_LAYOUT=ON \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  "-DCMAKE_CXX_FLAGS=$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$($(DEB_FLAGS) LDFLAGS)" $(DEB_CMAKE_ARGS) >/dev/null
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB

check-builds:
	tools/check-builds

check-install:
	tools/check-install

check-deb: deps
	tools/check-deb

cross-test:
	tools/cross-test $(ARCH)

# The packages first (the layers check is python), then the fuzzers, so that
# the closing lines are CTest's summary of the whole suite. The sanitized
# door runs every test but the real-time ones, which the release run keeps.
# Those mostly wait (whole rounds, a time limit, an idle time-out), so they
# run side by side, all at once, after the rest.
test: deps layers format release asan fuzz check-builds check-install check-deb
	tools/cross-test arm64
	tools/cross-test armhf
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 300 -LE realtime
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS) --timeout 300 -LE realtime
	cd $(RELEASE) && ctest --output-on-failure -j 16 --timeout 300 -L realtime

# Everything of the plain build but the tests that wait out a whole round or
# another real-time limit (their names say WholeRound or RealTime; CTest
# labels them realtime).
quick: release
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS) --timeout 300 -LE realtime

bench: release
	tools/bench/run $(RELEASE)

layers: deps
	tools/check-layers

# Every C++ file as .clang-format lays it out.
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

soak: release
	tools/soak/run $(RELEASE) --minutes $(SOAK_MINUTES) --callers $(SOAK_CALLERS) \
	  --seed $(SOAK_SEED) --line $(SOAK_LINE)

clean:
	rm -rf build
