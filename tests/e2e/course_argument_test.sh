#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A course named on the command line, as a double-click on it starts the trainer: it is loaded at
# start-up in place of the dialog, and the window carries the trainer's own icon; a course that
# does not exist fails as the Load command does, with "Fehler Nr.:53", and the trainer stays.
TEST_NAME=course_argument
source "$(dirname "$0")/lib.sh"

course="$E2E_TMP/Mein Kurs"
mkdir -p "$course"
write_tempus_course "$course"

# No dialog may come up: it would be visible under this name.
no_dialog() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) != "Index-Datei laden..." ]] ||
            fail "the file dialog opened although a course was named"
    done
}

start_xvfb

step "a course named on the command line is loaded without the dialog"
start_program "$course/eins.ind"
win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
no_dialog

step "the window has the trainer's icon in every size"
icons=$(xprop -id "$win" _NET_WM_ICON)
for size in 16 32 48 128; do
    grep -q "Icon ($size x $size):" <<<"$icons" || fail "no $size px window icon: ${icons:0:200}"
done

step "the loaded course is drilled: a right answer scores 3 of 3"
keys "$win" F5
type_text "$win" tempus
keys "$win" F3 Return Escape
wait_program_end
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 3 3

step "a course that does not exist: Fehler Nr.:53, then the trainer without a course"
size_before=$(wc -c <"$BILANZ")
start_program "$course/fehlt.ind"
dismiss_box "Fehler Nr.:53"
win=$(wait_window "Vindo - Beugungstraining")
no_dialog
keys "$win" Escape
wait_program_end
check_score_row "$BILANZ" "$size_before" 0 0
echo "course argument: passed"
