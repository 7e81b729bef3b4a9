#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The file dialog and the access keys in a real window: a typed name with quotes loads that file;
# Enter on the dialog's pre-filled "*.ind" keeps the dialog open, and Esc then keeps the sets and
# the caption (a right answer still scores); Ctrl+M checks like Enter; Alt+T shows the hint. The
# row then holds 8 of 9 points.
TEST_NAME=load_dialog
source "$(dirname "$0")/lib.sh"

sets=$E2E_TMP/Kurse
mkdir -p "$sets"
write_tempus_set "$sets"
printf 'tempus-Endungen.txt,Testsatz,tempus-Woerter.txt\r\n' >"$sets/Kurs \"neu\".ind"
caption='Vindo - Beugungstraining (1 Vokabeln geladen)'

start_xvfb
start_program

step "a typed name with quotes loads that file"
answer_dialog "$sets/Kurs \"neu\".ind"
win=$(wait_window "$caption")

step "Alt+L, Enter on the pre-filled pattern: the dialog stays open"
keys "$win" alt+l
dialog=$(wait_window "Index-Datei laden...")
keys "$dialog" Return
# Enter went before the check, so had it closed the dialog, the window would be gone already.
xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || fail "Enter on *.ind closed the dialog"
keys "$dialog" Escape
wait_window_gone "$dialog"
for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [[ $(xdotool getwindowname "$id" 2>/dev/null) != Fehler* ]] ||
        fail "a message box \"$(xdotool getwindowname "$id")\" after Esc"
done
wait_window_name "$win" "$caption"

step "the sets are still loaded: a right answer checked with Ctrl+M"
keys "$win" F5
type_text "$win" tempus
keys "$win" F3 ctrl+m

step "the next one with Ctrl+M as well"
keys "$win" F5
type_text "$win" tempus
keys "$win" F3 ctrl+m

step "Alt+T shows the hint; the answer then scores 2"
keys "$win" F5
type_text "$win" tempus
keys "$win" F3 alt+t
dismiss_box "Tipp"
keys "$win" Return

step "Esc closes the window and writes the row"
keys "$win" Escape
wait_program_end
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 8 9
step "passed"
