#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Loading in a real window, typed as an absolute path into the dialog: an index whose second set
# has an endings file of nine items fails with "Fehler Nr.:62", keeps the design caption and the
# first set (which can be drilled at once); Esc in the dialog cancels without closing the
# trainer; a typed name that does not exist fails with "Fehler Nr.:53"; a later Alt+L load counts
# its words in the caption; "Ende" clicked with the mouse writes the score row.
TEST_NAME=load_failure
source "$(dirname "$0")/lib.sh"

sets=$E2E_TMP/Kurs
mkdir -p "$sets"
write_tempus_set "$sets"
printf 'a,ae,ae,am,a,ae,arum,is,as\r\n' >"$sets/neun-Endungen.txt"
printf 'rosa,ros,f\r\n' >"$sets/neun-Woerter.txt"
printf 'tempus-Endungen.txt,Gut,tempus-Woerter.txt\r\nneun-Endungen.txt,Kaputt,neun-Woerter.txt\r\n' \
    >"$sets/kaputt.ind"
printf 'tempus-Endungen.txt,Eins,tempus-Woerter.txt\r\ntempus-Endungen.txt,Zwei,tempus-Woerter.txt\r\n' \
    >"$sets/zwei.ind"

start_xvfb
start_program

step "start-up load fails on the nine endings"
answer_dialog "$sets/kaputt.ind"
dismiss_box "Fehler Nr.:62"
win=$(wait_window "Vindo - Beugungstraining")

step "the set read before the failure is loaded: a right answer scores 3"
keys "$win" F5
type_text "$win" tempus
keys "$win" F3 Return

step "Alt+L, then Esc in the dialog: cancelled, the trainer stays"
keys "$win" alt+l
dialog=$(wait_window "Index-Datei laden...")
keys "$dialog" Escape
wait_window_gone "$dialog"
sleep 0.3 # a stray Esc release would close the window now
kill -0 "$APP_PID" 2>/dev/null || fail "Esc in the dialog closed the trainer"
wait_window_name "$win" "Vindo - Beugungstraining"

step "Alt+L with a typed name that does not exist: Fehler Nr.:53, the sets stay"
keys "$win" alt+l
answer_dialog "$sets/gibt-es-nicht.ind"
dismiss_box "Fehler Nr.:53"
wait_window_name "$win" "Vindo - Beugungstraining"

step "Alt+L loads two sets of one word each"
keys "$win" alt+l
answer_dialog "$sets/zwei.ind"
wait_window_name "$win" "Vindo - Beugungstraining (2 Vokabeln geladen)"

step "a click on Ende closes the window"
xdotool mousemove --window "$win" 404 20 click 1
wait_program_end
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 3 3
step "passed"
