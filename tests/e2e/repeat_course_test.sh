#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A run with a mistake leaves Antworten.txt and the repeat course beside Bilanz.txt; the next run
# loads Wiederholung.ind from the dialog by its bare name (it sits beside the course), drills
# exactly the missed word, and two perfect answers take the course away again. Then the same for
# a pupil who cannot write to the program folder: everything lands in the user's data folder.
TEST_NAME=repeat_course
source "$(dirname "$0")/lib.sh"

# Two one-word courses: "tempus" (n) and "nix" (f); every case of each expects the word itself.
write_courses() {
    write_tempus_course "$1"
    printf ',,,,,,,,,\r\n' >"$1/nix-Endungen.txt"
    printf 'nix,nix,f\r\n' >"$1/nix-Woerter.txt"
    printf 'nix-Endungen.txt,Schneesatz,nix-Woerter.txt\r\n' >"$1/nix.ind"
}

# tempus answered wrong and corrected, then nix (loaded with Alt+L) answered right; closed.
run_with_one_mistake() {
    answer_dialog eins.ind
    win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
    keys "$win" F5
    type_text "$win" tempos
    keys "$win" F3 Return F7
    keys "$win" alt+l
    answer_dialog nix.ind
    keys "$win" F5
    type_text "$win" nix
    keys "$win" F2 Return Escape
    wait_program_end
}

# Field $2 of line $1 of the answer log $3.
field() { awk -F'\t' -v l="$1" -v f="$2" 'NR == l { sub(/\r$/, ""); print $f }' "$3"; }

check_answers() {
    local log=$1
    [[ -f $log ]] || fail "no $log"
    [[ $(head -c 3 "$log" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "no byte-order mark"
    [[ $(wc -l <"$log") -eq 3 ]] || fail "expected a heading and two answers: $(cat -A "$log")"
    [[ $(field 2 5 "$log") == tempus && $(field 2 9 "$log") == tempos && $(field 2 12 "$log") == 1 ]] ||
        fail "the wrong answer is not logged as such: $(sed -n 2p "$log" | cat -A)"
    [[ $(field 3 4 "$log") == Schneesatz && $(field 3 9 "$log") == nix && $(field 3 12 "$log") == 3 ]] ||
        fail "the right answer is not logged as such: $(sed -n 3p "$log" | cat -A)"
}

start_xvfb
write_courses "$APP_DIR"

step "run 1: one mistake, one right answer"
start_program
run_with_one_mistake
check_answers "$APP_DIR/Antworten.txt"
[[ -f $APP_DIR/Wiederholung.ind ]] || fail "no Wiederholung.ind beside the course"
grep -q "^tempus,tempus,n" "$APP_DIR"/Wiederholung/Woerter-*.txt || fail "tempus is not in it: $(ls -R "$APP_DIR"; cat -A "$APP_DIR"/Wiederholung/*)"
if grep -q nix "$APP_DIR"/Wiederholung/Woerter-*.txt; then fail "the right answer is in it"; fi

step "run 2: load Wiederholung.ind, answer its one word twice"
bilanz_before=$(wc -c <"$BILANZ")
start_program
answer_dialog Wiederholung.ind
win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
for _ in 1 2; do
    keys "$win" F5
    type_text "$win" tempus
    keys "$win" F3 Return
done
keys "$win" Escape
wait_program_end
# 6 of 6 points: both questions asked tempus, the word that was missed.
check_score_row "$BILANZ" "$bilanz_before" 6 6
[[ ! -e $APP_DIR/Wiederholung.ind && ! -e $APP_DIR/Wiederholung ]] ||
    fail "the repeat course is still there after two perfect answers: $(ls -R "$APP_DIR")"
[[ $(wc -l <"$APP_DIR/Antworten.txt") -eq 5 ]] || fail "run 2's answers are not appended"

step "run 3: a mistake, then the session ends with SIGTERM (a logout)"
start_program
answer_dialog eins.ind
win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
keys "$win" F5
type_text "$win" tempora
keys "$win" F3 Return
wait_keys_handled "$win"
kill -TERM "$APP_PID"
wait_program_end
[[ $(wc -l <"$APP_DIR/Antworten.txt") -eq 6 && $(field 6 9 "$APP_DIR/Antworten.txt") == tempora ]] ||
    fail "the answer of a run ended by SIGTERM is not in Antworten.txt"
grep -q "^tempus,tempus,n" "$APP_DIR"/Wiederholung/Woerter-*.txt ||
    fail "the repeat course of a run ended by SIGTERM is missing"

step "a pupil without write rights to the program folder"
rm -rf "${APP_DIR:?}"/* && cp "$BEUGUNG_PROGRAM" "$APP_DIR/beugungstraining"
write_courses "$APP_DIR"
home=$E2E_TMP/home
if (($(id -u) == 0)); then
    command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"
    RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown -R 65534:65534 "$home" "$E2E_TMP/runtime"
fi
chmod 755 "$E2E_TMP"
chmod 555 "$APP_DIR"
data=$home/.local/share/beugungstraining
BILANZ=$data/Bilanz.txt
start_program
run_with_one_mistake
check_answers "$data/Antworten.txt"
[[ -f $data/Wiederholung.ind ]] || fail "no Wiederholung.ind in $data"
[[ ! -e $APP_DIR/Antworten.txt && ! -e $APP_DIR/Wiederholung.ind ]] ||
    fail "files were written into the read-only program folder"

step "run 2 of the pupil: the repeat course loads from the data folder"
start_program
# The side bar lists the data folder as "Meine Ergebnisse", its third entry: one click there,
# then a double click on Wiederholung.ind, the second file in it (after the folder Wiederholung).
dialog=$(wait_window "Index-Datei laden...")
screenshot "$dialog" "$BEUGUNG_E2E_ARTIFACTS/$TEST_NAME-dialog.png"
xdotool windowfocus --sync "$dialog"
xdotool mousemove --window "$dialog" 80 106 click 1
# The folder's listing arrives a moment later: until it does, the double click hits empty space.
deadline=$((SECONDS + E2E_DEADLINE))
while xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable; do
    ((SECONDS < deadline)) || fail "Wiederholung.ind could not be opened from \"Meine Ergebnisse\""
    # The dialog may close between the look and the click.
    xdotool mousemove --window "$dialog" 240 88 click --repeat 2 --delay 80 1 2>/dev/null || true
    sleep 0.2
done
win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
keys "$win" Escape
wait_program_end
echo "repeat course: passed"
