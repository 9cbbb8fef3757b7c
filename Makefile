# Everything a fresh machine needs: `make run` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program works in run/, seeded from data/ (data/ itself is never changed).
run: build
	@mkdir -p run
	@for f in data/*; do \
	    b=$$(basename "$$f"); \
	    case "$$b" in \
	        trsdrv.bin) [ -e "run/$$b" ] || cp "$$f" "run/$$b" ;; \
	        *) cp "$$f" "run/$$b" ;; \
	    esac; \
	done
	@cd run && ../$(BUILD)/trstest

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash bench/run-all $(BUILD)

clean:
	@rm -rf $(BUILD)
