# Velkorand: `make run` plays, `make test` runs the whole suite. Both install what is missing.

RUN_PACKAGES  := g++ make cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
                 libfontconfig-dev libpng-dev fonts-ipafont-gothic
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libbenchmark-dev xvfb xauth xdotool
TOOL_PACKAGES := $(RUN_PACKAGES) lame clang libclang-rt-14-dev

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs the Debian packages in $(1) that are not installed yet.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
endef

.PHONY: run test bench latency soak assets fuzz deps deps-test deps-tools build build-test build-asan clean

run: build
	cd data && ../build/velkorand

test: build-test build-asan
	cd build-test && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Built in the player's build, so that the figures are those of what `make run` plays.
bench: deps-test
	cmake -S . -B build
	cmake --build build -j $(JOBS) --target velkorand velkorand_bench
	cd data && ../build/velkorand_bench

# Click-to-screen latency of the game in a real window under Xvfb: the median and the maximum over
# LATENCY_CLICKS real clicks. A measuring tool run by hand, not a test.
LATENCY_CLICKS ?= 50
latency: build deps-test
	cmake --build build -j $(JOBS) --target velkorand_latency
	./build/tools/latency/velkorand_latency build/velkorand $(LATENCY_CLICKS)

# Two hundred stages in a row headless under AddressSanitizer (SOAK_STAGES to change): leaks,
# the kit's live handles and resident memory are checked; the figures go to build-soak/soak.log.
SOAK_STAGES ?= 200
soak: deps-test
	cmake -S . -B build-soak -DVELKORAND_SANITIZE=ON
	cmake --build build-soak -j $(JOBS) --target velkorand_soak
	{ ASAN_OPTIONS=detect_leaks=1 ./build-soak/velkorand_soak $(SOAK_STAGES); echo $$? > build-soak/soak.status; } 2>&1 \
	  | tee build-soak/soak.log
	exit $$(cat build-soak/soak.status)

assets: deps-tools
	cmake -S . -B build
	cmake --build build -j $(JOBS) --target assetgen
	./build/tools/assetgen/assetgen data

# Builds the two fuzz targets and runs each for FUZZ_SECONDS on all cores, from the committed
# seeds (tests/fuzz/<reader>/) into a working corpus under build-fuzz/. An input that crashes or
# hangs is left in build-fuzz/artifacts/: add it under tests/fuzz/<reader>/ as a regression case.
FUZZ_SECONDS ?= 60
fuzz: deps-tools deps-test
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVELKORAND_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target fuzz_story fuzz_map
	mkdir -p build-fuzz/artifacts build-fuzz/corpus/story build-fuzz/corpus/map
	for reader in story map; do \
	  (cd build-fuzz && ./tests/fuzz/fuzz_$$reader -fork=$(JOBS) -max_total_time=$(FUZZ_SECONDS) \
	    -timeout=10 -close_fd_mask=2 -artifact_prefix=artifacts/$$reader- \
	    corpus/$$reader ../tests/fuzz/$$reader) || exit 1; \
	done

deps:
	$(call install_missing,$(RUN_PACKAGES))

deps-test:
	$(call install_missing,$(TEST_PACKAGES))

deps-tools:
	$(call install_missing,$(TOOL_PACKAGES))

# Each build first installs what it needs, so that `make -j` cannot build before the install.
build: deps
	cmake -S . -B build
	cmake --build build -j $(JOBS) --target velkorand

build-test: deps-test
	cmake -S . -B build-test -DVELKORAND_WERROR=ON
	cmake --build build-test -j $(JOBS)

build-asan: deps-test
	cmake -S . -B build-asan -DVELKORAND_WERROR=ON -DVELKORAND_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

clean:
	rm -rf build build-test build-asan build-bench build-fuzz build-soak
