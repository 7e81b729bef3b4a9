#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keys typed while the trainer is stopped (as a busy machine, a paused virtual machine or a slow
# network home deschedules it) are handled as typed once it runs again: every key waits behind a
# release that waits for the repeat decision. Each burst is sent with the program stopped by
# SIGSTOP, then it is resumed; each sequence is a run of its own, whose score row tells the result:
#   F3 + the form + Enter             the check sees the gender ticked: 3 of 3 points
#   F5 + F3 + the form + Enter        the letters reach the new question's answer box: 3 of 3
#   Alt+T + Enter                     Enter closes the hint box, not the check first: 2 of 3
#   F7 + F5 + F3 + the form + Enter   the correction, then the next question: 3 of 6
#   the form + F3 + Enter + Esc       checked before the window closes: 3 of 3
#   the course's name + Enter in the start-up file dialog, whose completer pops up meanwhile:
#                                     the course loads
#   a click on "Laden...", the course's name + Enter: the dialog opened by the click gets them
TEST_NAME=stalled_keys
source "$(dirname "$0")/lib.sh"

# Sends keys to window $win while the program is stopped, then lets it run on. Each argument is
# "key:KEY", "text:TEXT" or "click:BUTTON" (where the pointer is).
while_stopped() {
    xdotool windowfocus --sync "$win"
    kill -STOP "$APP_PID"
    local sent=0 what
    for what in "$@"; do
        case $what in
        key:*) xdotool key --delay 40 "${what#key:}" || sent=$? ;;
        text:*) xdotool type --delay 30 "${what#text:}" || sent=$? ;;
        click:*) xdotool click "${what#click:}" || sent=$? ;;
        esac
    done
    kill -CONT "$APP_PID"
    ((sent == 0)) || fail "xdotool could not send $*"
}

# Returns once the hint box that Alt+T opened is closed again and the keys are handled. A key
# typed while the box is still open never reaches the window (the box blocks it), so Alt+L is
# typed again until it opens the file dialog.
wait_hint_closed() {
    local deadline=$((SECONDS + E2E_DEADLINE)) dialog='' tries
    while [[ -z $dialog ]] && ((SECONDS < deadline)); do
        keys "$win" alt+l
        for ((tries = 0; tries < 20; tries++)); do
            dialog=$(xdotool search --onlyvisible --name '^Index-Datei laden\.\.\.$' 2>/dev/null |
                head -n 1) || true
            [[ -n $dialog ]] && break
            sleep 0.05
        done
    done
    [[ -n $dialog ]] || fail "the hint box stayed open: the Enter typed after Alt+T did not reach it"
    keys "$dialog" Escape
    wait_window_gone "$dialog"
}

# Runs the trainer once with the tempus course: loads it with $4 (answer_dialog unless given), calls
# $1 with the window in $win, closes the window with Esc unless $1 typed it (and set closed=1), and
# checks that the run's row holds $2 of $3 points.
run() {
    local steps=$1 points=$2 max=$3 opening=${4:-answer_dialog} skip
    if [[ -f $BILANZ ]]; then skip=$(wc -c <"$BILANZ"); else skip=$(narrow_heading | wc -c); fi
    start_program
    "$opening" eins.ind
    win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
    closed=0
    "$steps"
    ((closed)) || keys "$win" Escape
    wait_program_end
    check_score_row "$BILANZ" "$skip" "$points" "$max"
}

tick_type_enter() {
    keys "$win" F5
    wait_keys_handled "$win"
    while_stopped key:F3 text:tempus key:Return
    wait_keys_handled "$win"
}

ask_type_enter() {
    while_stopped key:F5 key:F3 text:tempus key:Return
    wait_keys_handled "$win"
}

hint_enter() {
    keys "$win" F5
    type_text "$win" tempus
    keys "$win" F3
    wait_keys_handled "$win"
    while_stopped key:alt+t key:Return
    wait_hint_closed
    keys "$win" Return
    wait_keys_handled "$win"
}

correct_ask_again() {
    keys "$win" F5
    type_text "$win" falsch
    keys "$win" Return
    wait_keys_handled "$win"
    while_stopped key:F7 key:F5 key:F3 text:tempus key:Return
    wait_keys_handled "$win"
}

esc_after_the_answer() {
    keys "$win" F5
    wait_keys_handled "$win"
    while_stopped text:tempus key:F3 key:Return key:Escape
    closed=1
}

# Types the name $1 and Enter into the start-up file dialog while the program is stopped.
name_typed_while_stopped() {
    win=$(wait_window "Index-Datei laden...")
    while_stopped "text:$1" key:Return
    wait_window_gone "$win"
}

# Clicks "Laden..." (8, 8, 73 x 25 in the window) and types the name $1 and Enter while the
# program is stopped; the file dialog that the click opens gets them.
loaded_by_a_click_while_stopped() {
    local dialog
    dialog=$(wait_window "Index-Datei laden...")
    keys "$dialog" Escape
    win=$(wait_window "Vindo - Beugungstraining")
    xdotool mousemove --sync --window "$win" 40 20
    while_stopped click:1 "text:$1" key:Return
    wait_window_name "$win" "Vindo - Beugungstraining (1 Vokabeln geladen)"
}

write_tempus_course "$APP_DIR"
# A second name that the completer offers once "e" is typed.
cp "$APP_DIR/eins.ind" "$APP_DIR/einsicht.ind"
start_xvfb
step "F3, the form and Enter typed while stopped"
run tick_type_enter 3 3
check_narrow_heading "$BILANZ"
step "F5, F3, the form and Enter typed while stopped"
run ask_type_enter 3 3
step "Alt+T and Enter typed while stopped, then the check"
run hint_enter 2 3
step "F7, F5, F3, the form and Enter typed while stopped"
run correct_ask_again 3 6
step "the form, F3, Enter and Esc typed while stopped"
run esc_after_the_answer 3 3
step "the course's name and Enter typed into the file dialog while stopped"
run tick_type_enter 3 3 name_typed_while_stopped
step "a click on Laden..., the course's name and Enter while stopped"
run tick_type_enter 3 3 loaded_by_a_click_while_stopped
step "passed"
