#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The display goes away under a running trainer (the X server ends with the session, or xkill):
# after one answered question the X server is killed, and the trainer still writes its row of
# 3 of 3 points before it ends.
TEST_NAME=display_lost
source "$(dirname "$0")/lib.sh"

start_with_one_right_answer

step "the X server ends"
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
unset DISPLAY
deadline=$((SECONDS + E2E_DEADLINE))
while kill -0 "$APP_PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the trainer still runs without its display"
    sleep 0.05
done
wait "$APP_PID" || true # Qt ends it with status 1: the display is gone
APP_PID=

step "Bilanz.txt: heading and one row"
[[ -e $BILANZ ]] || fail "no Bilanz.txt after the display was lost"
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 3 3
step "passed"
