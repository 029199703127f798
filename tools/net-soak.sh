#!/usr/bin/env bash
# A long game between four machines on this one, every link through the test relay, every slot played by a
# computer player. Midway one joining machine is killed outright; the others must play on in step, and at the end
# every step's checksum of the machines that were left is compared. None may have found itself out of step on the way,
# the killed one before its end among them.
#
#   tools/net-soak.sh [BUILD_DIR]
#
# Settings, from the environment:
#   STEPS      frames each machine plays (default 12000: twenty minutes of game at ten steps a second)
#   KILL_AT    the host's frame at which the last joining machine is killed (default 6000: minute ten)
#   RELAY      the bad link, DELAY,JITTER,LOSS (default 100,50,5)
#   LEVEL      the level, with room for four players (default crossroads)
#   PORT       the host's port on loopback (default 47400)
#   OUT        the folder for logs and checksums (default a new temporary folder)
#   LIMIT      seconds after which every machine left is stopped and the run fails (default STEPS/2 + 600)
set -uo pipefail

build=${1:-build/dev}
match=$(realpath -m "$build/bin/vkr-match")
[[ -x $match ]] || { echo "net-soak: no $match; build first" >&2; exit 2; }
steps=${STEPS:-12000}
kill_at=${KILL_AT:-6000}
relay=${RELAY:-100,50,5}
level=${LEVEL:-crossroads}
port=${PORT:-47400}
limit=${LIMIT:-$((steps / 2 + 600))}
out=${OUT:-$(mktemp -d -t net-soak.XXXXXX)}
mkdir -p "$out"
cd "$out" || exit 2

pids=()
stop_all() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
}
trap stop_all EXIT

# The host tells its frame only on a terminal: it gets one, and the frame is read from it.
launched=$(date +%s)
printf -v host_command '%q ' "$match" --host "$port" --clients 3 --level "$level" --players 4 --steps "$steps" \
    --tally --checksums host.txt
script -qfec "exec $host_command >host.out" host.err </dev/null >/dev/null &
pids+=($!)
for guest in first second killed; do
    "$match" --join "127.0.0.1:$port" --relay "$relay" --steps "$steps" --tally \
        --checksums "$guest.txt" >"$guest.out" 2>"$guest.err" &
    pids+=($!)
    sleep 1  # each guest finds the ones before it in the game
done
victim=${pids[3]}
echo "net-soak: four machines launched at $(date -u +%T), output in $out"

host_frame() {
    tr '\r' '\n' <host.err | grep -ao 'frame [0-9]*' | tail -n 1 | cut -d' ' -f2
}

killed_at=""
while :; do
    now=$(date +%s)
    alive=0
    for pid in "${pids[@]:0:3}"; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
    ((alive == 0)) && break
    frame=$(host_frame)
    if [[ -z $killed_at ]] && ((${frame:-0} >= kill_at)); then
        kill -KILL "$victim" 2>/dev/null
        killed_at=$frame
        echo "net-soak: killed the last joining machine with SIGKILL at $(date -u +%T), the host at frame $frame," \
            "$((now - launched)) s after the launch"
    fi
    if ((now - launched >= limit)); then
        echo "net-soak: still playing after $limit s; stopping" >&2
        exit 1
    fi
    sleep 0.2
done
wait "${pids[3]}" 2>/dev/null

status=0
for machine in host first second; do
    if [[ ! -s $machine.txt ]]; then
        echo "net-soak: $machine wrote no checksums:" >&2
        tail -n 5 "$machine.err" >&2
        status=1
    fi
    echo "$machine: $(tail -n 1 "$machine.out" | tr -d '\r')"
done
grep -h "relay " first.err second.err killed.err 2>/dev/null | sed 's/^vkr-match: /  /'
echo "  host's frame when the last machine was killed: ${killed_at:-never}"
grep -ah "plays no more from frame\|dropping machine" host.err first.err second.err 2>/dev/null | sort -u | sed 's/^/  /'
# A machine that finds itself out of step with the others stops its game at once, before the kill or after it.
if grep -aH "is out of sync" host.err first.err second.err killed.err 2>/dev/null | tr -d '\r' | sed 's/^/net-soak: /' >&2; then
    status=1
elif [[ -s killed.txt ]]; then
    echo "net-soak: the killed machine finished its game: it was not killed in time" >&2
    status=1
fi
((status)) && exit 1

if cmp -s host.txt first.txt && cmp -s host.txt second.txt; then
    echo "net-soak: the three machines left agree on all $(wc -l <host.txt) steps (frames $(head -n 1 host.txt | cut -d' ' -f1) to $(tail -n 1 host.txt | cut -d' ' -f1))"
else
    for machine in first second; do
        first_difference=$(diff <(cut -d' ' -f1,2 host.txt) <(cut -d' ' -f1,2 $machine.txt) | grep -m 1 '^[<>]')
        [[ -n $first_difference ]] && echo "net-soak: $machine differs from the host, first at: $first_difference" >&2
    done
    exit 1
fi
