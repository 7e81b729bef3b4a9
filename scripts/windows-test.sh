#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make windows-test`: the unit and widget suites cross-built for Windows and run under wine by
# ctest (scripts/windows-wine.sh is the build's CMAKE_CROSSCOMPILING_EMULATOR), then the zip and
# the installer driven under wine, Xvfb and xdotool (tests/windows). Builds what `make windows`
# builds first. JOBS sets the parallelism of the build and of ctest.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
out=$repo/build/windows
build=$out/build
jobs=${JOBS:-$(nproc)}
start=$SECONDS

"$repo/scripts/install-deps.sh" --test
"$repo/scripts/windows-build.sh"
cmake --build "$build" -j "$jobs"

export BEUGUNG_WINEPREFIX=$out/wine
"$repo/scripts/windows-wine.sh" --prefix >/dev/null
version=$(<"$build/beugungstraining-version.txt")
export BEUGUNG_WINDOWS_ZIP=$out/Beugungstraining-$version-win64.zip
export BEUGUNG_WINDOWS_SETUP=$out/Beugungstraining-$version-setup.exe
# The DLLs of Qt and MinGW for the test programs in the build tree.
BEUGUNG_WINE_PATH=$(sed -n 's/^BEUGUNG_WINE_PATH:INTERNAL=//p' "$build/CMakeCache.txt")
export BEUGUNG_WINE_PATH

linux_only=$(grep -v '^#' "$repo/tests/windows/linux_only_tests.txt" | grep . | paste -sd '|')
# The suites first, with one wineserver kept for all of them: without it every test program
# starts its own (3 s).
status=0
(
    export WINEPREFIX=$BEUGUNG_WINEPREFIX
    wineserver -p 2>/dev/null || true # or already there
    trap 'wineserver -k 2>/dev/null || true' EXIT
    # The first program of a session starts wine's services, and the first GUI program its
    # desktop process; both would inherit the output pipes of whichever test came first and
    # keep ctest waiting for their end: started here.
    "$repo/scripts/windows-wine.sh" cmd /c exit </dev/null >/dev/null 2>&1 || true
    "$repo/scripts/windows-wine.sh" "$build/programm/beugungstraining.exe" --version \
        </dev/null >/dev/null 2>&1 || true
    ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE windows-e2e -E "$linux_only"
) || status=$?
WINEPREFIX=$BEUGUNG_WINEPREFIX wineserver -w 2>/dev/null || true
# Then the packages, one at a time: each starts wine on a display of its own, which a wineserver
# started without one would not give its windows.
ctest --test-dir "$build" --output-on-failure -L windows-e2e || status=$?
echo "windows-test: $((SECONDS - start)) s"
exit $status
