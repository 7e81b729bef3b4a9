#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A FIFO named Bilanz.txt, which once hung the trainer for good when it closed: Esc shows the
# failure box at once and Enter on it ends the program; a SIGTERM shows the same box, and a second
# SIGTERM ends the wait in it. The FIFO is left as it was.
TEST_NAME=score_log_refused
source "$(dirname "$0")/lib.sh"

mkfifo "$BILANZ"
start_xvfb

step "Esc: the failure box instead of a hang, Enter ends the program"
start_without_course
keys "$win" Escape
dismiss_box "Fehler"
wait_program_end

step "SIGTERM: the same box; a second SIGTERM ends the program"
start_without_course
kill -TERM "$APP_PID"
wait_window "Fehler" >/dev/null
kill -TERM "$APP_PID"
wait_program_end

[[ -p $BILANZ ]] || fail "Bilanz.txt is no longer the FIFO"
step "passed"
