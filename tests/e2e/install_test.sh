#!/usr/bin/env bash
# The install rules, into a scratch prefix with a blank in its name: the program folder with the
# program and every course file, the launcher that starts the installed program, the desktop
# entry and the icon; then the uninstall removes all of it but a Bilanz.txt, and an empty program
# folder goes with the rest.
set -euo pipefail
: "${BEUGUNG_BUILD_DIR:?}" "${BEUGUNG_SOURCE_DIR:?}" "${BEUGUNG_INSTALL_COMPONENT:?}"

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
# A component install writes a manifest of its own, so a real install_manifest.txt stays intact.
manifest=$BEUGUNG_BUILD_DIR/install_manifest_$BEUGUNG_INSTALL_COMPONENT.txt

fail() {
    echo "FAIL: $*" >&2
    echo "--- installed tree:" >&2
    (cd "$tmp" && find . | sort) >&2 || true
    exit 1
}

install_into_prefix() {
    cmake --install "$BEUGUNG_BUILD_DIR" --prefix "$prefix" \
        --component "$BEUGUNG_INSTALL_COMPONENT" >"$tmp/install.log" ||
        fail "install failed: $(cat "$tmp/install.log")"
}

uninstall() {
    cmake -DMANIFEST="$manifest" -P "$BEUGUNG_SOURCE_DIR/packaging/uninstall.cmake" \
        >"$tmp/uninstall.log" || fail "uninstall failed: $(cat "$tmp/uninstall.log")"
}

install_into_prefix

[[ -x $program_dir/beugungstraining ]] || fail "no program in $program_dir"
shopt -s nullglob
course=("$BEUGUNG_SOURCE_DIR"/course/*.ind "$BEUGUNG_SOURCE_DIR"/course/*.txt)
((${#course[@]} > 0)) || fail "no course files in the source tree"
[[ -e $BEUGUNG_SOURCE_DIR/course/Latein.ind ]] || fail "the source tree has no course/Latein.ind"
for f in "${course[@]}"; do
    cmp -s "$f" "$program_dir/$(basename "$f")" || fail "$(basename "$f") not installed unchanged"
done

launcher=$prefix/bin/beugungstraining
[[ -x $launcher ]] || fail "no launcher $launcher"
icon=$prefix/share/icons/hicolor/scalable/apps/beugungstraining.svg
grep -q '<svg' "$icon" || fail "no SVG icon at $icon"

desktop=$prefix/share/applications/beugungstraining.desktop
[[ -e $desktop ]] || fail "no desktop entry"
grep -qx 'Name=Beugungstraining' "$desktop" || fail "desktop entry without its name"
grep -qx 'Comment=Die Deklination lateinischer Substantive üben' "$desktop" ||
    fail "desktop entry without its German comment"
grep -qxF "Exec=\"$launcher\"" "$desktop" || fail "Exec does not name $launcher: $(grep Exec "$desktop")"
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

# Uninstall keeps the score log and so the folder that holds it.
bilanz=$program_dir/Bilanz.txt
printf 'Zeile\r\n' >"$bilanz"
uninstall
[[ $(cat "$bilanz") == $'Zeile\r' ]] || fail "uninstall removed or changed Bilanz.txt"
while IFS= read -r f; do
    [[ ! -e $f ]] || fail "uninstall left $f"
done <"$manifest"
[[ $(find "$program_dir" -mindepth 1) == "$bilanz" ]] || fail "uninstall left more than Bilanz.txt"

# Without a score log the program folder goes too.
rm "$bilanz"
install_into_prefix
uninstall
[[ ! -e $program_dir ]] || fail "uninstall left the empty folder $program_dir"
echo "install and uninstall: passed"
