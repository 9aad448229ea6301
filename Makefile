# The two commands every newcomer needs: `make play` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: play test test-asan build deps configure bench fuzz clean format tidy install package server bench-server

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@scripts/play $(BUILD_DIR)/voxarcade $(ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its
# own. Any report fails the run: nothing is suppressed.
test-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOX_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# The game, its content, menu entry, icons and licences under PREFIX (DESTDIR stages it).
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip >/dev/null
	@echo "installed $(DESTDIR)$(PREFIX)/bin/voxarcade (content in $(PREFIX)/share/voxarcade)"

# The Debian package, in $(BUILD_DIR)/package/ (apt install ./voxarcade_*.deb).
package: build
	@cmake --build $(BUILD_DIR) --target package

# The game's online service on http://127.0.0.1:8787, with a PostgreSQL and a Redis of its own
# under server-data/; Ctrl+C stops all three. ARGS go to voxarcade-server (make server ARGS=--help).
server: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target voxarcade-server
	@server/scripts/run-local $(BUILD_DIR)/voxarcade-server $(ARGS)

# The server's load benchmark (1,000,000 players on a board; writes, reads and ranks; 1 and 3
# copies), pinned to cores with taskset. Takes a few minutes; prints the figures.
bench-server: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target voxarcade-server
	@bench/server/run $(BUILD_DIR)/voxarcade-server

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# libFuzzer builds need clang; they live in their own build folder.
fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVOX_LIBFUZZER=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) build-fuzz build-asan

# Static checks we keep clean (.clang-tidy); needs clang-tidy-16 (apt-get install clang-tidy-16).
tidy: build
	@command -v clang-tidy-16 >/dev/null || { echo "make tidy needs clang-tidy-16 (apt-get install clang-tidy-16)"; exit 1; }
	@git ls-files 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy-16 -p $(BUILD_DIR) --quiet 2>/dev/null
