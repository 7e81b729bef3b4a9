#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A course made on Windows (code page 1252, CR LF, a subfolder "Übungen\Wörter.txt"), zipped and
# unzipped on Linux under the C locale and under de_DE.UTF-8. Three zips: one by Info-ZIP zip
# (UTF-8 names), two as Windows Explorer writes them (names in code page 437, no UTF-8 mark), one
# saying it was made on DOS (this unzip turns its names into Latin-1) and one saying NTFS (kept as
# code page 437 bytes). Every unzipped copy loads in deklinationstabelle, with a warning on how to
# unpack it right where its names were rewritten, and that advice gives the names back; the
# trainer itself loads the copy with code page 437 names under the C locale.
TEST_NAME=unzipped_course
source "$(dirname "$0")/lib.sh"

: "${BEUGUNG_DEKLINATIONSTABELLE:?path of the built deklinationstabelle}"
TABLE=$BEUGUNG_DEKLINATIONSTABELLE
for tool in zip unzip python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/install-deps.sh --test installs it"
done

src=$E2E_TMP/windows
mkdir -p "$src/Übungen"
printf 'a\r\nae\r\nae\r\nam\r\na\r\nae\r\narum\r\nis\r\nas\r\nis\r\n' >"$src/Übungen/Endungen.txt"
printf 'rosa,ros,f\r\nnauta,naut,m\r\n' >"$src/Übungen/Wörter.txt"
# "Übungen\Endungen.txt,a-Deklination,Übungen\Wörter.txt" in code page 1252
printf '\xdcbungen\\Endungen.txt,a-Deklination,\xdcbungen\\W\xf6rter.txt\r\n' >"$src/Kurs.ind"

step "the zips: Info-ZIP's and two as Explorer writes them"
(cd "$src" && LC_ALL=de_DE.UTF-8 zip -qr "$E2E_TMP/linux.zip" Kurs.ind Übungen)
python3 - "$src" "$E2E_TMP" <<'PY'
import os, sys, zipfile
src, out = sys.argv[1], sys.argv[2]
files = [("Kurs.ind", "Kurs.ind"), ("Übungen/", None),
         ("Übungen/Endungen.txt", "Übungen/Endungen.txt"), ("Übungen/Wörter.txt", "Übungen/Wörter.txt")]
for host, name in ((0, "explorer-dos.zip"), (11, "explorer-ntfs.zip")):
    # zipfile marks every name beyond ASCII as UTF-8; Explorer writes code page 437 unmarked, so
    # the names are patched into the archive after it is written.
    placeholders = {}
    with zipfile.ZipFile(os.path.join(out, name), "w") as z:
        for i, (entry, disk) in enumerate(files):
            plain = "".join(c if c.isascii() else "_" for c in entry)
            placeholders[plain.encode()] = entry.encode("cp437")
            info = zipfile.ZipInfo(plain)
            info.create_system = host
            data = b"" if disk is None else open(os.path.join(src, disk), "rb").read()
            z.writestr(info, data)
    data = open(os.path.join(out, name), "rb").read()
    for plain, oem in sorted(placeholders.items(), key=lambda p: -len(p[0])):
        data = data.replace(plain, oem)
    open(os.path.join(out, name), "wb").write(data)
PY

# unzip ZIP LOCALE: the folder it unpacked into
unpack() {
    local dir=$E2E_TMP/out-${1%.zip}-$2
    mkdir -p "$dir"
    (cd "$dir" && LC_ALL=$2 unzip -qq "$E2E_TMP/$1") || fail "unzip $1 under $2 failed"
    echo "$dir"
}

# check ZIP LOCALE EXIT FIRST-LINE-START
check() {
    local dir out err status=0
    dir=$(unpack "$1" "$2")
    err=$E2E_TMP/err.txt
    out=$("$TABLE" "$dir/Kurs.ind" 2>"$err") || status=$?
    ((status == $3)) || fail "$1 under $2: exit $status, not $3: $(cat "$err")"
    grep -q '^f      rosa       rosae     rosae     rosam      rosa$' <<<"$out" ||
        fail "$1 under $2: no forms of rosa: $out"
    if [[ -n $4 ]]; then
        [[ $(head -n 1 "$err") == "$4"* ]] || fail "$1 under $2: first line: $(head -n 1 "$err")"
    fi
    step "$1 under $2 loads (exit $status) from $(cd "$dir" && find . -name 'W*' | od -An -c | tr -s ' ' | head -n 1)"
}

rewritten='Warnung: „Übungen\Endungen.txt“ steht auf der Platte als „\x'
for locale in C de_DE.UTF-8; do
    check linux.zip "$locale" 0 ""
    check explorer-dos.zip "$locale" 2 "${rewritten}dcbungen/Endungen.txt“"
    check explorer-ntfs.zip "$locale" 2 "${rewritten}9abungen/Endungen.txt“"
done
grep -q 'python3 -m zipfile -e KURS.zip ZIELORDNER' "$E2E_TMP/err.txt" ||
    fail "no advice how to unpack: $(cat "$E2E_TMP/err.txt")"

step "unpacked as the warning advises, the names are right"
for locale in C de_DE.UTF-8; do
    fixed=$E2E_TMP/fixed-$locale
    LC_ALL=$locale python3 -m zipfile -e "$E2E_TMP/explorer-ntfs.zip" "$fixed"
    "$TABLE" "$fixed/Kurs.ind" >/dev/null 2>"$E2E_TMP/err.txt" ||
        fail "still not right under $locale: $(cat "$E2E_TMP/err.txt")"
done

step "the trainer loads the copy with code page 437 names"
start_xvfb
start_program "$E2E_TMP/out-explorer-ntfs-C/Kurs.ind"
win=$(wait_window "Vindo - Beugungstraining (2 Vokabeln geladen)")
keys "$win" Escape
wait_program_end
step "passed"
