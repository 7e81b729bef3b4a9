#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and peak memory of the trainer against a bare Qt program that shows the same file
# dialog, both started on a private X server (Xvfb). Prints the medians and one "goal:" line for
# each goal; exits 1 when a goal is missed.
#
#   bench/startup.sh [BUILD_DIR]      (RUNS and MEMORY_RUNS set the number of runs)
set -euo pipefail

build_dir=$(cd "${1:-build}" && pwd)
runs=${RUNS:-41}
memory_runs=${MEMORY_RUNS:-5}

for tool in "$build_dir/beugungstraining" "$build_dir/bench/bare_dialog" \
    "$build_dir/bench/window_probe" "$build_dir/bench/bench_load"; do
    [[ -x "$tool" ]] || { echo "missing $tool: build first" >&2; exit 2; }
done

# Both programs sit in one folder with the bundled course and the largest course, so both dialogs
# open on the same listing; the trainer's score log would land there too.
work=$(mktemp -d)
xvfb_pid=
trap '[[ -n "$xvfb_pid" ]] && kill "$xvfb_pid"; rm -rf "$work"' EXIT

# An X server of our own on a display number it picks, announced on fd 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 200; ++i)); do
    [[ -s "$work/display" ]] && break
    sleep 0.05
done
[[ -s "$work/display" ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM # the real X11 platform, as a user's desktop has it

cp "$build_dir/beugungstraining" "$build_dir/bench/bare_dialog" "$work/"
cp "$build_dir"/kurs/*.ind "$build_dir"/kurs/*.txt "$work/" # built from course/Wortschatz.txt
largest=$("$build_dir/bench/bench_load" --write-course "$work")
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A settings folder of their own: the file dialog reads the state it saved last time from there,
# so neither program opens it on what the user's (or a test's) last dialog left.
export XDG_CONFIG_HOME="$work/config"
mkdir "$XDG_CONFIG_HOME"

probe="$build_dir/bench/window_probe"
dialog="Index-Datei laden..."
loaded="Vindo - Beugungstraining (32640 Vokabeln geladen)"

# One figure (startup_ms or maxrss_kb) of one probe run; "failed" when the run failed.
measure() {
    local what=$1 line
    shift
    line=$("$probe" "$@" 2>/dev/null) || { echo failed; return; }
    sed -n "s/.*$what=\([0-9.]*\).*/\1/p" <<<"$line"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cd "$work"
startup_bare=() startup_trainer=() startup_ratio=() memory_bare=() memory_trainer=()
# Interleaved, so a busier moment of the shared machine falls on both alike, and each goes first
# in every other round, so neither always starts just after the other has ended. The goal is the
# median of the rounds' ratios: the two runs of a round meet the same load, while the load of the
# shared machine drifts over the rounds.
for ((i = -2; i < runs; ++i)); do # two warm-up runs each, not counted
    if ((i % 2 == 0)); then
        b=$(measure startup_ms "$dialog" -- ./bare_dialog)
        t=$(measure startup_ms "$dialog" -- ./beugungstraining)
    else
        t=$(measure startup_ms "$dialog" -- ./beugungstraining)
        b=$(measure startup_ms "$dialog" -- ./bare_dialog)
    fi
    ((i < 0)) && continue
    startup_bare+=("$b") startup_trainer+=("$t")
    [[ "$b$t" == *failed* ]] || startup_ratio+=("$(awk -v b="$b" -v t="$t" 'BEGIN { print t / b }')")
done
for ((i = 0; i < memory_runs; ++i)); do
    memory_bare+=("$(measure maxrss_kb "$dialog" --answer "$largest" -- ./bare_dialog)")
    memory_trainer+=("$(measure maxrss_kb "$dialog" --answer "$largest" --until "$loaded" \
        -- ./beugungstraining)")
done
all="${startup_bare[*]} ${startup_trainer[*]} ${memory_bare[*]} ${memory_trainer[*]}"
if [[ "$all" == *failed* ]]; then
    echo "goal: start-up and memory runs completed: no ($all): MISSED"
    exit 1
fi

sb=$(printf '%s\n' "${startup_bare[@]}" | median)
st=$(printf '%s\n' "${startup_trainer[@]}" | median)
sr=$(printf '%s\n' "${startup_ratio[@]}" | median)
mb=$(printf '%s\n' "${memory_bare[@]}" | median)
mt=$(printf '%s\n' "${memory_trainer[@]}" | median)

echo "Start-up until the file dialog shows, median of $runs runs: bare Qt program $sb ms," \
    "trainer $st ms"
echo "Peak memory (max RSS), median of $memory_runs runs: bare Qt program after its dialog" \
    "$mb KiB, trainer with the largest course loaded $mt KiB"
awk -v sb="$sb" -v st="$st" -v sr="$sr" -v mb="$mb" -v mt="$mt" 'BEGIN {
    s = sr; m = mt / mb
    printf "goal: Start-up to the dialog within 1.10x the bare program: %.2fx (median of the rounds'"'"' ratios; medians %.1f ms vs %.1f ms, %.2fx): %s\n",
        s, st, sb, st / sb, (s <= 1.10 ? "met" : "MISSED")
    printf "goal: Peak memory with the largest course within 1.3x the bare program: %.2fx (%.1f MiB vs %.1f MiB): %s\n",
        m, mt / 1024, mb / 1024, (m <= 1.3 ? "met" : "MISSED")
    exit (s <= 1.10 && m <= 1.3) ? 0 : 1
}'
