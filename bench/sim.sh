#!/bin/sh
# The simulation half of `make bench`: plays the battle levels and the duel with vkr-match, each on one core unless
# THREADS says otherwise, and prints the tables that docs/performance.md keeps. Saving and loading battle1000 are
# measured in runs of their own on up to four cores, as a save packs its pieces on several threads.
#
# Usage: bench/sim.sh [BUILD_FOLDER] (default build/release). CORE (default the last), SAVE_CORES (default the four
# last, or all of them on a smaller machine) and SIM_STEPS (default 300, the steps measured of each battle) may be set
# in the environment, and RUNS (default 3): each battle is played that many times and the quickest run
# counts, as other work on the machine only ever slows a run down. THREADS (default 1) plays the battles with that many
# simulation threads, on the cores that CORE names, which may then be a range such as 10-13 (by default the last
# THREADS cores). The battles are played with the sound library's null device unless ALSOFT_DRIVERS says otherwise,
# so that the engine sounds are kept up as in a game that is heard, whether or not the machine has a sound card.
set -eu
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS-null}"

build=${1:-build/release}
match="$build/bin/vkr-match"
threads=${THREADS:-1}
if [ "$threads" -gt 1 ]; then
    core=${CORE:-$(($(nproc) > threads ? $(nproc) - threads : 0))-$(($(nproc) - 1))}
else
    core=${CORE:-$(($(nproc) - 1))}
fi
save_cores=${SAVE_CORES:-$(($(nproc) > 4 ? $(nproc) - 4 : 0))-$(($(nproc) - 1))}
steps=${SIM_STEPS:-300}
runs=${RUNS:-3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Prints the value of KEY=VALUE in the output of one run.
field() {
    sed -n "s/.*[ :]$1=\([^ ]*\).*/\1/p" "$2" | tail -n 1
}

# Plays the level $1 for $2 steps on the core $3 times and keeps the output of the quickest run in $scratch/$1.out.
play() {
    level=$1 count=$2 times=$3
    best=
    for run in $(seq "$times"); do
        taskset -c "$core" "$match" --level "$level" --steps "$count" --threads "$threads" --timings >"$scratch/run.out"
        mean=$(field step_mean_ms "$scratch/run.out")
        if [ -z "$best" ] || awk "BEGIN { exit !($mean < $best) }"; then
            best=$mean
            cp "$scratch/run.out" "$scratch/$level.out"
        fi
    done
}

if [ "$threads" -gt 1 ]; then
    where="$threads threads on cores $core of $(nproc)"
else
    where="core $core of $(nproc)"
fi
echo "Simulation, $steps steps on $where, the quickest of $runs runs, saving and loading on cores $save_cores, $(date -u +%Y-%m-%d)"
echo
echo "| level | ships | ships left | ms a step | slowest step, ms | slowest / mean | processor ms a step | processor, slowest | µs a ship | a ship, times battle1000 | max RSS, MB | checksum |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
for level in battle500 battle1000 battle4000 battle10000; do
    taskset -c "$core" "$match" --level "$level" --steps 0 >"$scratch/start.out"
    play "$level" "$steps" "$runs"
    out=$scratch/$level.out
    mean=$(field step_mean_ms "$out")
    slowest=$(field step_max_ms "$out")
    ships=$(field ships "$scratch/start.out")
    # The cost of a ship: a step's time shared among the ships the battle starts with.
    per_ship=$(awk "BEGIN { printf \"%.2f\", 1000 * $mean / $ships }")
    [ "$level" = battle1000 ] && reference=$per_ship
    ratio=-
    [ -n "${reference:-}" ] && ratio=$(awk "BEGIN { printf \"%.2f\", $per_ship / $reference }")
    echo "| $level | $ships | $(field ships "$out") | $mean | $slowest | $(awk "BEGIN { printf \"%.2f\", $slowest / $mean }") |" \
        "$(field step_run_mean_ms "$out") | $(field step_run_max_ms "$out") | $per_ship | $ratio |" \
        "$(field max_rss_mb "$out") | $(field checksum "$out") |"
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
