# The two ways in: `make play` and `make test`. Both install missing Debian packages first.
# CI=true selects the preset that treats warnings as errors.
PRESET ?= $(if $(filter true,$(CI)),ci,default)
JOBS ?= $(shell nproc)

.PHONY: play play-headless test deps configure build clean

play: build
	./tools/play.sh build/$(PRESET)

play-headless: build
	./tools/play.sh --headless build/$(PRESET)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

deps:
	./tools/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

clean:
	rm -rf build
