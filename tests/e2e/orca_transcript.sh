#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the trainer sounds under the Orca screen reader (not part of the suite: it needs orca and
# speech-dispatcher, and what Orca says is for a person to judge). Starts Xvfb, a session bus,
# the accessibility bus, speech-dispatcher with its dummy output, Orca in German and the trainer,
# drives one question answered wrong and corrected and one answered right, and prints what Orca
# spoke (from its debug log).
#
#   BEUGUNG_PROGRAM=build/beugungstraining BEUGUNG_E2E_ARTIFACTS=build/e2e-artifacts \
#       bash tests/e2e/orca_transcript.sh
TEST_NAME=orca
source "$(dirname "$0")/lib.sh"

for tool in dbus-daemon dbus-send orca speech-dispatcher; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages orca, speech-dispatcher)"
done

DBUS_PID=
ORCA_PID=
stop_all() {
    [[ -e ${ORCA_LOG:-} ]] && cp "$ORCA_LOG" "$BEUGUNG_E2E_ARTIFACTS/orca.debug"
    if [[ -n $ORCA_PID ]] && kill -0 "$ORCA_PID" 2>/dev/null; then
        kill "$ORCA_PID" 2>/dev/null || true
        wait "$ORCA_PID" 2>/dev/null || true
    fi
    cleanup
    # The accessibility bus, its registry and speech-dispatcher end with the session bus.
    if [[ -n $DBUS_PID ]] && kill -0 "$DBUS_PID" 2>/dev/null; then
        kill "$DBUS_PID" 2>/dev/null || true
        wait "$DBUS_PID" 2>/dev/null || true
    fi
}
trap stop_all EXIT

write_tempus_set "$APP_DIR"
printf 'tempus-Endungen.txt,Testsatz,tempus-Woerter.txt\r\n' >"$APP_DIR/eins.ind"

start_xvfb
export HOME=$E2E_TMP/home XDG_RUNTIME_DIR=$E2E_TMP/runtime XDG_CONFIG_HOME=$E2E_TMP/home/.config
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
LogLevel 3
EOF

dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$E2E_TMP/bus-address" >"$E2E_TMP/dbus.log" 2>&1 &
DBUS_PID=$!
deadline=$((SECONDS + E2E_DEADLINE))
until grep -q $'\n' "$E2E_TMP/bus-address" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the session bus did not start: $(cat "$E2E_TMP/dbus.log")"
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_TMP/bus-address")
export DBUS_SESSION_BUS_ADDRESS
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || fail "the accessibility bus did not start"

ORCA_LOG=$E2E_TMP/orca.debug
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 orca --replace -u "$E2E_TMP/orca-prefs" \
    --debug-file="$ORCA_LOG" >"$E2E_TMP/orca.out" 2>&1 &
ORCA_PID=$!
deadline=$((SECONDS + E2E_DEADLINE))
until grep -q 'SPEECH OUTPUT' "$ORCA_LOG" 2>/dev/null; do
    kill -0 "$ORCA_PID" 2>/dev/null || fail "Orca ended: $(cat "$E2E_TMP/orca.out")"
    ((SECONDS < deadline)) || fail "Orca said nothing within ${E2E_DEADLINE}s"
    sleep 0.1
done

# Waits until Orca has been quiet for two seconds (it falls behind on a busy machine).
settle() {
    local before
    while true; do
        before=$(grep -c 'SPEECH OUTPUT' "$ORCA_LOG" || true)
        sleep 2
        [[ $(grep -c 'SPEECH OUTPUT' "$ORCA_LOG" || true) == "$before" ]] && return
    done
}

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program
answer_dialog eins.ind
win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
settle

keys "$win" F5
settle
type_text "$win" tempora
keys "$win" F1
settle
keys "$win" Return
settle
keys "$win" F7
settle
keys "$win" F5
settle
type_text "$win" tempus
keys "$win" F3
settle
keys "$win" Return
settle
keys "$win" Escape
wait_program_end
settle
echo "--- what Orca spoke (its key echo marks each key):"
grep 'SPEECH OUTPUT' "$ORCA_LOG" | sed "s/^.*SPEECH OUTPUT: /    /; s/ *{'established': [A-Za-z]*}\$//"
