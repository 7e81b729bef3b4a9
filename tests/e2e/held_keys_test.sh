#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Held keys in a real window on a busy machine. X repeats a held key as release + press pairs with
# one timestamp, and under load Qt no longer marks them as repeats. With every core busy: Alt+L
# held for 1.5 s opens the file dialog once and types nothing into it, Return held for 2 s after a
# wrong answer checks once (no "Korrektur", no "Neue Frage" in between), and Esc held for 2 s closes
# the window only once it is released. F1 tapped twice while the program is stopped (as when a busy
# machine deschedules it) toggles twice. The row then holds 3 of 6 points.
TEST_NAME=held_keys
source "$(dirname "$0")/lib.sh"

LOAD_PIDS=()
start_load() {
    local i
    for ((i = 0; i < $(nproc); i++)); do
        sh -c 'while :; do :; done' &
        LOAD_PIDS+=($!)
    done
}
stop_load() {
    ((${#LOAD_PIDS[@]})) || return 0
    kill "${LOAD_PIDS[@]}" 2>/dev/null || true
    wait "${LOAD_PIDS[@]}" 2>/dev/null || true
    LOAD_PIDS=()
}
trap 'stop_load; cleanup' EXIT

# Holds key $2 down in window $1 for $3 seconds while every core is busy.
hold_under_load() {
    xdotool windowfocus --sync "$1"
    start_load
    xdotool keydown "$2"
    sleep "$3"
    kill -0 "$APP_PID" 2>/dev/null || { stop_load; fail "the program ended while $2 was held"; }
    xdotool keyup "$2"
    stop_load
}

write_tempus_course "$APP_DIR"

start_xvfb
start_program
answer_dialog eins.ind
win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")

step "Alt+L held for 1.5 s under load: the file dialog keeps its \"*.ind\""
hold_under_load "$win" alt+l 1.5
dialog=$(wait_window "Index-Datei laden...")
# Enter on the kept pattern only sets the filter; a name typed by the repeats would be loaded.
keys "$dialog" Return
keys "$dialog" Escape
wait_window_gone "$dialog"
if xdotool search --onlyvisible --name '^Fehler' >/dev/null 2>&1; then
    fail "Enter in the file dialog loaded a name typed by the held Alt+L"
fi
wait_window_name "$win" "Vindo - Beugungstraining (1 Vokabeln geladen)"

step "F1 tapped twice while the program is stopped, then the right answer"
keys "$win" F5
type_text "$win" tempus
wait_keys_handled "$win" # the stop then holds back the taps alone
xdotool windowfocus --sync "$win"
kill -STOP "$APP_PID"
tapped=0
xdotool key --delay 100 F1 F1 || tapped=$?
kill -CONT "$APP_PID"
((tapped == 0)) || fail "xdotool could not tap F1"
keys "$win" F3 Return # right only if the two taps left m clear
wait_keys_handled "$win"

step "a wrong answer, then Return held for 2 s under load"
keys "$win" F5
type_text "$win" falsch
hold_under_load "$win" Return 2

step "Esc held for 2 s under load closes the window only on its release"
hold_under_load "$win" Escape 2
wait_program_end
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 3 6
step "passed"
