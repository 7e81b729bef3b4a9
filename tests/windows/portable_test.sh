#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable zip under wine, as a pupil uses it from a USB stick: the trainer opens the bundled
# course named as its argument, one question is answered by keys, Esc ends it, and Bilanz.txt
# beside the program holds the heading and the row in code page 1252 with CR LF. Then a logoff
# (WM_QUERYENDSESSION, WM_ENDSESSION) ends a second run, which writes its row too, and
# bilanz-diagramm.exe summarises the log it finds beside itself; the tools' usage errors come in
# Qt's German.
TEST_NAME=windows_portable
source "$(dirname "$0")/lib.sh"

start_wine_display
folder=$(unpack_portable "$E2E_TMP/stick")
BILANZ=$folder/Bilanz.txt
words=$(course_word_count "$folder/Latein.ind")
caption="Vindo - Beugungstraining ($words Vokabeln geladen)"

step "the bundled course named on the command line is loaded: \"$caption\""
start_windows_program "$folder/beugungstraining.exe" "$(windows_path "$folder/Latein.ind")"
win=$(wait_window "$caption")

step "F5, an answer, Enter, F7, Esc"
answer_one_question "$win"
keys "$win" Escape
wait_program_end
check_german_log "$BILANZ" 1

step "the end of the Windows session writes the row of a run still open"
start_windows_program "$folder/beugungstraining.exe" "$(windows_path "$folder/Latein.ind")"
win=$(wait_window "$caption")
answer_one_question "$win"
wait_keys_handled "$win"
"${WINE[@]}" wineboot --end-session >>"$E2E_TMP/program.log" 2>&1 || true
deadline=$((SECONDS + E2E_DEADLINE))
while kill -0 "$APP_PID" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
check_german_log "$BILANZ" 2

step "bilanz-diagramm.exe beside the trainer reads that log without being told where it is"
(cd "$folder" && "${WINE[@]}" bilanz-diagramm.exe >"$E2E_TMP/summary.txt" 2>&1) ||
    fail "bilanz-diagramm.exe failed: $(cat "$E2E_TMP/summary.txt")"
grep -q '2 Läufe' "$E2E_TMP/summary.txt" || fail "no summary of 2 runs: $(cat "$E2E_TMP/summary.txt")"
[[ $(head -c 8 "$folder/verlauf.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "no chart verlauf.png beside it"

step "the tools speak Qt's German strings from translations\\ beside them"
for usage in "deklinationstabelle --html" "kursbau --ordner"; do
    read -r tool option <<<"$usage"
    (cd "$folder" && "${WINE[@]}" "$tool.exe" "$option" >"$E2E_TMP/usage.txt" 2>&1) &&
        fail "$tool.exe $option without its value succeeded"
    grep -q "Nach '$option' fehlt der Wert" "$E2E_TMP/usage.txt" ||
        fail "$tool.exe's usage error is not German: $(cat "$E2E_TMP/usage.txt")"
done
echo "windows portable: passed"
