#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bilanz-diagramm --antworten on 1,000,000 answer lines: a class's year (words asked again and
# again, one answer in eight wrong) and the worst case (every answer wrong, and each wrong answer
# another text, so every one is kept). Goal: under 5 s and 300 MiB each; medians of 5 runs.
# Usage: bench/answer_report.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
tool=$build/bilanz-diagramm
[[ -x $tool ]] || { echo "build $tool first (cmake --build $build --target bilanz-diagramm)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/answer-report.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Lines as the trainer writes them: 13 sets of 40 words, ten cases; `wrong` is the share of wrong
# answers, `distinct` makes each wrong answer a text of its own.
generate() {
    awk -v n=1000000 -v wrong="$1" -v distinct="$2" 'BEGIN {
        srand(7)
        split("Nominativ Singular,Genitiv Singular,Dativ Singular,Akkusativ Singular,Ablativ Singular,Nominativ Plural,Genitiv Plural,Dativ Plural,Akkusativ Plural,Ablativ Plural", cases, ",")
        printf "\xef\xbb\xbfDatum\tUhrzeit\tKurs\tSatz\tNominativ\tKasus\tRichtige Form\tRichtiges Geschlecht\tEingabe\tAngekreuzt\tTipp\tPunkte\r\n"
        for (i = 0; i < n; i++) {
            s = int(rand() * 13); w = int(rand() * 40); c = int(rand() * 10) + 1
            right = "form" w "x" c; typed = right; p = 3
            if (rand() < wrong) { typed = distinct ? "fehl" i : "fehl" int(rand() * 3); p = 1 }
            printf "21.12.2026\t14:05:09\t/home/schueler/Latein.ind\tSatz %d\twort%d-%d\t%s\t%s\tf\t%s\tf\tnein\t%d\r\n", s, s, w, cases[c], right, typed, p
        }
    }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

verdict=0
for scenario in "typisch 0.125 0" "alles-falsch 1 1"; do
    read -r name wrong distinct <<<"$scenario"
    generate "$wrong" "$distinct" >"$work/$name.txt"
    : >"$work/times"
    : >"$work/memory"
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f '%e %M' -o "$work/measure" \
            "$tool" --antworten "$work/$name.txt" -o "$work/$name.png" >/dev/null 2>&1
        read -r seconds kib <"$work/measure"
        echo "$seconds" >>"$work/times"
        echo "$kib" >>"$work/memory"
    done
    seconds=$(median <"$work/times")
    mib=$(awk -v k="$(median <"$work/memory")" 'BEGIN { printf "%.1f", k / 1024 }')
    size=$(awk -v b="$(stat -c %s "$work/$name.txt")" 'BEGIN { printf "%.0f", b / 1048576 }')
    ok=$(awk -v s="$seconds" -v m="$mib" 'BEGIN { print (s < 5 && m < 300) ? "met" : "MISSED" }')
    [[ $ok == met ]] || verdict=1
    printf '%-13s 1,000,000 lines (%s MiB): %s s, %s MiB peak  (goal < 5 s, < 300 MiB: %s)\n' \
        "$name" "$size" "$seconds" "$mib" "$ok"
done
exit "$verdict"
