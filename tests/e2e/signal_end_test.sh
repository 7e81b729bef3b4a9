#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs that end by a signal, as at logout or when the terminal closes: after one answered question
# SIGTERM ends the trainer normally with a new Bilanz.txt of heading and one row of 3 of 3 points;
# SIGHUP while the start-up dialog is open ends it too and adds one row of 0 of 0, nothing else.
TEST_NAME=signal_end
source "$(dirname "$0")/lib.sh"

start_with_one_right_answer

step "SIGTERM: the trainer ends normally and writes its row"
kill -TERM "$APP_PID"
wait_program_end
[[ -e $BILANZ ]] || fail "no Bilanz.txt after SIGTERM"
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 3 3

step "SIGHUP while the start-up dialog is open"
cp "$BILANZ" "$E2E_TMP/before"
start_program
wait_window "Index-Datei laden..." >/dev/null
kill -HUP "$APP_PID"
wait_program_end
cmp -s <(head -c "$(wc -c <"$E2E_TMP/before")" "$BILANZ") "$E2E_TMP/before" ||
    fail "the old content of Bilanz.txt changed"
check_score_row "$BILANZ" "$(wc -c <"$E2E_TMP/before")" 0 0
step "passed"
