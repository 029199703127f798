#!/bin/sh
# The sound half of `make bench`: the sound manager's own time in a frame that asks for 200 positioned sounds at once
# while 100 engines move, mixed into the device that discards what it mixes. It must stay under a millisecond.
#
# Usage: bench/sound.sh [BUILD_FOLDER] (default build/release).
set -eu

build=${1:-build/release}
ALSOFT_DRIVERS=null "$build/bin/SoundTests" --gtest_filter='SoundBenchmark.*' --gtest_brief=1 | grep 'sound_ms_per_frame'
