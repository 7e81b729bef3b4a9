#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole session in a real window: the start-up dialog answered with a bare file name (so it must
# have opened in the program's folder), a wrong answer with its red marks, the correction, a
# solved question after a hint, one checked with F6, and Esc in an open question; then the score
# log holds the heading and one row with 5 of 9 points.
TEST_NAME=session
source "$(dirname "$0")/lib.sh"

write_tempus_course "$APP_DIR"

start_xvfb
start_program

step "load from the start-up dialog"
answer_dialog eins.ind
win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")

step "fixed size 448x176"
size=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[[ $size == 448x176 ]] || fail "client area is $size, expected 448x176"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
if ! grep -q 'minimum size: 448 by 176' <<<"$hints" || ! grep -q 'maximum size: 448 by 176' <<<"$hints"; then
    fail "the window can be resized: $hints"
fi

step "question 1: wrong text and gender"
keys "$win" F5
type_text "$win" falsch
keys "$win" F1 Return
# Nothing shows the check but the marks: give the repaint a moment, then look.
falsch=$BEUGUNG_E2E_ARTIFACTS/falsch.png
deadline=$((SECONDS + E2E_DEADLINE))
until screenshot "$win" "$falsch" && (($(red_pixels "$falsch" 73x65+272+104) > 20)); do
    ((SECONDS < deadline)) || fail "no red \"f\" in the result frame (see $falsch)"
    sleep 0.1
done
(($(red_pixels "$falsch" 241x27+16+120) > 10)) || fail "the wrong answer is not red (see $falsch)"
for box in "m 57x17+16+149" "f 57x17+104+149" "n 57x17+200+149"; do
    (($(red_pixels "$falsch" "${box#* }") > 10)) || fail "gender box ${box%% *} is not red (see $falsch)"
done

step "F7 corrects: nothing red any more"
keys "$win" F7
korrektur=$BEUGUNG_E2E_ARTIFACTS/korrektur.png
deadline=$((SECONDS + E2E_DEADLINE))
until screenshot "$win" "$korrektur" && (($(red_pixels "$korrektur") == 0)); do
    ((SECONDS < deadline)) || fail "red marks left after the correction (see $korrektur)"
    sleep 0.1
done

step "question 2: Alt+T shows the hint, then a right answer (2 points, so F7 is due)"
keys "$win" F5 alt+t
dismiss_box "Tipp"
type_text "$win" tempus
# F1 and F2 pressed twice each leave their boxes clear; only n stays ticked.
keys "$win" F1 F2 F3 F1 F2 Return F7

step "question 3: a right answer checked with F6 (3 points)"
keys "$win" F5
type_text "$win" tempus
keys "$win" F3 F6

step "question 4 left open: Esc in the answer box closes the window"
keys "$win" F5
type_text "$win" temp
keys "$win" Escape
wait_program_end

step "Bilanz.txt: narrow heading and one row"
[[ -e $BILANZ ]] || fail "no Bilanz.txt in the program's folder"
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 5 9
step "passed"
