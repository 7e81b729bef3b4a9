#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two portable trainers in one folder, ending at once under wine (the end of the Windows session
# reaches both together): Bilanz.txt gets the heading once and both rows, whole.
TEST_NAME=windows_two_trainers
source "$(dirname "$0")/lib.sh"

start_wine_display
folder=$(unpack_portable "$E2E_TMP/stick")
words=$(course_word_count "$folder/Latein.ind")
caption="Vindo - Beugungstraining ($words Vokabeln geladen)"

# Each is drilled while its window is the newest: wine hands the keyboard to the window on top,
# and without a window manager nothing raises the other one.
pids=() seen=()
for i in 1 2; do
    step "trainer $i drills the course"
    start_windows_program "$folder/beugungstraining.exe" "$(windows_path "$folder/Latein.ind")"
    pids+=("$APP_PID")
    win=
    deadline=$((SECONDS + E2E_DEADLINE))
    while [[ -z $win ]]; do
        ((SECONDS < deadline)) || fail "no window of trainer $i"
        for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$caption" ]] || continue
            [[ " ${seen[*]} " == *" $id "* ]] || win=$id
        done
        sleep 0.1
    done
    seen+=("$win")
    answer_one_question "$win"
    wait_keys_handled "$win"
done

step "both end at once"
"${WINE[@]}" wineboot --end-session >>"$E2E_TMP/program.log" 2>&1 || true
deadline=$((SECONDS + E2E_DEADLINE))
for pid in "${pids[@]}"; do
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
done
APP_PID=
check_german_log "$folder/Bilanz.txt" 2
echo "windows two trainers: passed"
