#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds Qt 6.4.2 (Core, Gui, Widgets, the qwindows platform plugin, the windowsvista style)
# for 64-bit Windows from Debian's qt6-base source package, once, into a cache outside the
# repository; compiles Qt's German strings from the qt6-translations source package beside it.
# Prints the cache's folder. BEUGUNGSTRAINING_QT_WINDOWS names another cache folder. With
# --cached it only tells whether that Qt is there.
# JOBS sets the build's parallelism (default: all cores).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
qt_version=6.4.2
cache=${BEUGUNGSTRAINING_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/beugungstraining/qt-$qt_version-mingw64}
jobs=${JOBS:-$(nproc)}
stamp=$cache/.complete

if [[ -f $stamp ]]; then
    echo "$cache"
    exit 0
fi
# --cached: only whether the cache holds a finished Qt (status 1 when not); builds nothing.
[[ ${1:-} == --cached ]] && exit 1

work=$cache.work
mkdir -p "$work" "$work/logs"
log() { echo "windows-qt: $*" >&2; }

# A deb-src list private to this build: the machine's apt setup is neither read nor changed.
fetch_source() {
    local package=$1 dest=$2
    [[ -d $dest ]] && return 0
    local apt=$work/apt
    mkdir -p "$apt/lists/partial" "$apt/download"
    cat >"$apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                -o "Dir::State::Lists=$apt/lists" -o APT::Get::Only-Source=true)
    if [[ ! -f $apt/lists/.updated ]]; then
        apt-get "${opts[@]}" update >"$work/logs/apt-update.log" 2>&1 || return 1
        touch "$apt/lists/.updated"
    fi
    (cd "$apt/download" && apt-get "${opts[@]}" source --download-only "$package" \
        >"$work/logs/apt-source-$package.log" 2>&1) || return 1
    local orig
    orig=$(ls "$apt/download/${package}_"*.orig.tar.* 2>/dev/null | head -n 1)
    [[ -n $orig ]] || return 1
    rm -rf "$dest.tmp"
    mkdir -p "$dest.tmp"
    tar -xf "$orig" -C "$dest.tmp" --strip-components=1 || return 1
    mv "$dest.tmp" "$dest"
}

log "fetching the qt6-base source (logs in $work/logs)"
fetch_source qt6-base "$work/qtbase-src" || { log "could not fetch qt6-base, see $work/logs"; exit 1; }

# Qt's installed qt.toolchain.cmake loads the toolchain file by the path it was built with, so the
# copy in the cache is the one both Qt and the project's Windows build use.
mkdir -p "$cache"
cp "$repo/cmake/mingw-w64-x86_64.cmake" "$cache/mingw-w64-x86_64.cmake"

log "configuring Qt $qt_version for Windows"
rm -rf "$work/qtbase-build"
mkdir -p "$work/qtbase-build"
# OpenGL stays on: without it the 6.4 qwindows plugin does not build.
cmake -S "$work/qtbase-src" -B "$work/qtbase-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF \
    >"$work/logs/qtbase-configure.log" 2>&1 \
    || { log "configure failed, see $work/logs/qtbase-configure.log"; exit 1; }

log "building Qt with $jobs jobs (6 to 10 minutes on 6 to 8 cores; see $work/logs/qtbase-build.log)"
start=$SECONDS
cmake --build "$work/qtbase-build" -j "$jobs" >"$work/logs/qtbase-build.log" 2>&1 \
    || { log "build failed, see $work/logs/qtbase-build.log"; exit 1; }
cmake --install "$work/qtbase-build" >"$work/logs/qtbase-install.log" 2>&1
log "Qt built in $((SECONDS - start)) s"

# Qt's own German strings (dialog buttons, the context menus of line edits), compiled from the
# qt6-translations source; the same file from the installed qt6-translations-l10n package when
# the source cannot be fetched (a mirror without it).
mkdir -p "$cache/translations"
lrelease=$(command -v lrelease || true)
[[ -z $lrelease && -x /usr/lib/qt6/bin/lrelease ]] && lrelease=/usr/lib/qt6/bin/lrelease
if [[ -n $lrelease ]] && fetch_source qt6-translations "$work/qttranslations-src" 2>/dev/null \
    && "$lrelease" -silent "$work/qttranslations-src/translations/qtbase_de.ts" \
        -qm "$cache/translations/qtbase_de.qm" >"$work/logs/lrelease.log" 2>&1; then
    log "qtbase_de.qm compiled from the qt6-translations source"
elif [[ -f /usr/share/qt6/translations/qtbase_de.qm ]]; then
    cp /usr/share/qt6/translations/qtbase_de.qm "$cache/translations/qtbase_de.qm"
    log "qtbase_de.qm taken from the qt6-translations-l10n package"
else
    log "no German Qt strings: neither the qt6-translations source nor qt6-translations-l10n"
    exit 1
fi

cp -r "$work/logs" "$cache/build-logs"
touch "$stamp"
# Sources and build tree are not needed once Qt is installed.
rm -rf "$work"
echo "$cache"
