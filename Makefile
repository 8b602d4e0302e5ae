# Thin wrapper around CMake. `make` builds build/kmap (Release); `make run`
# starts it; `make test` builds and runs every test; `make package` builds a
# Debian package. Each first installs what it needs (scripts/install-deps.sh:
# apt-get as root on Debian/Ubuntu, otherwise it names what to install).
#
# Every target configures before it builds. Configuring an existing build
# directory takes a fraction of a second, and it means a configure that failed
# (which leaves a cache without a build system) is simply run again once the
# cause is fixed, and options passed in CMAKE_FLAGS always take effect.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DEPS = sh scripts/install-deps.sh
CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
COMPILE = cmake --build $(BUILD) -j $(JOBS)

.PHONY: all build run test deps bench package install format clean

all: build

build:
	$(DEPS) build
	$(CONFIGURE)
	$(COMPILE)

run: build
	./$(BUILD)/kmap

deps:
	$(DEPS) test

test: deps
	$(CONFIGURE) -DKMAP_TESTS=ON
	$(COMPILE)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	$(DEPS) bench
	$(CONFIGURE) -DKMAP_BENCH=ON
	$(COMPILE)
	cmake --build $(BUILD) --target run_bench

package:
	$(DEPS) package
	$(CONFIGURE) -DKMAP_HARDENING=ON
	$(COMPILE)
	cd $(BUILD) && cpack -G DEB

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
