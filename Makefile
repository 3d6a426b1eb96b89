# Everyday commands. Each one installs the Debian packages it needs first.
#   make run    build and start the editor in ./work
#   make test   build and run every test, then again under ASan and UBSan

BUILD      ?= build
ASAN_BUILD ?= build-asan
GENERATOR  := Ninja
JOBS       ?= $(shell nproc)

BUILD_PACKAGES := cmake ninja-build g++ qt6-base-dev libgl-dev
RUN_PACKAGES   := qt6-qpa-plugins fonts-dejavu-core fonts-liberation
TEST_PACKAGES  := libgtest-dev libgmock-dev xvfb xauth

.PHONY: all build run test test-debug test-asan deps-build deps-run deps-test format clean

all: build

deps-build:
	@scripts/ensure-packages $(BUILD_PACKAGES)
deps-run: deps-build
	@scripts/ensure-packages $(RUN_PACKAGES)
deps-test: deps-run
	@scripts/ensure-packages $(TEST_PACKAGES)

$(BUILD)/build.ninja: | deps-build
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug

build: deps-build $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run build
	@scripts/run-editor $(BUILD)/shell/nirb

test: test-debug test-asan

test-debug: deps-test build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | deps-build
	cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIRB_SANITIZE=ON

test-asan: deps-test $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

format:
	find core forms editor shell tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
