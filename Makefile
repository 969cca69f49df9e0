# The two commands of the README: `make run` starts the game, `make test` runs every test.
# Both install the missing Debian packages first (deps/debian-packages.txt is the only list).

BUILD_DIR   ?= build
JOBS        ?= $(shell nproc)
ARGS        ?=
# Extra options of the local services for `make run` (e.g. --clock-offset 3600).
SERVICES_ARGS ?=
DEPS_FILE   := deps/debian-packages.txt
RELEASE_DIR := $(BUILD_DIR)/release
ASAN_DIR    := $(BUILD_DIR)/asan
CLANG_DIR   := $(BUILD_DIR)/clang
SUDO        := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
APP         := $(RELEASE_DIR)/app/idle-tower
SERVICES    := $(RELEASE_DIR)/tools/local-services/local-services
SERVICES_DIR := $(BUILD_DIR)/local-services
SERVICES_READY := $(SERVICES_DIR)/ready
# What `make run` runs once the local services are up; the game trusts exactly their certificate.
RUN_GAME    ?= $(APP) --content content --ca-file $(SERVICES_DIR)/tls/cert.pem $(ARGS)
# ccache speeds up rebuilds where it is installed (it is optional, not a dependency); the base
# folder makes its hits independent of where the checkout lives.
LAUNCHER    := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: deps build build-asan build-clang run play test test-release test-asan test-clang bench format \
        clean

deps:
	@missing=""; \
	for p in $$(grep -v '^\s*#' $(DEPS_FILE)); do \
	  dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(LAUNCHER)

$(ASAN_DIR)/build.ninja:
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOWER_SANITIZE=ON $(LAUNCHER)

# The same sources with clang, kept apart from `make test` (it would double CI's time). At -O1:
# clang 14's -O2 crashes while splitting some valid coroutines (a routine awaiting one of two
# wait types by a condition).
$(CLANG_DIR)/build.ninja:
	cmake -S . -B $(CLANG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++-14 $(LAUNCHER)

build: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)

build-clang: deps $(CLANG_DIR)/build.ninja
	cmake --build $(CLANG_DIR) -j $(JOBS)

# `make run` starts the local services (game server and web API stand-ins on loopback), waits
# for them to be ready, runs the game against them and always stops them afterwards.
run: build
	@rm -f $(SERVICES_READY); mkdir -p $(SERVICES_DIR); \
	$(SERVICES) --state-dir $(SERVICES_DIR) --ready-file $(SERVICES_READY) $(SERVICES_ARGS) \
	  2>>$(SERVICES_DIR)/requests.log & services=$$!; \
	trap 'kill $$services 2>/dev/null; wait $$services 2>/dev/null' EXIT; \
	trap 'exit 130' INT TERM; \
	for i in $$(seq 100); do \
	  { [ -f $(SERVICES_READY) ] || ! kill -0 $$services 2>/dev/null; } && break; sleep 0.1; \
	done; \
	[ -f $(SERVICES_READY) ] || { echo "local services did not start, see $(SERVICES_DIR)/requests.log"; exit 1; }; \
	$(RUN_GAME); status=$$?; exit $$status

# `make play` plays a new player's first session by itself in the window, the same script as
# the first-session test (app/first_session.h), from a fresh data directory each time: the
# first building and the next, then the game again with the services' clock an hour ahead, as
# when the player comes back an hour later.
PLAY_DATA := $(BUILD_DIR)/play-data
PLAY_GAME := $(APP) --content content --ca-file $(SERVICES_DIR)/tls/cert.pem --data-dir $(PLAY_DATA) --play $(ARGS)
play:
	@rm -rf $(PLAY_DATA)
	@$(MAKE) --no-print-directory run RUN_GAME='$(PLAY_GAME)'
	@$(MAKE) --no-print-directory run RUN_GAME='$(PLAY_GAME)' SERVICES_ARGS='--clock-offset 3600'

test-release: build
	cd $(RELEASE_DIR) && ctest --output-on-failure -j $(JOBS)

# intercept_tls_get_addr=0: the leak check at exit otherwise reads the GL driver's dynamic TLS
# table, which it misreads on this glibc, and crashes (only processes that drew with Mesa).
test-asan: build-asan
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

test: test-release test-asan

test-clang: build-clang
	cd $(CLANG_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(RELEASE_DIR)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)

# --- Stress runs (kept in this one block), not part of `make test` ---
# The local-save kill test with thousands of rounds, on the release build.
.PHONY: stress
stress: build
	cd $(RELEASE_DIR) && ctest -C Stress -L stress --output-on-failure
