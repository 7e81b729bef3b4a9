#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two portable trainers in one folder, ending at once under wine: Bilanz.txt gets the heading once
# and both rows, whole.
TEST_NAME=windows_two_trainers
source "$(dirname "$0")/lib.sh"

start_wine_display
folder=$(unpack_portable "$E2E_TMP/stick")
words=$(course_word_count "$folder/Latein.ind")
caption="Vindo - Beugungstraining ($words Vokabeln geladen)"

step "two trainers drill the course"
pids=()
for i in 1 2; do
    start_windows_program "$folder/beugungstraining.exe" "$(windows_path "$folder/Latein.ind")"
    pids+=("$APP_PID")
done
# Both windows bear the same name: waited for until there are two.
windows=()
deadline=$((SECONDS + E2E_DEADLINE))
while ((${#windows[@]} < 2)); do
    ((SECONDS < deadline)) || fail "expected two trainer windows, found ${windows[*]:-none}"
    sleep 0.2
    windows=()
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$caption" ]] && windows+=("$id")
    done
done
for win in "${windows[@]}"; do
    answer_one_question "$win"
    wait_keys_handled "$win"
done

step "both end at once"
xdotool windowfocus --sync "${windows[0]}" key Escape windowfocus --sync "${windows[1]}" key Escape
for pid in "${pids[@]}"; do
    APP_PID=$pid
    wait_program_end
done
check_german_log "$folder/Bilanz.txt" 2
echo "windows two trainers: passed"
