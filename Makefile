# The two set-up commands: `make play` builds and opens the game, `make test` builds and runs
# every test. Both install the Debian packages they need first (as root, or through sudo).

PACKAGES := build-essential cmake pkg-config libbox2d-dev rapidjson-dev libpugixml-dev \
            libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libcairo2-dev libpng-dev zlib1g-dev \
            libgtest-dev libbenchmark-dev fonts-dejavu-core xvfb xauth \
            desktop-file-utils appstream man-db
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
BUILD_TYPE ?= RelWithDebInfo
# Extra arguments for the game: make play ARGS="--fullscreen"
ARGS     ?=
# Where `make install` puts the game (bin/, share/quorbel/, share/applications/, ...).
PREFIX   ?= /usr/local

.PHONY: all deps configure build play headless test bench sanitize fuzz install clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/main/quorbel $(ARGS)

# A quick look without a display: 10 seconds of the game, a screenshot and a scene dump.
headless: build
	./$(BUILD)/main/quorbel --headless --frames 600 --screenshot $(BUILD)/screenshot.png --dump-scene $(BUILD)/scene.json $(ARGS)

# The window tests need a display: without one the tests run under a private Xvfb server.
# A test that fails is run once more before it counts as failed: the window tests share one Xvfb
# server, and one of them (the base layer's, in engine_platform) has failed once in about ten full
# runs there while passing every time alone. A real fault fails both runs.
test: build
	cd $(BUILD) && if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --repeat until-pass:2 -j $(JOBS); \
	else \
	  ctest --output-on-failure --repeat until-pass:2 -j $(JOBS); \
	fi

# The program, its resources, the launcher entry, AppStream metainfo, icons and the manual page.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	@set -e; for b in $$(find $(BUILD)/bench -maxdepth 1 -type f -executable | sort); do \
	  echo "== $$b"; $$b; \
	done

# Leaks inside system libraries are suppressed by tests/lsan.supp; ours fail the run.
# The sanitizer run includes the 10,000-frame random-shot run (QUORBEL_LONG_RUN) and every case
# of the bad-content check (QUORBEL_BAD_CONTENT=all).
# It builds with clang, whose UBSan also catches floats converted to integers that cannot hold them.
CLANG_PACKAGES := clang libclang-rt-14-dev
CLANG_FLAGS    := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
sanitize:
	QUORBEL_LONG_RUN=1 QUORBEL_BAD_CONTENT=all LSAN_OPTIONS="suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0" \
	  $(MAKE) test BUILD=build-asan BUILD_TYPE=Debug PACKAGES="$(PACKAGES) $(CLANG_PACKAGES)" \
	  CMAKE_FLAGS="$(CLANG_FLAGS) -DQUORBEL_SANITIZE=ON -DQUORBEL_BENCH=OFF"

# libFuzzer runs of every reader of the game's files (tests/fuzz/README.md), FUZZ_SECONDS each.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz:
	$(MAKE) configure BUILD=build-fuzz BUILD_TYPE=RelWithDebInfo PACKAGES="$(PACKAGES) $(CLANG_PACKAGES)" \
	  CMAKE_FLAGS="$(CLANG_FLAGS) -DQUORBEL_SANITIZE=ON -DQUORBEL_FUZZ=ON -DQUORBEL_TESTS=OFF -DQUORBEL_BENCH=OFF"
	cmake --build build-fuzz -j $(JOBS)
	tests/fuzz/run build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz

# The browser build: make web, make web-serve, make web-test (web/web.mk).
include web/web.mk
