#!/bin/sh
# The whole program's half of the drawing bench: the game itself, with its interface, as a person runs it, at 1280
# by 720 with the renderer that draws nothing (`-renderDevice Null`), one core (`taskset`).
#   - battle1000 in view (the level's own camera shows both fleets whole) with the task bar, the tactical icons and
#     the pointer drawn: the program's ms a frame is the wall-clock time of a run of many frames less that of a run
#     of ten frames, over the frames between, so the launch, the loading and the closing cancel out. A frame holds
#     one step of the game (ten frames and ten steps a second of game time), so the game's own drawing, the
#     interface included, is that less the ms of a step of the same battle not drawn (vkr-match on the same core).
#   - From the launch to the main menu, and from the set-up's Start to the first step of a skirmish (duel): the
#     program writes both to its log ("Start-up: ..."), by the wall clock, and the script reads them.
# Each figure is the best of three runs.
#
# Usage: bench/game.sh [BUILD_FOLDER] (default build/release). SECONDS_PLAYED and CORE may be set in the environment.
set -eu

build=${1:-build/release}
played=${SECONDS_PLAYED:-10}
core=${CORE:-1}
game="$build/bin/Velkaris2"
match="$build/bin/vkr-match"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_DATA_HOME="$work/user"
common="-windowed -w 1280 -h 720 -datapath $build/data -renderDevice Null -fixedFrame 10"

now_ms() { date +%s%N | awk '{ printf "%.1f", $1 / 1000000 }'; }

best_of_three() { # runs the command given three times on one core, prints the quickest wall-clock time in ms
    best=""
    for run in 1 2 3; do
        start=$(now_ms)
        taskset -c "$core" "$@" >"$work/out.txt" 2>&1 || { cat "$work/out.txt" >&2; exit 1; }
        end=$(now_ms)
        ms=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
        if [ -z "$best" ] || awk "BEGIN { exit !($ms < $best) }"; then best=$ms; fi
    done
    echo "$best"
}

# battle1000 with its interface, drawn by the null renderer for $played seconds of game time; then the same with
# one second, so that the difference holds only frames of the battle, not the launch, the loading or the closing.
frames=$((played * 10))
printf '%s quit\n' "$played" >"$work/long.txt"
printf '1 quit\n' >"$work/short.txt"
long=$(best_of_three "$game" $common -load battle1000 -playInput "$work/long.txt")
short=$(best_of_three "$game" $common -load battle1000 -playInput "$work/short.txt")
step=$(for run in 1 2 3; do
    taskset -c "$core" "$match" --level battle1000 --steps "$frames" | tail -n 1 | sed -n 's/.*ms_per_step=\([^ ]*\).*/\1/p'
done | sort -n | head -n 1)

# The start-up figures, from the program's own log. A first run makes the profile, so that the others start
# straight to the main menu, as a person's later starts do. The loading screen counts its steps as frames of the
# played file, so the file quits well after them.
log="$XDG_DATA_HOME/velkaris2/LogFiles/Velkaris2.log"
printf '0.5 type Bench\n0.8 key ENTERKEY\n1.5 quit\n' >"$work/profile.txt"
"$game" $common -playInput "$work/profile.txt" >/dev/null 2>&1
printf '0.5 click btnSkirmish\n1 click level_duel\n1.5 click btnStart\n20 quit\n' >"$work/skirmish.txt"
best_logged() { # the least of the logged figures whose line holds the text given, over three runs
    for run in 1 2 3; do
        taskset -c "$core" "$game" $common -playInput "$work/skirmish.txt" >/dev/null 2>&1
        grep "Start-up: $1" "$log" | sed -n 's/.* \([0-9.]*\) ms .*/\1/p'
    done | sort -n | head -n 1
}
menu=$(best_logged "the main menu")
skirmish=$(best_logged "the first step")
[ -n "$menu" ] && [ -n "$skirmish" ] || { echo "The program's log holds no start-up figures: $log" >&2; exit 1; }

awk -v long="$long" -v short="$short" -v frames="$frames" -v step="$step" -v menu="$menu" -v skirmish="$skirmish" 'BEGIN {
    frame = (long - short) / (frames - 10)
    printf "The program: battle1000 at 1280x720 with its interface, null renderer, %d frames\n", frames
    printf "| %-52s | %10s | %8s |\n", "measure", "value", "target"
    printf "| %-52s | %10.2f | %8s |\n", "ms of a frame of the program (a step included)", frame, ""
    printf "| %-52s | %10.2f | %8s |\n", "ms of a step alone, not drawn", step, ""
    printf "| %-52s | %10.2f | %8s |\n", "ms the game spends drawing, interface included", frame - step, "< 5"
    printf "| %-52s | %10.0f | %8s |\n", "ms from the launch to the main menu", menu, "< 1000"
    printf "| %-52s | %10.0f | %8s |\n", "ms from Start to the first step of a skirmish", skirmish, "< 2000"
}'
