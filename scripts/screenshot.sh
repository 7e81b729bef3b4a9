#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot.png anew from the built program under Xvfb: "lacunar im Akkusativ
# Singular!" answered "rosam" with f ticked. The case is drawn at random, so the program is
# started on a one-word course until its first question asks for the Akkusativ Singular; the
# question is read through the accessibility bus, as a screen reader would read it.
#
# Usage: scripts/screenshot.sh [BUILD_DIR]   (default: build; run `make build` first)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export BEUGUNG_PROGRAM=$build/beugungstraining
export BEUGUNG_E2E_ARTIFACTS=$build/e2e-artifacts
TEST_NAME=screenshot
# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"

command -v optipng >/dev/null || fail "optipng is missing; scripts/install-deps.sh --test installs it"
PYTHON=${BEUGUNG_PYTHON:-/usr/bin/python3}
"$PYTHON" -c 'import pyatspi' 2>/dev/null ||
    fail "python3-pyatspi is missing; scripts/install-deps.sh --test installs it"

# shellcheck disable=SC2317 # run by the trap
stop_bus() {
    cleanup
    stop_session_bus
}
trap stop_bus EXIT

# lacunar, lacunaris, ...: a neuter i-stem, its nominative the stem.
printf ',is,i,,i,ia,ium,ibus,ia,ibus\r\n' >"$APP_DIR/lacunar-Endungen.txt"
printf 'lacunar,lacunar,n\r\n#\r\n' >"$APP_DIR/lacunar-Woerter.txt"
printf 'lacunar-Endungen.txt,3. Deklination,lacunar-Woerter.txt\r\n' >"$APP_DIR/lacunar.ind"

start_xvfb
start_session_buses fail
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The text of the question label, read from the bus.
question() {
    "$PYTHON" - "$1" "$E2E_DEADLINE" <<'EOF'
import sys, time
import pyatspi

title, deadline = sys.argv[1], time.monotonic() + float(sys.argv[2])

def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)

while time.monotonic() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is not None and window.name == title:
                for node in descendants(window):
                    if node.getRoleName() == "label" and " im " in (node.name or ""):
                        print(node.name)
                        sys.exit(0)
    time.sleep(0.1)
sys.exit("no question on the bus")
EOF
}

title="Vindo - Beugungstraining (1 Vokabeln geladen)"
for ((try = 1; try <= 100; ++try)); do
    start_program lacunar.ind
    win=$(wait_window "$title")
    keys "$win" F5
    asked=$(question "$title") || fail "the question could not be read"
    if [[ $asked == "lacunar im Akkusativ Singular!" ]]; then
        step "try $try: $asked"
        type_text "$win" rosam
        keys "$win" F2 Return
        wait_keys_handled "$win"
        screenshot "$win" "$E2E_TMP/screenshot.png"
        optipng -quiet -o7 -strip all "$E2E_TMP/screenshot.png"
        cp "$E2E_TMP/screenshot.png" "$root/docs/screenshot.png"
        keys "$win" Escape
        wait_program_end
        step "$root/docs/screenshot.png: $(identify -format '%wx%h' "$root/docs/screenshot.png")"
        exit 0
    fi
    keys "$win" Escape
    wait_program_end
done
fail "no Akkusativ Singular in $((try - 1)) tries"
