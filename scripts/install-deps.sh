#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build (and, with --test, the tests; with --check, the tests,
# the sanitizer runtimes and the fuzz build) need, when any is missing.
set -euo pipefail

packages=(cmake g++ make qt6-base-dev qt6-translations-l10n libgl-dev libgtest-dev libgmock-dev
          fonts-liberation libbenchmark-dev libxcb1-dev)
with_tests=false
[[ "${1:-}" == "--test" || "${1:-}" == "--check" ]] && with_tests=true
if $with_tests; then
    packages+=(xvfb xdotool x11-utils imagemagick desktop-file-utils locales shared-mime-info
               libglib2.0-bin)
    # kursbau's lexicon check is tested against the real collatinus lexicon too.
    packages+=(collatinus)
    # The screen-reader test: a session bus, the accessibility bus and its Python client.
    packages+=(dbus-daemon dbus-bin at-spi2-core python3-pyatspi)
    # A course zipped on Windows, unzipped as a pupil would (zips written by zip and python3).
    packages+=(zip unzip python3)
    # bench/answer_report.sh measures bilanz-diagramm's time and peak memory with it.
    packages+=(time)
    # scripts/screenshot.sh shrinks the README's screenshot with it.
    packages+=(optipng)
fi
# `make deb`: CPack's shlibdeps needs dpkg-shlibdeps and file; lintian checks the package.
if [[ "${1:-}" == "--deb" ]]; then
    packages+=(dpkg-dev file lintian appstream)
fi
# `make windows` and `make windows-test`: the MinGW-w64 cross compiler, ninja for the Qt build,
# host Qt tools (lrelease), NSIS and zip for the packages, wine with Xvfb and xdotool to test them.
if [[ "${1:-}" == "--windows" ]]; then
    packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 ninja-build
               qt6-l10n-tools googletest nsis zip unzip imagemagick wine wine64 xvfb xdotool x11-xkb-utils
               fonts-liberation fonts-wine locales)
fi
# `make check`: clang++ with libFuzzer and its sanitizer runtimes, llvm-symbolizer for reports;
# clang-format of the same release for the layout check in .ci/run.
if [[ "${1:-}" == "--check" ]]; then
    packages+=(clang libclang-rt-14-dev llvm clang-format)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The score-log tests format dates under a German locale when one can be made.
if $with_tests && ! locale -a 2>/dev/null | grep -qi '^de_DE.utf-\?8$'; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: de_DE.UTF-8 locale not available"
fi
