#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package: a tree of its own with Debian's build flags (hardening included),
# no tests or benchmarks, installed for /usr by CPack; the .deb lands in BUILD_DIR.
set -euo pipefail
build_dir=${1:-build}
jobs=${2:-4}
cd "$(dirname "$0")/.."
tree=$build_dir/deb
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_STRIP="$PWD/packaging/strip-for-deb.sh" \
    -DCMAKE_INSTALL_PREFIX=/usr -DBEUGUNG_BUILD_TESTS=OFF -DBEUGUNG_BUILD_BENCH=OFF >/dev/null
cmake --build "$tree" -j "$jobs"
(cd "$tree" && cpack -G DEB >cpack.log) || { cat "$tree/cpack.log"; exit 1; }
shopt -s nullglob
debs=("$tree"/beugungstraining_*.deb)
((${#debs[@]} == 1)) || { echo "expected one package in $tree, found ${#debs[@]}" >&2; exit 1; }
cp "${debs[0]}" "$build_dir/"
echo "$build_dir/$(basename "${debs[0]}")"
