#!/bin/sh
# The simulation half of `make bench`: plays the battle levels and the duel with vkr-match, each on one core, and
# prints the tables that docs/performance.md keeps. Saving and loading battle1000 are measured in runs of their own
# on up to four cores, as a save packs its pieces on several threads.
#
# Usage: bench/sim.sh [BUILD_FOLDER] (default build/release). CORE (default the last), SAVE_CORES (default the four
# last, or all of them on a smaller machine) and SIM_STEPS (default 300, the steps measured of each battle) may be set
# in the environment.
set -eu

build=${1:-build/release}
match="$build/bin/vkr-match"
core=${CORE:-$(($(nproc) - 1))}
save_cores=${SAVE_CORES:-$(($(nproc) > 4 ? $(nproc) - 4 : 0))-$(($(nproc) - 1))}
steps=${SIM_STEPS:-300}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Prints the value of KEY=VALUE in the output of one run.
field() {
    sed -n "s/.*[ :]$1=\([^ ]*\).*/\1/p" "$2" | tail -n 1
}

# Plays the level $1 for $2 steps on the core, with the further options given; the output is in $scratch/$1.out.
play() {
    level=$1 count=$2
    shift 2
    taskset -c "$core" "$match" --level "$level" --steps "$count" --timings "$@" >"$scratch/$level.out"
}

echo "Simulation, $steps steps on core $core of $(nproc), saving and loading on cores $save_cores, $(date -u +%Y-%m-%d)"
echo
echo "| level | ships | ships left | ms a step | slowest step, ms | times battle1000 | max RSS, MB | checksum |"
echo "|---|---:|---:|---:|---:|---:|---:|---|"
for level in battle500 battle1000 battle4000 battle10000; do
    taskset -c "$core" "$match" --level "$level" --steps 0 >"$scratch/start.out"
    play "$level" "$steps"
    out=$scratch/$level.out
    mean=$(field step_mean_ms "$out")
    [ "$level" = battle1000 ] && reference=$mean
    ratio=-
    [ -n "${reference:-}" ] && ratio=$(awk "BEGIN { printf \"%.2f\", $mean / $reference }")
    echo "| $level | $(field ships "$scratch/start.out") | $(field ships "$out") | $mean | $(field step_max_ms "$out") |" \
        "$ratio | $(field max_rss_mb "$out") | $(field checksum "$out") |"
done

taskset -c "$save_cores" "$match" --level battle1000 --steps "$steps" --timings --save "$scratch/battle1000.sav" \
    >"$scratch/saved.out"
taskset -c "$save_cores" "$match" --load "$scratch/battle1000.sav" --steps 1 --timings >"$scratch/load.out"
taskset -c "$core" "$match" --level duel --steps 1 --timings >"$scratch/duel.out"
echo
echo "| measure | ms |"
echo "|---|---:|"
echo "| saving battle1000 after $steps steps | $(field save_ms "$scratch/saved.out") |"
echo "| loading that save | $(field begin_ms "$scratch/load.out") |"
echo "| from launch to the first step of duel | $(field first_step_ms "$scratch/duel.out") |"
