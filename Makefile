# traxelon: the two commands of the README, and a few on-demand extras.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN  := -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

# Debian packages the build and the tests need.
DEB_PACKAGES := g++ cmake make libncurses-dev libgtest-dev tmux strace libutf8proc-dev \
                libpng-dev libxml2-utils librsvg2-bin ngspice libngspice0 libngspice0-dev \
                nlohmann-json3-dev

# readelf: the install test checks that the program is installed stripped.
DEB_PACKAGES += binutils

.PHONY: all build run test deps clean format fuzz bench install package e2e-xterm

all: build

PACKAGES ?= $(DEB_PACKAGES)
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  $$SUDO apt-get update && $$SUDO apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_GEN)
	cmake --build $(BUILD) -j $(JOBS) --target traxelon

# The editor ends with status 1 whenever it ends itself: that is a normal end, not a failure.
run: build
	@./$(BUILD)/traxelon || [ $$? -eq 1 ]

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTRAXELON_SANITIZE=ON -DTRAXELON_TESTS=ON $(CMAKE_GEN)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# Fuzzing, on demand: every target for FUZZ_SECONDS (or FUZZ_RUNS executions), with its corpus.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_RUNS    ?= -1
FUZZ_JOBS    ?= 1
# With FUZZ_JOBS > 1 each target runs that many processes in parallel, each for FUZZ_RUNS.
FUZZ_PARALLEL = $(if $(filter-out 1,$(FUZZ_JOBS)),-jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS))
STORM_EVENTS ?= 1000000
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="clang libclang-rt-dev"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTRAXELON_SANITIZE=ON -DTRAXELON_FUZZ=ON $(CMAKE_GEN)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@# Run inside the build folder, where libFuzzer leaves its logs and any crash inputs.
	@for f in tests/fuzz/fuzz_*.cpp; do \
	  name=$$(basename $$f .cpp); target=$${name#fuzz_}; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  echo "== $$name"; \
	  (cd $(FUZZ_BUILD) && ./$$name -max_total_time=$(FUZZ_SECONDS) -runs=$(FUZZ_RUNS) $(FUZZ_PARALLEL) \
	    -print_final_stats=1 corpus/$$target $(CURDIR)/tests/fuzz/corpus/$$target) || exit 1; \
	done
	./$(FUZZ_BUILD)/traxelon_storm $(STORM_EVENTS)

# Benchmarks, on demand: every bench/*.sh in turn; vim and nano are measured beside the editor.
bench: build
	@$(MAKE) --no-print-directory deps PACKAGES="vim nano strace python3"
	@for b in bench/*.sh; do echo "== $$b"; bash $$b || exit 1; done

# Installation: PREFIX and DESTDIR as usual. The program is installed stripped; the build keeps
# its debugging information.
PREFIX ?= /usr/local
install: build
	cmake --build $(BUILD) --target manpage
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: build
	cmake --build $(BUILD) --target manpage
	cd $(BUILD) && cpack -G DEB

# The editor in a real xterm under Xvfb, driven by xdotool (installs what it needs).
e2e-xterm: build
	bash tests/e2e/xterm.sh $(BUILD)/traxelon $(BUILD)/e2e-xterm

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
