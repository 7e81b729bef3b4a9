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

stop_bus() {
    cleanup
    stop_session_bus
}
trap stop_bus EXIT

write_tempus_course "$APP_DIR"

start_xvfb

step "a session bus of our own, then the accessibility bus"
start_session_buses skip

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
