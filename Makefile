# Wraps CMake. `make` builds build/bin/{wtw,wtwlib11,tw11.stb};
# `make test` installs what is missing, builds, and runs every test (also in a
# sanitizer build) and a short run of the fuzz targets; `make fuzz` runs them
# longer; `make run` installs what is missing too, builds the three programs
# alone, then compiles and runs examples/hello.bas; `make package` makes a
# Debian package.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 180
FUZZ_JOBS ?= 1
FUZZ_TOGETHER ?=
FUZZ_RUNS ?=
FUZZ_TARGETS ?=
FUZZ_TEST_TIME ?= 20
PACKAGE_BUILD ?= build-package
# Warnings are errors in the builds of `make`, `make test` and `make run`;
# WERROR=OFF keeps them warnings (a newer compiler may warn about more).
WERROR ?= ON

.PHONY: all build test run asan install package bench fuzz clean deps

all: build

deps:
	@scripts/deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DWTW_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWTW_SANITIZE=ON -DWTW_WERROR=$(WERROR) $(CMAKE_FLAGS)

asan: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: deps build asan
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TEST_TIME)

# Runs each fuzz target (or those in FUZZ_TARGETS) for FUZZ_TIME seconds or
# FUZZ_RUNS executions (FUZZ_JOBS workers each; all at once with
# FUZZ_TOGETHER=1); the corpora and any crash inputs stay in $(FUZZ_BUILD).
# See docs/fuzzing.md.
fuzz:
	fuzz/run.sh -j $(FUZZ_JOBS) $(if $(FUZZ_RUNS),-n $(FUZZ_RUNS)) $(if $(FUZZ_TOGETHER),-t) $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZ_TARGETS)

# Installs what is missing as `make test` does, then builds only the three
# programs it runs (the tests wait for `make` or `make test`), so a
# newcomer's first command is quick; where the window's packages cannot be
# installed it builds without the windows and says so (scripts/runconfig.sh).
run:
	@scripts/runconfig.sh $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DWTW_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target wtw wtwlib11 stubfile
	$(BUILD)/bin/wtw --run examples/hello.bas

# Times our run time against yabasic, Matrix Brandy, bwbasic and C on the
# workloads in bench/ and writes bench/RESULTS.md; never part of `make test`.
bench:
	bench/run.sh

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package, built in its own tree for /usr:
# $(PACKAGE_BUILD)/wtw_VERSION_ARCH.deb (docs/system.md).
package:
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DWTW_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD)
