# make run    builds and starts the game at its main menu; ARGS="..." passes options to the game
# make watch  builds and shows a duel between computer players
# make test   builds and runs the tests; PRESET=asan or PRESET=release picks another build
# make docs   writes docs/scripting.md from the script bindings
# make bench  measures the release build; bench-sim, bench-draw, bench-ui, bench-sound and bench-scars are its parts
#             (docs/performance.md)

PRESET ?= dev
# Profiles, saves and logs live here, out of reach of `rm -rf build`.
USER_FOLDER := $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/velkaris2
# For watch: computer players fight a duel, unless ARGS names a game.
EXHIBITION := $(if $(filter -load -Init,$(ARGS)),,-Init exhibition.lua -scriptFile data:scripts/exhibition/rules.lua)

.PHONY: run watch test docs deps format bench bench-sim bench-draw bench-ui bench-sound bench-scars

run: deps build/release/build.ninja
	cmake --build --preset release --target Velkaris2
	mkdir -p "$(USER_FOLDER)/bin/run"
	cd "$(USER_FOLDER)/bin/run" && "$(CURDIR)/build/release/bin/Velkaris2" $(ARGS) -windowed \
		-datapath "$(CURDIR)/build/release/data"

watch: deps build/release/build.ninja
	cmake --build --preset release --target Velkaris2
	mkdir -p "$(USER_FOLDER)/bin/run"
	cp data/scripts/exhibition/start.lua "$(USER_FOLDER)/bin/exhibition.lua"
	cd "$(USER_FOLDER)/bin/run" && "$(CURDIR)/build/release/bin/Velkaris2" $(ARGS) $(EXHIBITION) -windowed \
		-datapath "$(CURDIR)/build/release/data"

test: deps build/$(PRESET)/build.ninja
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET) --parallel $$(nproc)

docs: build/$(PRESET)/build.ninja
	cmake --build --preset $(PRESET) --target vkr-script-reference
	build/$(PRESET)/bin/vkr-script-reference > docs/scripting.md

deps:
	@tools/install-deps.sh

format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

build/%/build.ninja: | deps
	cmake --preset $*

bench: bench-sim bench-draw bench-ui bench-sound bench-scars

bench-sim: deps build/release/build.ninja
	cmake --build --preset release --target vkr-match data
	bench/sim.sh build/release

bench-draw: deps build/release/build.ninja
	cmake --build --preset release --target vkr-match data
	bench/draw.sh build/release

bench-ui: deps build/release/build.ninja
	cmake --build --preset release --target UIBench data
	SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/release/bin/UIBench

bench-scars: deps build/release/build.ninja
	cmake --build --preset release --target BattleScarBench data
	SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/release/bin/BattleScarBench

bench-sound: deps build/release/build.ninja
	cmake --build --preset release --target SoundTests data
	bench/sound.sh build/release
