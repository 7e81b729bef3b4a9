#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A course copied from Windows, loaded in a real window: its index names the set files in another
# case with "\" separators (KURS\TEMPUS-ENDUNGEN.TXT for kurs/tempus-endungen.txt) and by a drive
# path (C:\Latein\...). Both sets load, the caption counts their words, and a question from them
# is judged right. A word file that is a link leading back to itself is an access failure
# (Fehler Nr.:75), not a missing file.
TEST_NAME=windows_course
source "$(dirname "$0")/lib.sh"

course=$E2E_TMP/Kopie
mkdir -p "$course/kurs"
write_tempus_set "$course/kurs"
mv "$course/kurs/tempus-Endungen.txt" "$course/kurs/tempus-endungen.txt"
mv "$course/kurs/tempus-Woerter.txt" "$course/kurs/tempus-woerter.txt"
cp "$course/kurs/tempus-endungen.txt" "$course/tempus-endungen.txt"
printf 'tempus,tempus,n\r\ntempus,tempus,n\r\n' >"$course/Zwei-Woerter.txt"
printf 'KURS\\TEMPUS-ENDUNGEN.TXT,Gross,Kurs\\Tempus-Woerter.txt\r\nC:\\Latein\\Tempus-Endungen.txt,Laufwerk,\\\\server\\kurse\\zwei-woerter.txt\r\n' \
    >"$course/Windows.ind"
ln -s Kreis.txt "$course/Kreis.txt"
printf 'tempus-endungen.txt,Kreis,Kreis.txt\r\n' >"$course/Kreis.ind"

start_xvfb
start_program

step "the start-up load finds every set file"
answer_dialog "$course/Windows.ind"
win=$(wait_window "Vindo - Beugungstraining (3 Vokabeln geladen)")

step "a question from the loaded sets is judged right"
keys "$win" F5
type_text "$win" tempus
keys "$win" F3 Return

step "Alt+L with a link loop as word file: Fehler Nr.:75"
keys "$win" alt+l
answer_dialog "$course/Kreis.ind"
dismiss_box "Fehler Nr.:75"
wait_window_name "$win" "Vindo - Beugungstraining (3 Vokabeln geladen)"

step "Esc closes the window with 3 of 3 points"
keys "$win" Escape
wait_program_end
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 3 3
step "passed"
