#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# course/build_course.cmake, which turns Wortschatz.txt into the course with kursbau: a small list
# gives the whole course and a band with word files of its own, a byte-order mark or a stray
# bracket loses no noun; a line out of format, a noun kursbau refuses, a set over 255 words and a
# file the build does not name each stop it with the line or the file named.
set -euo pipefail
: "${BEUGUNG_KURSBAU:?path of the built kursbau}" "${BEUGUNG_BUILD_COURSE:?build_course.cmake}"
cmake=${BEUGUNG_CMAKE:-cmake}
# build_course.cmake takes an emulator and the program as one CMake list.
kursbau=${BEUGUNG_KURSBAU_EMULATOR:+$BEUGUNG_KURSBAU_EMULATOR;}$BEUGUNG_KURSBAU
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected="Latein.ind;a-Dekl-Endungen.txt;a-Dekl-Woerter.txt;o-Dekl-us-Endungen.txt"
expected+=";o-Dekl-us-Woerter.txt;1-a-Deklination.ind;Grundwortschatz-100.ind"
expected+=";Grundwortschatz-100-a-Dekl-Woerter.txt"
build() { # build LIST [EXPECTED]: the course of LIST into out/, its messages in log
    "$cmake" -DSOURCE="$1" -DSTAGE=stage -DOUT=out -DKURSBAU="$kursbau" -DBANDS=100 \
        -DDECLENSIONS=1-a-Deklination.ind=a-Dekl- -DEXPECTED="${2:-$expected}" \
        -P "$BEUGUNG_BUILD_COURSE" >log 2>&1
}
crlf() { printf '%s\r\n' "$@"; }

# A meaning may hold a semicolon and umlauts; comments and blank lines are skipped.
printf '# Liste\n\nrosa, rosae f. | Rose; Blüte | 100\naqua, aquae f.    |  Wasser  | -\nservus, servi m. | Sklave | -\n' >list.txt
build list.txt || fail "a good list failed: $(cat log)"
[[ $(cat out/Grundwortschatz-100.ind) == $(crlf 'a-Dekl-Endungen.txt,"a-Deklination",Grundwortschatz-100-a-Dekl-Woerter.txt') ]] ||
    fail "band index: $(cat -A out/Grundwortschatz-100.ind)"
cmp -s out/Grundwortschatz-100-a-Dekl-Woerter.txt <(crlf rosa,ros,f '# Ende') ||
    fail "band words: $(cat -A out/Grundwortschatz-100-a-Dekl-Woerter.txt)"
cmp -s out/a-Dekl-Woerter.txt <(crlf rosa,ros,f aqua,aqu,f '# Ende') || fail "course words"
cmp -s out/1-a-Deklination.ind <(head -n 1 out/Latein.ind) || fail "declension index"
[[ $(wc -l <out/Latein.ind) -eq 2 ]] || fail "Latein.ind: $(cat out/Latein.ind)"

# A byte-order mark and a bracket left open in a comment lose no noun after them.
printf '\xEF\xBB\xBF# Liste [alt\nrosa, rosae f. | Rose [Blume | 100\naqua, aquae f. | Wasser | -\nservus, servi m. | Sklave | -\n' >brackets.txt
build brackets.txt || fail "a list with brackets failed: $(cat log)"
cmp -s out/a-Dekl-Woerter.txt <(crlf rosa,ros,f aqua,aqu,f '# Ende') ||
    fail "words after a bracket: $(cat -A out/a-Dekl-Woerter.txt)"
cmp -s out/o-Dekl-us-Woerter.txt <(crlf servus,serv,m '# Ende') || fail "servus after a bracket"

printf 'rosa, rosae f. | Rose | 100\nlupus, lupi m. Wolf | -\n' >bad.txt
! build bad.txt || fail "a line without its columns passed"
grep -q 'bad.txt, Zeile 2: erwartet wird' log || fail "no line named: $(cat log)"

printf 'rosa, rosae f. | Rose | 100\nrosa, rosae f. | Rose | 250\n' >band.txt
! build band.txt || fail "an unknown band passed"
grep -q 'Zeile 2: Band 250 gibt es nicht' log || fail "no band named: $(cat log)"

printf '# Liste\nrosa, rosae f. | Rose | 100\narma, armorum n. | Waffen | -\n' >plural.txt
! build plural.txt || fail "a noun kursbau leaves out passed"
grep -q '„arma“ ausgelassen.*Zeile 3' <(tr -d '\n' <log) || fail "kursbau's line not the list's: $(cat log)"

{
    echo 'rosa, rosae f. | Rose | 100'
    for a in b c d e f g h i j k l m n o p q; do
        for b in b c d e f g h i j k l m n o p q; do echo "r${a}${b}a, r${a}${b}ae f. | Wort | -"; done
    done
} >many.txt
! build many.txt || fail "257 words in one set passed"
# kursbau refuses the 256th word itself; the build would stop at a word file over 255 as well.
grep -Eq 'schon 255 Wörter|höchstens 255' <(tr -d '\n' <log | tr -s ' ') || fail "$(cat log)"

! build list.txt "${expected%;*}" || fail "a file the build does not name passed"
grep -q 'zusätzlich: Grundwortschatz-100-a-Dekl-Woerter.txt' <(tr -d '\n' <log | tr -s ' ') ||
    fail "the extra file is not named: $(cat log)"
echo "build_course: passed"
