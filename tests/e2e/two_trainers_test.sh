#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two trainers in one program folder (siblings on one account, a pupil who starts it twice) end at
# the same moment with no Bilanz.txt there yet: the file gets one heading and both rows, in the
# rounds of a small loop, since one lost row used to be the rule rather than the exception.
TEST_NAME=two_trainers
source "$(dirname "$0")/lib.sh"

start_xvfb

second_pid=
cleanup_second() {
    if [[ -n $second_pid ]] && kill -0 "$second_pid" 2>/dev/null; then
        kill -KILL "$second_pid" 2>/dev/null || true
    fi
}
trap 'cleanup_second; cleanup' EXIT

for round in 1 2 3 4 5; do
    step "round $round: two trainers, both in the start-up dialog, then SIGTERM to both at once"
    rm -f "$BILANZ"
    start_program
    first_pid=$APP_PID
    start_program
    second_pid=$APP_PID
    deadline=$((SECONDS + E2E_DEADLINE))
    until (($(xdotool search --onlyvisible --name '^Index-Datei laden\.\.\.$' 2>/dev/null | wc -l) == 2)); do
        ((SECONDS < deadline)) || fail "the two start-up dialogs did not both appear"
        sleep 0.05
    done
    kill -TERM "$first_pid" "$second_pid"
    APP_PID=$first_pid
    wait_program_end
    APP_PID=$second_pid
    wait_program_end
    second_pid=

    check_narrow_heading "$BILANZ"
    rows=$(tail -c +$(($(narrow_heading | wc -c) + 1)) "$BILANZ")
    [[ $(grep -c $'^| .*|\r$' <<<"$rows") -eq 2 ]] || fail "expected two rows below the heading"
    tail -c +$(($(narrow_heading | wc -c) + 1)) "$BILANZ" | head -c 52 >"$E2E_TMP/row1"
    check_score_row "$E2E_TMP/row1" 0 0 0
    tail -c 52 "$BILANZ" >"$E2E_TMP/row2"
    check_score_row "$E2E_TMP/row2" 0 0 0
done
step "passed"
