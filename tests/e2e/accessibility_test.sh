#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader gets from the real program: a session bus and the accessibility bus of
# its own, the program with Qt's AT-SPI bridge on, and accessibility_probe.py reading the controls
# through the bus while it drives a wrong answer, its correction and a right answer with xdotool.
# Skipped (exit 77) with a message where the accessibility bus cannot start.
TEST_NAME=accessibility
source "$(dirname "$0")/lib.sh"

PYTHON=${BEUGUNG_PYTHON:-/usr/bin/python3}
for tool in dbus-daemon dbus-send "$PYTHON"; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing; scripts/install-deps.sh --test installs it"
done
"$PYTHON" -c 'import pyatspi' 2>/dev/null ||
    fail "python3-pyatspi is missing; scripts/install-deps.sh --test installs it"

skip() {
    echo "SKIP [$TEST_NAME]: $*"
    exit 77
}

DBUS_PID=
stop_bus() {
    cleanup
    # The accessibility bus and its registry end with the session bus that started them.
    if [[ -n $DBUS_PID ]] && kill -0 "$DBUS_PID" 2>/dev/null; then
        kill "$DBUS_PID" 2>/dev/null || true
        wait "$DBUS_PID" 2>/dev/null || true
    fi
}
trap stop_bus EXIT

write_tempus_set "$APP_DIR"
printf 'tempus-Endungen.txt,Testsatz,tempus-Woerter.txt\r\n' >"$APP_DIR/eins.ind"

start_xvfb

step "a session bus of our own, then the accessibility bus"
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$E2E_TMP/bus-address" >"$E2E_TMP/dbus.log" 2>&1 &
DBUS_PID=$!
deadline=$((SECONDS + E2E_DEADLINE))
until grep -q $'\n' "$E2E_TMP/bus-address" 2>/dev/null; do
    kill -0 "$DBUS_PID" 2>/dev/null || skip "the session bus did not start: $(cat "$E2E_TMP/dbus.log")"
    ((SECONDS < deadline)) || skip "the session bus gave no address within ${E2E_DEADLINE}s"
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_TMP/bus-address")
export DBUS_SESSION_BUS_ADDRESS
# Asking for the address starts the accessibility bus before the program looks for it.
dbus-send --session --print-reply --reply-timeout=$((E2E_DEADLINE * 1000)) --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress >"$E2E_TMP/a11y-address" 2>&1 ||
    skip "the accessibility bus did not start: $(cat "$E2E_TMP/a11y-address")"

step "the program with the AT-SPI bridge on"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program
answer_dialog eins.ind
title="Vindo - Beugungstraining (1 Vokabeln geladen)"
win=$(wait_window "$title")

step "names, descriptions and their events through the bus"
"$PYTHON" "$(dirname "$0")/accessibility_probe.py" "$win" "$title" "$E2E_DEADLINE" ||
    fail "the bus does not tell what the window shows"

keys "$win" Escape
wait_program_end
step "passed"
