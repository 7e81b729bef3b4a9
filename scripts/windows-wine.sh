#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the cross build under wine: ctest's emulator for the test suites, and
# the prefix set-up of `make windows-test`.
#   scripts/windows-wine.sh --prefix      creates the wine prefix (once) and prints its folder
#   scripts/windows-wine.sh PROGRAM ARGS  runs PROGRAM in it
# BEUGUNG_WINEPREFIX names the prefix (default build/windows/wine); BEUGUNG_WINE_PATH the folders
# of the DLLs (Qt's bin, the MinGW runtime) for programs run from the build tree.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${BEUGUNG_WINEPREFIX:-$repo/build/windows/wine}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko downloads, no menu entries in the host user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# German regional settings: the score log's date is "21.12.2023", the time "14:05:09".
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8

make_prefix() {
    [[ -f $WINEPREFIX/.beugung-ready ]] && return 0
    mkdir -p "$WINEPREFIX"
    wineboot --init >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log" >&2; return 1; }
    wineserver -w
    # A fresh prefix has no Tahoma, and Qt would then draw Windows' dialog fonts with a serif.
    cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    local key='HKCU\Software\Wine\Fonts\Replacements'
    wine reg add "$key" /v Arial /d "Liberation Sans" /f >/dev/null 2>&1
    wine reg add "$key" /v "Times New Roman" /d "Liberation Serif" /f >/dev/null 2>&1
    wine reg add "$key" /v "Courier New" /d "Liberation Mono" /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.beugung-ready"
}

if [[ ${1:-} == --prefix ]]; then
    make_prefix
    echo "$WINEPREFIX"
    exit 0
fi

if [[ -n ${BEUGUNG_WINE_PATH:-} ]]; then
    winepath=""
    IFS=';' read -ra folders <<<"$BEUGUNG_WINE_PATH"
    for folder in "${folders[@]}"; do
        winepath+="${winepath:+;}Z:${folder//\//\\}"
    done
    export WINEPATH=$winepath
fi
exec wine "$@"
