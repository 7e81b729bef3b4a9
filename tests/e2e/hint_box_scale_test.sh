#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The "Tipp" box keeps each of its three lines whole at a scale factor of 1.5 and of 2 on a
# 1024x768 screen, with the course's longest set name: the screenshot of the box shows four lines
# of text, the three lines of the hint and the "OK" of its button.
TEST_NAME=hint_box_scale
source "$(dirname "$0")/lib.sh"

# The bands of rows that hold dark (text) pixels in the PNG $1, right of its left tenth (the icon).
text_lines() {
    local width
    width=$(identify -format '%w' "$1")
    convert "$1" -alpha off -depth 8 txt:- |
        awk -F'[(),: ]+' -v left=$((width / 10)) '
            NR > 1 && $1 >= left && $3 < 100 && $4 < 100 && $5 < 100 { dark[$2] = 1 }
            END {
                for (y in dark) if (y + 0 > last) last = y + 0
                for (y = 0; y <= last; y++) if (dark[y] && !dark[y - 1]) lines++
                print lines + 0
            }'
}

printf ',,,,,,,,,\r\n' >"$APP_DIR/e.txt"
printf 'Hippopotamus,Hippopotam,m\r\n#\r\n' >"$APP_DIR/w.txt"
printf 'e.txt,"o-Deklination (Maskulina auf -er, Typ ager)",w.txt\r\n' >"$APP_DIR/eins.ind"
start_xvfb
for scale in 1.5 2; do
    step "the hint at a scale factor of $scale"
    QT_SCALE_FACTOR=$scale start_program
    answer_dialog eins.ind
    win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
    keys "$win" F5 alt+t
    box=$(wait_window Tipp)
    shot=$BEUGUNG_E2E_ARTIFACTS/hint-box-$scale.png
    # The box is drawn once it is shown; look until its three lines and the button are there.
    deadline=$((SECONDS + E2E_DEADLINE))
    until screenshot "$box" "$shot" && (($(text_lines "$shot") >= 4)); do
        ((SECONDS < deadline)) || fail "the hint box shows no text (see $shot)"
        sleep 0.1
    done
    lines=$(text_lines "$shot")
    ((lines == 4)) || fail "the hint box shows $lines lines of text, not 3 and OK (see $shot)"
    keys "$box" Return
    wait_window_gone "$box"
    keys "$win" Escape
    wait_program_end
done
step "passed"
