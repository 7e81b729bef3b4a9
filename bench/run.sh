#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make bench`: the load and command benchmarks, the tools, then start-up and peak memory; ends
# with every goal, its measured figure and whether it is met. Exits 1 when a goal is missed.
#
#   bench/run.sh [BUILD_DIR]
set -uo pipefail

build_dir=${1:-build}
here=$(dirname "$0")
log=$(mktemp)
trap 'rm -f "$log" "$log.goals"' EXIT

status=0
"$build_dir/bench/bench_load" --benchmark_color=false | tee -a "$log" || status=1
echo
"$build_dir/bench/bench_tools" "$build_dir" | tee -a "$log" || status=1
echo
"$here/startup.sh" "$build_dir" | tee -a "$log" || status=1
echo
echo "Parts of the trainer's start-up before the dialog (offscreen, one run):"
QT_QPA_PLATFORM=offscreen "$build_dir/bench/startup_parts" 2>/dev/null || status=1

echo
echo "Goals ($(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); medians):"
sed 's/\x1b\[[0-9;]*m//g' "$log" |
    sed -n 's/^goal: \(.*\): \(.*\): \(met\|MISSED\)$/  \3\t\1: \2/p' | tee "$log.goals"
grep -q . "$log.goals" || { echo "  no goal was measured"; status=1; }
exit "$status"
