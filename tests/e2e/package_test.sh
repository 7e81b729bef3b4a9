#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of this build tree (the rules `make deb` uses): named by the project
# version, the program folder holds the trainer and the course and nothing else, the tools and
# the launcher are in /usr/bin, the run-time dependencies shlibdeps cannot see are declared, and
# lintian (when installed) finds no error or warning. Skipped where dpkg-dev is missing.
set -euo pipefail
: "${BEUGUNG_BUILD_DIR:?}" "${BEUGUNG_SOURCE_DIR:?}" "${BEUGUNG_TOOLS:?}"
read -ra tools <<<"$BEUGUNG_TOOLS"
for tool in dpkg-deb dpkg-shlibdeps cpack; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/beugung-package.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$tmp" && cpack -G DEB --config "$BEUGUNG_BUILD_DIR/CPackConfig.cmake" -B "$tmp" >cpack.log 2>&1) ||
    fail "cpack failed: $(cat "$tmp/cpack.log")"
version=$(sed -n 's/^project(Beugungstraining VERSION \([0-9.]*\).*/\1/p' "$BEUGUNG_SOURCE_DIR/CMakeLists.txt")
deb=$tmp/beugungstraining_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb: $(ls "$tmp")"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "Version $(dpkg-deb -f "$deb" Version)"

depends=$(dpkg-deb -f "$deb" Depends)
for d in qt6-translations-l10n fonts-liberation libqt6widgets6 libqt6gui6 libc6; do
    grep -q "\b$d\b" <<<"$depends" || fail "Depends lacks $d: $depends"
done

listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
course=$(cd "$BEUGUNG_BUILD_DIR/kurs" && ls -- *.ind *.txt | sort) # built from course/Wortschatz.txt
program_folder=$(sed -n 's|^/usr/lib/beugungstraining/\(..*\)$|\1|p' <<<"$listing" | sort)
[[ $program_folder == "$(printf '%s\n' beugungstraining $course | sort)" ]] ||
    fail "the program folder holds: $program_folder"
expected=()
for tool in "${tools[@]}"; do
    expected+=("/usr/bin/$tool" "/usr/share/man/man1/$tool.1.gz" "/usr/share/man/de/man1/$tool.1.gz")
done
for f in "${expected[@]}" /usr/bin/beugungstraining /usr/share/applications/beugungstraining.desktop \
    /usr/share/doc/beugungstraining/copyright /usr/share/mime/packages/beugungstraining.xml \
    /usr/share/man/man1/beugungstraining.1.gz /usr/share/man/de/man1/beugungstraining.1.gz \
    /usr/share/icons/hicolor/16x16/apps/beugungstraining.png; do
    grep -qx "$f" <<<"$listing" || fail "the package lacks $f"
done
dpkg-deb -x "$deb" "$tmp/root"
grep -qx 'Exec="/usr/bin/beugungstraining" %f' "$tmp/root/usr/share/applications/beugungstraining.desktop" ||
    fail "Exec: $(grep Exec "$tmp/root/usr/share/applications/beugungstraining.desktop")"

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 ||
        fail "lintian: $(cat "$tmp/lintian.log")"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$tmp"/root/usr/share/metainfo/*.metainfo.xml >"$tmp/as.log" 2>&1 ||
        fail "appstreamcli: $(cat "$tmp/as.log")"
fi
echo "package: passed"
