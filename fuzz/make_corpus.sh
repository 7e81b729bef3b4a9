#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpora under fuzz/corpus/: course files as they ship and the odd cases that
# hostile files bring. The fuzz_load and fuzz_score_row seeds are texts joined with "%%%%", the
# split marker those targets use. Run again after changing a seed; the output is deterministic.
set -euo pipefail
cd "$(dirname "$0")"
course=${BEUGUNG_COURSE:-../build/kurs} # the course as the build makes it from course/Wortschatz.txt
out=corpus

mkdir -p "$out/fuzz_item_reader" "$out/fuzz_load" "$out/fuzz_score_row" "$out/fuzz_kursbau" \
    "$out/fuzz_repeat_course"

seed() { # seed TARGET NAME: stdin becomes the seed file
    cat >"$out/$1/$2"
}
join_parts() { # join_parts FILE...: the files' bytes joined with the split marker
    local first=1
    for f in "$@"; do
        ((first)) || printf '%%%%%%%%'
        first=0
        cat "$f"
    done
}
words() { # words COUNT [LAST]: COUNT course-like entries, CR LF, then LAST as a line
    local i
    for ((i = 0; i < $1; i++)); do printf 'w%d,s%d,f\r\n' "$i" "$i"; done
    if (($# > 1)); then printf '%s\r\n' "$2"; fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- fuzz_item_reader: any one exercise file ---------------------------------------------------
for f in Latein.ind 3-Dritte-Deklination.ind a-Dekl-Endungen.txt a-Dekl-Woerter.txt \
    3-kons-mf-Woerter.txt o-Dekl-um-Woerter.txt; do
    seed fuzz_item_reader "course-$f" <"$course/$f"
done
printf '"a, b", c ,"",  "offen\r\nx"nach,y\r\n' | seed fuzz_item_reader quotes
printf 'rosa,ros,f\r\n# Ende, egal\r\n\r\nnauta,naut,m\r\n' | seed fuzz_item_reader hash-line
printf 'a\rb\nc\r\nd\n\re\r\r\n,\n' | seed fuzz_item_reader cr-lf-mix
printf '\tagricola ,\tagricol\t, m \r\n  ,  ,\r\n' | seed fuzz_item_reader blanks-and-tabs
printf '\xEF\xBB\xBFM\xC3\xBChe,M\xC3\xBCh,f\r\n' | seed fuzz_item_reader utf8-bom
printf 'M\xC3\xBChe,M\xC3\xBCh,f\n\xE2\x82\xAC,\xF0\x9F\x98\x80,n\n' | seed fuzz_item_reader utf8
printf 'M\xFChe,M\xFCh,f\r\n\x80,\x9C,\x81\x8D\x8F\x90\x9D\r\n' | seed fuzz_item_reader cp1252
printf 'M\xC3\xBChe,\xFC,f\r\n' | seed fuzz_item_reader utf8-broken
printf 'a\0b,\0\0,c\r\n\0' | seed fuzz_item_reader nul-bytes
printf '' | seed fuzz_item_reader empty
printf 'a,' | seed fuzz_item_reader comma-at-end
words 255 | seed fuzz_item_reader words-255
words 256 | seed fuzz_item_reader words-256
words 255 '# Ende' | seed fuzz_item_reader words-255-hash

# --- fuzz_load: index %%%% a %%%% b %%%% c %%%% d %%%% s/e -------------------------------------
cp "$course/a-Dekl-Endungen.txt" "$tmp/endings"
cp "$course/a-Dekl-Woerter.txt" "$tmp/words"
cp "$course/3-kons-mf-Endungen.txt" "$tmp/endings3"
cp "$course/3-kons-mf-Woerter.txt" "$tmp/words3"
printf 'a,"a-Deklination",b\r\n' >"$tmp/one"
printf 'a,"a-Deklination",b\r\nc,"3. Deklination: konsonantische St\xE4mme",d\r\n' >"$tmp/two"
join_parts "$tmp/one" "$tmp/endings" "$tmp/words" | seed fuzz_load course-one-set
join_parts "$tmp/two" "$tmp/endings" "$tmp/words" "$tmp/endings3" "$tmp/words3" |
    seed fuzz_load course-two-sets
printf 'a,"Unterordner",s\\e\n' >"$tmp/sub"
join_parts "$tmp/sub" "$tmp/endings" "$tmp/words" "$tmp/words" "$tmp/words" "$tmp/words" |
    seed fuzz_load backslash-subfolder
printf 'A,"Windows",S\\E\r\nC:\\Kurs\\a,Laufwerk,b\r\n\r\n' >"$tmp/windows"
join_parts "$tmp/windows" "$tmp/endings" "$tmp/words" "$tmp/words" "$tmp/words" "$tmp/words" |
    seed fuzz_load windows-case-and-drive
printf '\r\na,A,b\r\n' >"$tmp/leading"
join_parts "$tmp/leading" "$tmp/endings" "$tmp/words" | seed fuzz_load index-starts-with-line-break
printf 'a,A,c\r\n' >"$tmp/missing"
join_parts "$tmp/missing" "$tmp/endings" | seed fuzz_load missing-word-file
printf 'a,A,s\r\n' >"$tmp/folder"
join_parts "$tmp/folder" "$tmp/endings" | seed fuzz_load folder-as-word-file
printf 'a\r\nae\r\nae\r\nam\r\na\r\nae\r\narum\r\nis\r\nas\r\n' >"$tmp/nine"
join_parts "$tmp/one" "$tmp/nine" "$tmp/words" | seed fuzz_load nine-endings
printf 'a,ae,ae,am,a,ae,arum,is,as,is,elf\r\n' >"$tmp/eleven"
join_parts "$tmp/one" "$tmp/eleven" "$tmp/words" | seed fuzz_load eleven-endings-one-line
printf 'a,A,b\r\na,B' >"$tmp/cut"
join_parts "$tmp/cut" "$tmp/endings" "$tmp/words" | seed fuzz_load index-line-cut-short
printf 'a,A,b\r\n\r\n' >"$tmp/emptyline"
join_parts "$tmp/emptyline" "$tmp/endings" "$tmp/words" | seed fuzz_load index-empty-line-at-end
printf '' | seed fuzz_load empty-index
words 255 >"$tmp/w255"
words 256 >"$tmp/w256"
words 255 '# Ende' >"$tmp/w255hash"
printf 'rosa,ros,f\r\nnauta\r\nnaut\r\nm\r\n#\r\n\r\nx' >"$tmp/wmixed"
printf 'a,A,b\r\na,B,c\r\na,C,d\r\na,D,s\\e\r\n' >"$tmp/four"
join_parts "$tmp/four" "$tmp/endings" "$tmp/w255" "$tmp/w256" "$tmp/w255hash" "$tmp/wmixed" |
    seed fuzz_load words-255-256-hash
: >"$tmp/none"
for ((i = 0; i < 256; i++)); do printf 'a,S%d,b\r\n' "$i"; done >"$tmp/i256"
join_parts "$tmp/i256" "$tmp/endings" "$tmp/none" | seed fuzz_load sets-256
printf '\xEF\xBB\xBFa,"D\xC3\xA4nisch, mit Komma",b\n' >"$tmp/utf8index"
printf 'M\xFChe,M\xFCh,f\rAPFEL,Apfel,M\rx,y,m/f\r' >"$tmp/w1252"
join_parts "$tmp/utf8index" "$tmp/endings" "$tmp/w1252" | seed fuzz_load utf8-index-cp1252-words

# --- fuzz_score_row: mode byte, then date %%%% time %%%% points %%%% possible points --------------
printf '021.12.2023%%%%%%%%14:05:09%%%%%%%%12%%%%%%%%15' | seed fuzz_score_row wide
printf '021.12.23%%%%%%%%14:05:09%%%%%%%%0%%%%%%%%0' | seed fuzz_score_row narrow
printf '012/21/23%%%%%%%%02:05:09 PM%%%%%%%%-1%%%%%%%%3' | seed fuzz_score_row c-locale
printf '02023-12-21%%%%%%%%14:05%%%%%%%%1234%%%%%%%%123456' | seed fuzz_score_row long-points
printf '0%%%%%%%%%%%%%%%%%%%%%%%%' | seed fuzz_score_row empty-texts
printf '021.12.2023%%%%%%%%14:05:09%%%%%%%%\xC3\xB6\xE2\x82\xAC%%%%%%%%\xF0\x9F\x98\x80' |
    seed fuzz_score_row non-latin
printf '11\x002\x00.\x00\x00\xD8%%%%%%%%1\x00:\x00' | seed fuzz_score_row utf16-lone-surrogate

# --- fuzz_kursbau: vocabulary list %%%% modeles.la %%%% lemmes.la [%%%% irregs.la] ----------------
seed fuzz_kursbau chapter <../tests/tools/fixtures/lektion-12.txt
printf 'rosa, -ae f.\nrex, regis f.\nnox, nocis f.\n%%%%%%%%modele:uita\nR:1:1,0\n%s\n\n%s\n%%%%%%%%%s\n' \
    'des:1-12:1:a;a;am;ae;ae;a;ae;ae;as;arum;is;is' \
    'modele:miles
R:2:K
des:1,2:2:-;-
des:3-12:1:em;is;i;e;es;es;es;um;ibus

modele:ciuis
pere:miles
des:10:1:ium
des+:9:1:is' \
    'rosa|uita|||ae, f.|1
rex|miles|reg||regis, m.|2
nox|ciuis|noct||noctis, f.|3' | seed fuzz_kursbau list-and-lexicon
# ... with irregs.la as a fourth part: an exclusive form replaces the paradigm's.
printf 'civis, -is m/f\nurbs, urbis f.\n%%%%%%%%modele:miles\nR:2:K\ndes:1,2:2:-;-\n%s\n%%%%%%%%%s\n%%%%%%%%%s\n' \
    'des:3-12:1:em;is;i;e;es;es;es;um;ibus' \
    'civis|miles|civ||is, m.|8
urbs|miles|urb||urbis, f.|6' \
    '! irregs
c\xc4\xabv\xc4\xabs*:civis:9
urb\xc4\xads:urbs:9,10' | seed fuzz_kursbau lexicon-irregulars
# Irregular, Greek and proper nouns, and a noun twice with two genders.
printf 'b\xc5\x8ds, bovis m./f.\nv\xc4\x81s, v\xc4\x81sis n.\nvas, vadis m.\nIuppiter, Iovis m.\nTiberis, -is m.\nAen\xc4\x93\xc4\x81s, Aen\xc4\x93\x61\x65 m.\nlampas, lampados f.\nsp\xc4\x93s, spe\xc4\xab f.\ndi\xc4\x93s, di\xc4\x93\xc4\xab m.\ncar\xc5\x8d, carnis f.\nacus, -\xc5\xabs f.\ndux, ducis m.\ndux, ducis f.\n' \
    | seed fuzz_kursbau irregulars-and-names
# A spreadsheet export saved by Notepad as "Unicode": UTF-16 LE with its mark.
printf 'rex;regis;m;K\xc3\xb6nig\r\nlupus\tlup\xc4\xab\tm.\tWolf\r\n"vox";"vocis";"f";"Stimme"\r\n' \
    | iconv -f UTF-8 -t UTF-16 | seed fuzz_kursbau utf16-export

# --- fuzz_repeat_course: endings file %%%% word file %%%% the set's name in the index ------------
join_parts "$course/a-Dekl-Endungen.txt" "$course/a-Dekl-Woerter.txt" |
    { cat; printf '%%%%%%%%"a-Deklination"'; } | seed fuzz_repeat_course course-a
printf 'us,\xC4\xAB,\xC5\x8D,um,\xC5\x8D,,\xC5\x8Drum,\xC4\xABs,\xC5\x8Ds,\xC4\xABs%%%%%%%%d\xC4\x81minus,domin,m\r\nbellum,bell,n\r\ndominus,domin,m\r\n%%%%%%%%"o, mit \xC4\x81"' |
    seed fuzz_repeat_course utf8-macrons-and-a-repeat
printf '"  a",ae, ,am,a,"ae ",arum,is,as,is%%%%%%%%"ab c","ab c",m/f\r\n" lux ",\x22 luc\x22,f\r\nx"y,z,M\r\n#\r\n%%%%%%%%  Satz mit Blanks  ' |
    seed fuzz_repeat_course blanks-quotes-and-hash
{ printf ',,,,,,,,,%%%%%%%%'; words 255; printf '%%%%%%%%voll'; } | seed fuzz_repeat_course full-word-file
# U+FEFF starting a name or a file's first item, where a reader may take it for a byte-order mark.
printf '"\xEF\xBB\xBF",ae,ae,am,a,ae,arum,is,as,is%%%%%%%%rosa,ros,f%%%%%%%%"\xEF\xBB\xBFa, b"' |
    seed fuzz_repeat_course byte-order-mark-characters
# --- fuzz_score_log: the largest piece a read hands out (byte + 1), then a score log -----------
mkdir -p "$out/fuzz_score_log"
head='             Bilanz von Beugungstraining:\r\n             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n|   Datum    |  Uhrzeit   |   Punkte   | m\xf6gl Pkte |\r\n+------------+------------+------------+-----------+\r\n'
row='| 21.12.2023 |  14:05:09  |     12     |     15    |'
printf "\xff$head$row\r\n| 22.12.2023 |  09:00:01  |     -1     |      3    |\r\n" | seed fuzz_score_log wide
printf '\x03            Bilanz von Beugungstraining:\n|  Datum   |  Uhrzeit   |   Punkte   | m\xf6gl Pkte |\n| 21.12.23 |  14:05:09  |     12     |     15    |\n| 12/21/23 |  02:05:09 PM  |      6     |      9    |\n' |
    seed fuzz_score_log narrow-lf-small-pieces
printf "\x00Notiz\r\r\n$row\r$row" | seed fuzz_score_log cr-split
printf "\x10Meine Bilanz\n\nNotiz ohne Zeilenende$row\n| 1. Advent |  14:05:09  |      3     |      3    |\n   \t\n$row" |
    seed fuzz_score_log foreign-and-unterminated
printf '\x07| 01.12.2023 |  17:30:00  |    inf     |      3    |\n| 03.12.2023 |  17:30:00  |   1e300     |   1e-300    |\n| 04.12.2023 |  17:30:00  |   9999     |      1    |\n' |
    seed fuzz_score_log numbers-no-trainer-writes
