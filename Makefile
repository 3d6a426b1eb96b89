# Everyday commands. Each one installs the Debian packages it needs first.
#   make run    build and start the editor in ./work
#   make test   build and run every test, then again under ASan and UBSan, and each fuzz target briefly
#   make fuzz   run each fuzz target for FUZZ_SECONDS (default 300); FUZZ_FLAGS passes libFuzzer flags
#   make install PREFIX=...   install the program and its desktop integration
#   make package              build a Debian package
#   make bench                benchmarks, one table of figures against targets

BUILD      ?= build
RELEASE_BUILD ?= build-release
BENCH_BUILD ?= build-bench
PREFIX     ?= /usr/local
ASAN_BUILD ?= build-asan
GENERATOR  := Ninja
JOBS       ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS      ?= 300
FUZZ_TEST_SECONDS ?= 3
FUZZ_FLAGS        ?=
FUZZ_TARGETS      := get_field code_page catalog unit_reader unit_rewrite save_name weapon_file weapon_rewrite lsp_session \
                     mod_text

BUILD_PACKAGES := cmake ninja-build g++ qt6-base-dev libgl-dev libmuparser-dev nlohmann-json3-dev qt6-svg-dev
RUN_PACKAGES   := qt6-qpa-plugins fonts-dejavu-core fonts-liberation
FUZZ_PACKAGES  := clang libclang-rt-14-dev
TEST_PACKAGES  := libgtest-dev libgmock-dev clang-format xvfb xauth xdotool x11-apps x11-utils openbox python3 \
                  desktop-file-utils appstream shared-mime-info neovim

.PHONY: all build run install package bench test test-debug test-asan test-release deps-build deps-run deps-test format clean
.PHONY: fuzz fuzz-build test-fuzz deps-fuzz

all: build

deps-build:
	@scripts/ensure-packages $(BUILD_PACKAGES)
deps-run: deps-build
	@scripts/ensure-packages $(RUN_PACKAGES)
deps-test: deps-run
	@scripts/ensure-packages $(TEST_PACKAGES)
deps-fuzz: deps-build
	@scripts/ensure-packages $(FUZZ_PACKAGES)

CONFIGURE_DEBUG := cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug
CONFIGURE_ASAN  := cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DNIRB_SANITIZE=ON

$(BUILD)/build.ninja: | deps-build
	$(CONFIGURE_DEBUG)

build: deps-build $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run build
	@scripts/run-editor $(BUILD)/shell/nirb

test: test-debug test-asan test-release test-fuzz

# The release build compiles as well: the optimiser's own warnings (errors here) show only there.
test-release: deps-build
	cmake -S . -B $(RELEASE_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DNIRB_BUILD_TESTS=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# Configured once the test packages are there, also when the folder was first made by `make run` without
# them; a build without a single test is an error, never a pass.
test-debug: deps-test
	$(CONFIGURE_DEBUG)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

test-asan: deps-test
	$(CONFIGURE_ASAN)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure --no-tests=error -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of a release build, in $(RELEASE_BUILD)/.
package: deps-build
	@scripts/ensure-packages dpkg-dev file
	cmake -S . -B $(RELEASE_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DNIRB_BUILD_TESTS=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(RELEASE_BUILD) && cpack
	@ls $(RELEASE_BUILD)/*.deb

# The fuzz targets for core: clang with libFuzzer, ASan and UBSan, in a build of their own without Qt.
$(FUZZ_BUILD)/build.ninja: | deps-fuzz
	cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DNIRB_FUZZ=ON -DNIRB_BUILD_TESTS=OFF

fuzz-build: deps-fuzz $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS) -- $(FUZZ_FLAGS)

test-fuzz: fuzz-build
	fuzz/run $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS) $(FUZZ_TARGETS)

# Benchmarks of a release build, printed as one table against their targets.
bench: deps-run
	@scripts/ensure-packages libbenchmark-dev python3
	cmake -S . -B $(BENCH_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DNIRB_BUILD_TESTS=OFF -DNIRB_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target nirb_bench nirb_startup_probe nirb_minimal_qt nirb
	bench/run-bench $(BENCH_BUILD)

format:
	scripts/format-code

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
