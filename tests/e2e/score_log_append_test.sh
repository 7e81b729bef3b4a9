#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A run that loads nothing, against a Bilanz.txt that is already there: Esc cancels the start-up
# dialog without closing the trainer, "Neue Frage" says that nothing is loaded, Esc closes the
# window, and the file keeps its bytes and gets one row of 0 of 0 points, no heading, right
# after its unterminated last line.
TEST_NAME=score_log_append
source "$(dirname "$0")/lib.sh"

printf 'alte Zeile\r\nohne Zeilenende' >"$BILANZ"
cp "$BILANZ" "$E2E_TMP/before"

start_xvfb
start_program

step "Esc cancels the start-up dialog"
dialog=$(wait_window "Index-Datei laden...")
keys "$dialog" Escape
wait_window_gone "$dialog"
win=$(wait_window "Vindo - Beugungstraining")

step "F5 with nothing loaded shows the error box"
keys "$win" F5
dismiss_box "Fehler"

step "Esc closes the window"
keys "$win" Escape
wait_program_end

step "Bilanz.txt: old bytes kept, one row added"
cmp -s <(head -c "$(wc -c <"$E2E_TMP/before")" "$BILANZ") "$E2E_TMP/before" ||
    fail "the old content of Bilanz.txt changed"
check_score_row "$BILANZ" "$(wc -c <"$E2E_TMP/before")" 0 0
step "passed"
