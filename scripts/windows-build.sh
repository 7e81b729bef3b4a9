#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make windows`: the trainer and its three tools cross-built for 64-bit Windows against the Qt of
# scripts/windows-qt.sh (built once into a cache), then packed:
#   build/windows/Beugungstraining-<version>-win64.zip   the portable program folder
#   build/windows/Beugungstraining-<version>-setup.exe   the NSIS installer
# With --configure-only it stops after configuring (`make windows-test` builds the tests itself).
# JOBS sets the parallelism of the trainer's build and of the first Qt build.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
out=$repo/build/windows
build=$out/build
mkdir -p "$out"
jobs=${JOBS:-$(nproc)}
log() { echo "windows: $*" >&2; }

"$repo/scripts/install-deps.sh" --windows
start=$SECONDS
qt=$(JOBS=$jobs "$repo/scripts/windows-qt.sh")
log "Qt for Windows in $qt ($((SECONDS - start)) s)"

# Where the bundled course is made by kursbau at build time, a kursbau for this machine makes it:
# the cross-built one would run under wine, which reads this machine's paths on drive Z: only.
host_tools=()
if grep -q BEUGUNG_HOST_KURSBAU "$repo/course/CMakeLists.txt"; then
    (cd "$repo" && cmake --preset default >/dev/null && cmake --build build -j "$jobs" --target kursbau)
    host_tools=(-DBEUGUNG_HOST_KURSBAU="$repo/build/kursbau")
fi

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${host_tools[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DBEUGUNG_BUILD_BENCH=OFF -DBEUGUNG_BUILD_TESTS=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$repo/scripts/windows-wine.sh" >"$out/configure.log" 2>&1 \
    || { cat "$out/configure.log" >&2; exit 1; }
[[ ${1:-} == --configure-only ]] && exit 0

programs=(beugungstraining deklinationstabelle bilanz-diagramm kursbau)
cmake --build "$build" -j "$jobs" --target "${programs[@]}" course

version=$(<"$build/beugungstraining-version.txt")
name=Beugungstraining-$version
stage=$out/$name
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" --component beugungstraining >/dev/null
find "$stage" -iname '*.exe' -o -iname '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded

# Every DLL a program or plugin loads is either in the folder or part of Windows (wine has its
# own copy of each), and every DLL in the folder is loaded by something: nothing missing, nothing
# extra.
wine_system=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
declare -A shipped=() used=()
while IFS= read -r -d '' dll; do
    shipped[$(basename "${dll,,}")]=1
done < <(find "$stage" -iname '*.dll' -print0)
while IFS= read -r -d '' binary; do
    while read -r import; do
        import=${import,,}
        used[$import]=1
        [[ -n ${shipped[$import]:-} || -e $wine_system/$import || $import == api-ms-win-* ]] \
            || { log "$(basename "$binary") needs $import, which is neither shipped nor Windows'"; exit 1; }
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$stage" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
for dll in "${!shipped[@]}"; do
    case $dll in qwindows.dll | qoffscreen.dll | qwindowsvistastyle.dll) continue ;; esac # plugins
    [[ -n ${used[$dll]:-} ]] || { log "$dll is shipped but nothing loads it"; exit 1; }
done

zip=$out/$name-win64.zip
rm -f "$zip"
(cd "$out" && zip -q -r -X "$zip" "$name")
log "$(du -h "$zip" | cut -f1) $zip"

# The uninstaller removes exactly the files the installer wrote, so the folder stays with a
# Bilanz.txt in it.
files=$out/uninstall-files.nsh
(
    cd "$stage"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) >"$files"
setup=$out/$name-setup.exe
version4=$version
while [[ $(tr -cd . <<<"$version4" | wc -c) -lt 3 ]]; do version4+=.0; done
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION4="$version4" -DSOURCE="$stage" \
    -DFILES="$files" \
    -DOUTFILE="$setup" "$repo/packaging/windows/installer.nsi" >"$out/makensis.log" 2>&1 \
    || { cat "$out/makensis.log" >&2; exit 1; }
log "$(du -h "$setup" | cut -f1) $setup"
log "done in $((SECONDS - start)) s"
