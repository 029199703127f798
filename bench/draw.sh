#!/bin/sh
# The drawing half of `make bench`: a battle of about 200 ships (level battle200), measured two ways.
#   - Frames a second with OpenGL off screen at 1280 by 720 on Mesa's software driver, without anti-aliasing and
#     with 4 samples a pixel (the profile's default): the difference is its cost. A frame here also runs one step of
#     the simulation, so the figure is a floor.
#   - The game's own share of a frame: a run that draws with the renderer that draws nothing, less a run that
#     does not draw at all, on one core. The best of three runs of each counts.
# All runs must end with the same checksum: drawing never changes the game.
#
# Usage: bench/draw.sh [BUILD_FOLDER] (default build/release). STEPS and CORE may be set in the environment.
set -eu

build=${1:-build/release}
steps=${STEPS:-150}
core=${CORE:-1}
match="$build/bin/vkr-match"
size="-w 1280 -h 720"

field() { # the value of KEY=... in the last line of a run
    sed -n "s/.*$1=\([^ ]*\).*/\1/p"
}

best_ms() { # runs vkr-match three times on one core with the options given, prints "checksum ms_per_step"
    best=""
    for run in 1 2 3; do
        line=$(taskset -c "$core" "$match" --level battle200 --steps "$steps" "$@" -- $size | tail -n 1)
        ms=$(echo "$line" | field ms_per_step)
        sum=$(echo "$line" | field checksum)
        if [ -z "$best" ] || awk "BEGIN { exit !($ms < $best) }"; then best=$ms; fi
    done
    echo "$sum $best"
}

set -- $(best_ms)
plain_sum=$1 plain_ms=$2
set -- $(best_ms --render-null)
null_sum=$1 null_ms=$2
line=$(LIBGL_ALWAYS_SOFTWARE=1 "$match" --level battle200 --steps "$steps" --render -- $size -multisample 0 | tail -n 1)
gl_sum=$(echo "$line" | field checksum)
gl_ms=$(echo "$line" | field ms_per_step)
ships=$(echo "$line" | field ships)
line=$(LIBGL_ALWAYS_SOFTWARE=1 "$match" --level battle200 --steps "$steps" --render -- $size -multisample 4 | tail -n 1)
aa_sum=$(echo "$line" | field checksum)
aa_ms=$(echo "$line" | field ms_per_step)

awk -v steps="$steps" -v ships="$ships" -v plain="$plain_ms" -v null="$null_ms" -v gl="$gl_ms" -v aa="$aa_ms" 'BEGIN {
    printf "Drawing: battle200, %d frames, %d ships left at the end\n", steps, ships
    printf "| %-46s | %10s | %8s |\n", "measure", "value", "target"
    printf "| %-46s | %10.1f | %8s |\n", "frames a second, OpenGL 1280x720 off screen", 1000 / gl, ">= 20"
    printf "| %-46s | %10.2f | %8s |\n", "ms of the frame, OpenGL (step included)", gl, ""
    printf "| %-46s | %10.1f | %8s |\n", "frames a second, with 4-sample anti-aliasing", 1000 / aa, ""
    printf "| %-46s | %10.2f | %8s |\n", "ms that anti-aliasing adds to a frame", aa - gl, ""
    printf "| %-46s | %10.2f | %8s |\n", "ms of the step alone, one core", plain, ""
    printf "| %-46s | %10.2f | %8s |\n", "ms the game spends drawing (null renderer)", null - plain, "< 4"
}'

if [ "$plain_sum" != "$null_sum" ] || [ "$plain_sum" != "$gl_sum" ] || [ "$plain_sum" != "$aa_sum" ]; then
    echo "Drawing changed the game: checksums $plain_sum (not drawn), $null_sum (null renderer), $gl_sum (OpenGL)," \
        "$aa_sum (OpenGL, anti-aliased)" >&2
    exit 1
fi
