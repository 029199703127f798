#!/usr/bin/env bash
# Plays one four-player match between computer players in many ways, and checks that each way gives the same checksum
# at every step, at sync levels 1 (the ships) and 3 (the whole deterministic state).
#
# The release build plays and records the match; its checksums are the reference. Then the recording is played back,
# and the match played again, in the dev, release and asan builds, under other processor features, with memory filled
# with junk, drawn, after another game in the same process, with saves taken along the way, loaded from a save, and
# with the step's heavy loops on 1, 2 and 8 threads.
# Last, two processes play one game between machines and must agree at every frame.
#
#     tools/determinism.sh             # all of it, as .ci/run does
#     STEPS=600 tools/determinism.sh   # a shorter match, for trying things out
#
# JOBS sets how many matches run at once (default: all the cores). A difference names the variant and its first step.
set -euo pipefail
cd "$(dirname "$0")/.."

LEVEL=crossroads
STEPS=${STEPS:-6000}
JOBS=${JOBS:-$(nproc)}
HALF=$((STEPS / 2))

work=$(mktemp -d "${TMPDIR:-/tmp}/vkr-determinism-XXXXXX")
trap 'rm -rf "$work"' EXIT

started=$SECONDS
for preset in release dev asan; do
    [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
    echo "Building vkr-match ($preset)"
    if ! cmake --build --preset "$preset" --target vkr-match >"$work/build.log" 2>&1; then
        cat "$work/build.log"
        exit 1
    fi
done
echo "Built in $((SECONDS - started)) s"
export SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp"

# match NAME PRESET [VAR=VALUE...] -- OPTIONS: one run of vkr-match, writing NAME.txt (checksums) and NAME.log.
match() {
    local name=$1 preset=$2
    shift 2
    local environment=()
    while [ "$1" != "--" ]; do
        environment+=("$1")
        shift
    done
    shift
    if ! env "${environment[@]}" "build/$preset/bin/vkr-match" "$@" --checksums "$work/$name.txt" \
        >"$work/$name.log" 2>&1; then
        echo "$name: vkr-match failed" >"$work/$name.failed"
        tail -n 20 "$work/$name.log" >>"$work/$name.failed"
    fi
}

started=$SECONDS
echo "Recording $STEPS steps of $LEVEL (release)"
match reference-1 release -- --level $LEVEL --steps "$STEPS" --record "$work/match.rec"
match reference-3 release -- --level $LEVEL --steps "$STEPS" --sync-level 3
match first-half release -- --level $LEVEL --steps "$HALF" --save "$work/half.sav"
for reference in reference-1 reference-3 first-half; do
    if [ -f "$work/$reference.failed" ]; then
        cat "$work/$reference.failed"
        exit 1
    fi
done
tail -n "+$((HALF + 1))" "$work/reference-1.txt" >"$work/reference-1-second-half.txt"
echo "Recorded in $((SECONDS - started)) s: $(tail -n 1 "$work/reference-1.log")"

# NAME REFERENCE PRESET [VAR=VALUE...] -- OPTIONS; "@1" and "@3" are run at both sync levels.
variants=(
    "release-replay @ release -- --replay $work/match.rec"
    "dev-replay @ dev -- --replay $work/match.rec"
    "asan-replay @ asan -- --replay $work/match.rec"
    "dev-played-again 1 dev -- --level $LEVEL --steps $STEPS"
    "asan-played-again 1 asan -- --level $LEVEL --steps $STEPS"
    "no-avx2-fma @ release GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA -- --replay $work/match.rec"
    "no-avx2-fma-played-again 1 release GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA -- --level $LEVEL --steps $STEPS"
    "malloc-perturb @ release MALLOC_PERTURB_=165 -- --replay $work/match.rec"
    "dev-malloc-perturb-played-again 1 dev MALLOC_PERTURB_=90 -- --level $LEVEL --steps $STEPS"
    "drawn @ release -- --replay $work/match.rec --render"
    "drawn-played-again 1 release -- --level $LEVEL --steps $STEPS --render"
    "after-another-game @ release -- --warm-up duel:2000 --replay $work/match.rec"
    "after-the-same-game-played-again 1 release -- --warm-up $LEVEL:$HALF --level $LEVEL --steps $STEPS"
    "saved-every-500 @ release -- --replay $work/match.rec --save-every 500"
    "saved-every-500-played-again 1 release -- --level $LEVEL --steps $STEPS --save-every 500"
    "dev-saved-every-250-played-again 1 dev -- --level $LEVEL --steps $STEPS --save-every 250"
    "loaded-at-half 1-second-half release -- --load $work/half.sav --steps $((STEPS - HALF))"
    "threads-1 @ release -- --replay $work/match.rec --threads 1"
    "threads-2 @ release -- --replay $work/match.rec --threads 2"
    "threads-8 @ release -- --replay $work/match.rec --threads 8"
    "threads-2-played-again 1 release -- --level $LEVEL --steps $STEPS --threads 2"
    "threads-8-played-again 1 release -- --level $LEVEL --steps $STEPS --threads 8"
    "asan-threads-8-played-again 1 asan -- --level $LEVEL --steps $STEPS --threads 8"
)

runs=()
for variant in "${variants[@]}"; do
    read -r name levels rest <<<"$variant"
    if [ "$levels" = "@" ]; then
        runs+=("$name-1 1 $rest --sync-level 1" "$name-3 3 $rest --sync-level 3")
    else
        runs+=("$name $levels $rest")
    fi
done

run_one() {
    read -r -a words <<<"$1"
    match "${words[0]}" "${words[@]:2}"
    echo "${words[1]}" >"$work/${words[0]}.reference"
}
export -f match run_one
export work

started=$SECONDS
echo "Playing ${#runs[@]} variants, $JOBS at a time"
printf '%s\n' "${runs[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one "$@"' _ {}

failed=0
for run in "${runs[@]}"; do
    name=${run%% *}
    reference="$work/reference-$(cat "$work/$name.reference").txt"
    if [ -f "$work/$name.failed" ]; then
        cat "$work/$name.failed"
        failed=$((failed + 1))
    elif cmp -s "$reference" "$work/$name.txt"; then
        echo "same:    $name"
    else
        first=$(diff "$reference" "$work/$name.txt" | grep -m 1 '^[<>]' || true)
        echo "DIFFERS: $name, from: ${first:-a missing step}"
        failed=$((failed + 1))
    fi
done
echo "Played in $((SECONDS - started)) s"

# Two processes play one game between machines over the loopback network, in lockstep: both must give the same
# checksum at every frame. The one that finishes first leaves, and its last frames may not reach the other, so the
# last few are not compared.
started=$SECONDS
between_frames=$((STEPS < 1000 ? STEPS : 1000))
port=$((20000 + $$ % 20000))
between() {
    "build/release/bin/vkr-match" --checksums "$work/between-$1.txt" "${@:2}" --steps "$between_frames" \
        >"$work/between-$1.log" 2>&1
}
between host --host "$port" --level $LEVEL --players 3 &
host=$!
sleep 1
between guest --join "127.0.0.1:$port" || echo "between machines: the guest failed" >"$work/between.failed"
wait "$host" || echo "between machines: the host failed" >>"$work/between.failed"
compared=$((between_frames - 20))
runs+=("between-machines")
if [ -f "$work/between.failed" ]; then
    cat "$work/between.failed"
    tail -n 5 "$work/between-host.log" "$work/between-guest.log"
    failed=$((failed + 1))
elif cmp -s <(head -n "$compared" "$work/between-host.txt") <(head -n "$compared" "$work/between-guest.txt") &&
    [ "$(wc -l <"$work/between-host.txt")" -eq "$between_frames" ]; then
    echo "same:    between-machines ($between_frames frames, in $((SECONDS - started)) s)"
else
    echo "DIFFERS: between-machines"
    failed=$((failed + 1))
fi
echo "determinism: $((${#runs[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
