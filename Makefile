# The two ways in: `make play` and `make test`. Both install missing Debian packages first.
# CI=true selects the preset that treats warnings as errors.
PRESET ?= $(if $(filter true,$(CI)),ci,default)
JOBS ?= $(shell nproc)

SECONDS ?= 60

.PHONY: play play-headless test deps configure build clean fuzz asan web deb

play: build
	./tools/play.sh build/$(PRESET)

play-headless: build
	./tools/play.sh --headless build/$(PRESET)

# With emscripten installed (the packages list has it), the tests include the browser build's
# page. Asked after `build`, which installs it on a fresh machine.
test: build
	@if command -v emcc > /dev/null; then $(MAKE) --no-print-directory web; fi
	ctest --preset $(PRESET) -j $(JOBS)

# The sections of tools/packages.txt each way in installs; the prerequisites (deps, configure,
# build) take the goal's.
DEPS ?= build run test web
play play-headless: DEPS = build run
fuzz asan deb: DEPS = build test

deps:
	./tools/install-deps.sh $(DEPS)

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Every fuzz target for SECONDS seconds, all in parallel (clang build in build/fuzz).
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	./tools/fuzz.sh build/fuzz $(SECONDS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	./tools/asan-tests.sh build/asan $(JOBS)

# The browser build in build/web: emscripten, with SDL2, SDL2_ttf and FreeType built once from
# Debian's source packages into build/web-deps. Also installs the browser tests' puppeteer-core.
web: configure
	MARBLETON_WERROR=$(if $(filter ci,$(PRESET)),ON,OFF) ./tools/web-build.sh build/$(PRESET) $(JOBS)
	./tools/web-test-deps.sh

# The Debian packages (debhelper), checked by lintian, in build/deb.
deb: deps
	./tools/build-deb.sh build/deb $(JOBS)

clean:
	rm -rf build
