#!/usr/bin/env bash
# Builds one fuzzing target of tests/Fuzz and runs it for a while over seeds from the game's data.
#
#   tools/fuzz.sh TARGET [SECONDS] [libFuzzer options]
#
# TARGET is archive, font, image, lua, model, order, recording, save or state; SECONDS defaults to 300. The seeds are
# copied into a temporary corpus that is removed afterwards; what the run finds is kept in build/fuzz/findings/TARGET/.
# A finding is replayed with: build/fuzz/bin/fuzz-TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?"Usage: tools/fuzz.sh TARGET [SECONDS] [libFuzzer options]"}
seconds=${2:-300}
shift $(($# < 2 ? $# : 2))

[[ -f build/fuzz/build.ninja ]] || cmake --preset fuzz >/dev/null
programs=(fuzz-"$target")
[[ $target =~ ^(order|recording|save)$ ]] && programs+=(vkr-match)
# Runs started together take turns at building.
flock build/fuzz/.build-lock cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-3}" --target "${programs[@]}"

bin=build/fuzz/bin
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
findings=$PWD/build/fuzz/findings/$target  # the game changes the working folder
mkdir -p "$findings"
options=()

# A short game between computer players on the smallest starter level.
match() { ASAN_OPTIONS=detect_leaks=0 "$bin/vkr-match" --level duel --seed 3 "$@" >/dev/null; }

copy() {  # the files under a folder whose names match, up to a size in kilobytes
    find "$1" -name "$2" -size -"$3"k -print0 | xargs -0 -r cp --backup=numbered -t "$corpus"
}

case $target in
    archive) zip -q "$corpus/seed.big" data/leveldata/multiplayer/deathmatch/*.level data/locale/english/*.lua ;;
    font) VKR_FUZZ_SEEDS=$corpus "$bin/fuzz-font" ;;
    image) copy build/fuzz/data '*.tga' 20 ;;
    lua) copy data '*.lua' 64 ;;
    model) copy build/fuzz/data '*.vkm' 100 && options+=(-max_len=131072) ;;
    state) copy data '*.st' 64 ;;
    save)
        match --steps 30 --save "$corpus/seed.sav.gz"
        gzip -d "$corpus/seed.sav.gz"
        ;;
    recording) match --steps 300 --record "$corpus/seed.rec" ;;
    order)
        # Each frame of a recorded game's orders, as a peer would send it: the sync word, then the orders.
        match --steps 600 --record "$corpus/game.rec"
        python3 - "$corpus" <<'PY'
import struct, sys, collections
folder = sys.argv[1]
data = open(folder + "/game.rec", "rb").read()
frames, at = collections.defaultdict(bytes), 1440
while at + 8 <= len(data):
    frame, length = struct.unpack_from("<II", data, at)
    frames[frame] += data[at + 8:at + 8 + length]
    at += 8 + length
for frame, orders in frames.items():
    open("%s/frame%05d" % (folder, frame), "wb").write(b"\x80\x00" + orders)
PY
        rm "$corpus/game.rec"
        ;;
    *) echo "No such target: $target" >&2 && exit 2 ;;
esac

echo "Fuzzing $target for $seconds s over $(ls "$corpus" | wc -l) seeds"
"$bin/fuzz-$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${options[@]}" "$@"
