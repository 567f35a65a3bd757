# make run   install what is missing, build the viewer alone, start it on the samples
# make test  install what is missing, build everything, run every test (SANITIZE=1: with ASan and UBSan;
#            SANITIZE=thread: with ThreadSanitizer)
# make build / viewer / bench / fuzz [FUZZ_SECONDS=n] / install [PREFIX=dir] / package
#            viewer, run, install and package build the viewer and what is installed with it, no
#            test, and install only the Debian packages that this needs
# make bench-build             build the benchmarks (Release) without running them
# make fuzz FUZZ_SECONDS=0     build the fuzz targets and run each over its seeds only, no new inputs
# make format / format-check   format the tree / fail on any line clang-format would change
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DLX_SANITIZE=ON
else ifeq ($(SANITIZE),thread)
BUILD ?= build-tsan
CMAKE_FLAGS += -DLX_SANITIZE=thread
else
BUILD ?= build
endif
ifeq ($(CI),true)
CMAKE_FLAGS += -DLX_WERROR=ON
endif
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 180
# cmake --build runs make under this one, and a make that sees itself a sub-make announces every
# directory it enters: hundreds of such lines would bury the build's progress.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build viewer run test bench bench-build fuzz install package format format-check clean
all: build

# What scripts/install-deps.sh installs: everything, but for the viewer (and so run, install and
# package) what building and running it needs.
DEPS = all
viewer: DEPS = viewer

deps:
	@scripts/install-deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The viewer, what it links and what is installed with it, no test.
viewer: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lantorix

run: viewer
	$(BUILD)/lantorix $(CURDIR)/samples/

test: build
	@scripts/with-desktop.sh ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) --timeout 600

bench: bench-build
	@bench/run.sh build-bench

bench-build: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLX_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-bench -j $(JOBS) --target lx_benchmarks

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLX_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target lx_fuzzers
	@fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

install: viewer
	cmake --install $(BUILD) --prefix $(PREFIX)

package: viewer
	@scripts/install-deps.sh package
	cd $(BUILD) && cpack -G DEB

format: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
