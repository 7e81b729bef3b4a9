#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The install rules, into a scratch prefix with a blank in its name: the program folder with the
# program and every course file and nothing else, the launcher that starts the installed program,
# the tools (each run as installed), the desktop entry, icons, MIME type, metainfo, man pages and
# copyright; then the uninstall by prefix removes all of it but a Bilanz.txt, also after an
# install elsewhere, and an empty program folder goes with the rest.
set -euo pipefail
: "${BEUGUNG_BUILD_DIR:?}" "${BEUGUNG_SOURCE_DIR:?}" "${BEUGUNG_INSTALL_COMPONENT:?}" "${BEUGUNG_TOOLS:?}"
read -ra tools <<<"$BEUGUNG_TOOLS"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/beugung-install.XXXXXX")
launched=
cleanup() {
    if [[ -n $launched ]] && kill -0 "$launched" 2>/dev/null; then
        kill "$launched" 2>/dev/null || true
        wait "$launched" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

prefix="$tmp/mein prefix"
program_dir=$prefix/lib/beugungstraining

fail() {
    echo "FAIL: $*" >&2
    echo "--- installed tree:" >&2
    (cd "$tmp" && find . | sort) >&2 || true
    exit 1
}

install_into_prefix() {
    cmake --install "$BEUGUNG_BUILD_DIR" --prefix "${1:-$prefix}" \
        --component "$BEUGUNG_INSTALL_COMPONENT" >"$tmp/install.log" ||
        fail "install failed: $(cat "$tmp/install.log")"
}

uninstall() {
    cmake -DBUILD_DIR="$BEUGUNG_BUILD_DIR" -DPREFIX="${1:-$prefix}" \
        -DCOMPONENT="$BEUGUNG_INSTALL_COMPONENT" -P "$BEUGUNG_SOURCE_DIR/packaging/uninstall.cmake" \
        >"$tmp/uninstall.log" || fail "uninstall failed: $(cat "$tmp/uninstall.log")"
}

install_into_prefix

[[ -x $program_dir/beugungstraining ]] || fail "no program in $program_dir"
shopt -s nullglob
# The course as the build made it from course/Wortschatz.txt.
course=("$BEUGUNG_BUILD_DIR"/kurs/*.ind "$BEUGUNG_BUILD_DIR"/kurs/*.txt)
((${#course[@]} > 0)) || fail "no course files in the build tree"
[[ -e $BEUGUNG_BUILD_DIR/kurs/Latein.ind ]] || fail "the build tree has no kurs/Latein.ind"
for f in "${course[@]}"; do
    cmp -s "$f" "$program_dir/$(basename "$f")" || fail "$(basename "$f") not installed unchanged"
done
# The program folder is where the dialog opens: the program and the course, nothing else.
expected_listing=$( (echo beugungstraining; for f in "${course[@]}"; do basename "$f"; done) | sort)
[[ $(ls -A "$program_dir" | sort) == "$expected_listing" ]] ||
    fail "the program folder holds more than the program and the course: $(ls -A "$program_dir")"

version=$(sed -n 's/^project(Beugungstraining VERSION \([0-9.]*\).*/\1/p' "$BEUGUNG_SOURCE_DIR/CMakeLists.txt")
for tool in "${tools[@]}"; do
    [[ -x $prefix/bin/$tool ]] || fail "no tool $prefix/bin/$tool"
    [[ $("$prefix/bin/$tool" --version) == "$tool $version" ]] || fail "$tool --version"
done
# English man pages in man1, the German ones in de/man1.
for page in beugungstraining "${tools[@]}"; do
    zgrep -q '^\.SH NAME$' "$prefix/share/man/man1/$page.1.gz" 2>/dev/null ||
        fail "no English man page $page.1.gz"
    zgrep -q '^\.SH BEZEICHNUNG$' "$prefix/share/man/de/man1/$page.1.gz" 2>/dev/null ||
        fail "no German man page de/man1/$page.1.gz"
done
for size in 16 32 48 128; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/beugungstraining.png
    [[ $(identify -format '%wx%h' "$png" 2>/dev/null) == "${size}x$size" ]] ||
        fail "no ${size} px icon at $png"
done
grep -q 'type="application/x-beugungstraining-index"' \
    "$prefix/share/mime/packages/beugungstraining.xml" || fail "no MIME type"
ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null 2>&1 || fail "no metainfo"

# With the installed MIME type beside the shared one, a course is ours and a LaTeX index (the
# other kind of .ind file) stays TeX, whatever the name.
if command -v gio >/dev/null && command -v update-mime-database >/dev/null &&
    [[ -e /usr/share/mime/packages/freedesktop.org.xml ]]; then
    mkdir -p "$tmp/mime/mime/packages"
    cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/beugungstraining.xml" \
        "$tmp/mime/mime/packages/"
    update-mime-database "$tmp/mime/mime" || fail "update-mime-database rejects the MIME type"
    printf 'a-Endungen.txt,"a-Deklination",a-Woerter.txt\r\n' >"$tmp/kurs.ind"
    printf '\\begin{theindex}\n  \\item Aeneas, 3\n\n\\end{theindex}\n' >"$tmp/register.ind"
    type_of() {
        XDG_DATA_DIRS="$tmp/mime" XDG_DATA_HOME="$tmp/no-data" gio info -a standard::content-type "$1" |
            sed -n 's/^ *standard::content-type: //p'
    }
    [[ $(type_of "$tmp/kurs.ind") == application/x-beugungstraining-index ]] ||
        fail "a course index is $(type_of "$tmp/kurs.ind")"
    [[ $(type_of "$tmp/register.ind") == text/x-tex ]] ||
        fail "a LaTeX index is $(type_of "$tmp/register.ind")"
fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$prefix/share/doc/beugungstraining/copyright" || fail "no machine-readable copyright"

launcher=$prefix/bin/beugungstraining
[[ -x $launcher ]] || fail "no launcher $launcher"
icon=$prefix/share/icons/hicolor/scalable/apps/beugungstraining.svg
grep -q '<svg' "$icon" || fail "no SVG icon at $icon"

desktop=$prefix/share/applications/beugungstraining.desktop
[[ -e $desktop ]] || fail "no desktop entry"
grep -qx 'Name=Beugungstraining' "$desktop" || fail "desktop entry without its name"
grep -qx 'Comment=Die Deklination lateinischer Substantive üben' "$desktop" ||
    fail "desktop entry without its German comment"
grep -qxF "Exec=\"$launcher\" %f" "$desktop" || fail "Exec does not name $launcher %f: $(grep Exec "$desktop")"
grep -qx 'MimeType=application/x-beugungstraining-index;' "$desktop" || fail "no MimeType in the entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
fi

# Started through the launcher (offscreen: the dialog waits unseen), the running process is the
# installed program, so its folder is the one that holds the course and gets Bilanz.txt.
QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_RUNTIME_DIR="$tmp" "$launcher" >"$tmp/run.log" 2>&1 &
launched=$!
deadline=$((SECONDS + 20))
until [[ $(readlink -f "/proc/$launched/exe" 2>/dev/null) == "$(readlink -f "$program_dir/beugungstraining")" ]]; do
    kill -0 "$launched" 2>/dev/null || fail "the launcher ended: $(cat "$tmp/run.log")"
    ((SECONDS < deadline)) || fail "the launcher did not exec the installed program"
    sleep 0.05
done
kill "$launched"
wait "$launched" 2>/dev/null || true
launched=

# The installed bilanz-diagramm finds the installed trainer's log by itself.
bilanz=$program_dir/Bilanz.txt
printf '| 21.12.2023 |  14:05:09  |     12     |     15    |\r\n' >"$bilanz"
(cd "$tmp" && HOME="$tmp" "$prefix/bin/bilanz-diagramm" -o "$tmp/verlauf.png" >"$tmp/diagramm.log" 2>&1) ||
    fail "the installed bilanz-diagramm did not find $bilanz: $(cat "$tmp/diagramm.log")"
grep -q '^Bilanz.txt: 1 Lauf' "$tmp/diagramm.log" || fail "bilanz-diagramm read: $(cat "$tmp/diagramm.log")"

# The installed kursbau builds a course from a list, and the installed deklinationstabelle loads
# it without a warning.
printf '# Lektion 1\nrosa, -ae f. Rose\nrēx, rēgis m. König\n' >"$tmp/lektion.txt"
"$prefix/bin/kursbau" "$tmp/lektion.txt" -o "$tmp/kurs" >"$tmp/kursbau.log" 2>&1 ||
    fail "the installed kursbau failed: $(cat "$tmp/kursbau.log")"
grep -q '^Kurs geschrieben: .*lektion.ind (2 Vokabeln in 2 Sätzen)$' "$tmp/kursbau.log" ||
    fail "kursbau wrote: $(cat "$tmp/kursbau.log")"
"$prefix/bin/deklinationstabelle" "$tmp/kurs/lektion.ind" >"$tmp/tabelle.log" 2>&1 ||
    fail "the installed deklinationstabelle rejects kursbau's course: $(cat "$tmp/tabelle.log")"
grep -q 'regis' "$tmp/tabelle.log" || fail "the course lacks rex: $(cat "$tmp/tabelle.log")"

# Uninstall by prefix removes what the install put there even when the last install (and so
# install_manifest) was another prefix's, and keeps the score log and the folder that holds it.
installed_files=$(cd "$prefix" && find . -type f | sort)
install_into_prefix "$tmp/anderer prefix"
printf 'Zeile\r\n' >"$bilanz"
uninstall
[[ $(cat "$bilanz") == $'Zeile\r' ]] || fail "uninstall removed or changed Bilanz.txt"
while IFS= read -r f; do
    [[ $f == ./lib/beugungstraining/Bilanz.txt ]] && continue # never installed
    [[ ! -e $prefix/$f ]] || fail "uninstall left $f"
done <<<"$installed_files"
# The MIME and menu caches the install made described only this program, so they went too.
[[ $(find "$prefix" -type f) == "$bilanz" ]] || fail "uninstall left $(find "$prefix" -type f)"
[[ $(find "$program_dir" -mindepth 1) == "$bilanz" ]] || fail "uninstall left more than Bilanz.txt"
[[ -x "$tmp/anderer prefix/bin/beugungstraining" ]] || fail "uninstall touched the other prefix"
uninstall "$tmp/anderer prefix"
left=$(find "$tmp/anderer prefix" -type f)
[[ -z $left ]] || fail "uninstall of the other prefix left $left"

# Without a score log the program folder goes too.
rm "$bilanz"
install_into_prefix
uninstall
[[ ! -e $program_dir ]] || fail "uninstall left the empty folder $program_dir"
echo "install and uninstall: passed"
