# make run    builds and starts the game at its main menu; ARGS="..." passes options to the game
# make watch  builds and shows a duel between computer players
# make match  builds the tools and plays a match with no window; ARGS="..." passes options to vkr-match
# make install PREFIX=...  installs the release build (by default into ~/.local), with a desktop entry
# make package             makes a Debian package of the release build: build/release/velkaris2_*.deb
# make test   builds and runs the tests; PRESET=asan or PRESET=release picks another build
# make docs   writes docs/scripting.md from the script bindings, and the README's controls from the key bindings
# make bench  measures the release build; bench-sim, bench-draw, bench-game, bench-ui, bench-sound and bench-scars are its parts
#             (docs/performance.md)

PRESET ?= dev
# Profiles, saves, logs and screenshots live here, out of reach of `rm -rf build`; the game finds it by itself.
USER_FOLDER := $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/velkaris2
# For watch: computer players fight a duel, unless ARGS names a game.
EXHIBITION := $(if $(filter -load -Init,$(ARGS)),,-Init exhibition.lua -scriptFile data:scripts/exhibition/rules.lua)

PREFIX ?= $(HOME)/.local

.PHONY: run watch match install package test docs deps format bench bench-sim bench-draw bench-game bench-ui bench-sound bench-scars

run: deps build/release/build.ninja
	cmake --build --preset release --target Velkaris2
	build/release/bin/Velkaris2 $(ARGS) -windowed -datapath "$(CURDIR)/build/release/data"

watch: deps build/release/build.ninja
	cmake --build --preset release --target Velkaris2
	mkdir -p "$(USER_FOLDER)"
	cp data/scripts/exhibition/start.lua "$(USER_FOLDER)/exhibition.lua"
	build/release/bin/Velkaris2 $(ARGS) $(EXHIBITION) -windowed -datapath "$(CURDIR)/build/release/data"

match: deps build/release/build.ninja
	cmake --build --preset release --target vkr-match data
	build/release/bin/vkr-match $(or $(ARGS),--level duel)

install: deps build/release/build.ninja
	cmake --build --preset release --target Velkaris2 data
	cmake --install build/release --prefix "$(PREFIX)"

package: deps build/release/build.ninja
	cmake --build --preset release --target Velkaris2 data
	cd build/release && cpack -G DEB

test: deps build/$(PRESET)/build.ninja
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET) --parallel $$(nproc)

docs: build/$(PRESET)/build.ninja
	cmake --build --preset $(PRESET) --target vkr-script-reference
	build/$(PRESET)/bin/vkr-script-reference > docs/scripting.md
	build/$(PRESET)/bin/vkr-script-reference --controls data > build/$(PRESET)/controls.md
	sed -i -e '/^<!-- controls:/,/^<!-- end of controls -->/{/^<!-- end of controls -->/r build/$(PRESET)/controls.md' \
		-e 'd}' README.md

deps:
	@tools/install-deps.sh

format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

build/%/build.ninja: | deps
	cmake --preset $*

bench: bench-sim bench-draw bench-game bench-ui bench-sound bench-scars

bench-sim: deps build/release/build.ninja
	cmake --build --preset release --target vkr-match data
	bench/sim.sh build/release

bench-draw: deps build/release/build.ninja
	cmake --build --preset release --target vkr-match data
	bench/draw.sh build/release

bench-game: deps build/release/build.ninja
	cmake --build --preset release --target Velkaris2 vkr-match data
	bench/game.sh build/release

bench-ui: deps build/release/build.ninja
	cmake --build --preset release --target UIBench MainUIBench data
	SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/release/bin/UIBench
	SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/release/bin/MainUIBench

bench-scars: deps build/release/build.ninja
	cmake --build --preset release --target BattleScarBench data
	SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/release/bin/BattleScarBench

bench-sound: deps build/release/build.ninja
	cmake --build --preset release --target SoundTests data
	bench/sound.sh build/release
