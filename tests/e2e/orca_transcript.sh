#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the trainer sounds under the Orca screen reader (not part of the suite: it needs orca and
# speech-dispatcher, and what Orca says is for a person to judge). Starts Xvfb, a session bus,
# the accessibility bus, speech-dispatcher writing into a file, Orca in German and the trainer,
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

ORCA_PID=
stop_all() {
    [[ -e ${ORCA_LOG:-} ]] && cp "$ORCA_LOG" "$BEUGUNG_E2E_ARTIFACTS/orca.debug"
    [[ -e ${SPOKEN:-} ]] && cp "$SPOKEN" "$BEUGUNG_E2E_ARTIFACTS/orca-spoken.txt"
    if [[ -n $ORCA_PID ]] && kill -0 "$ORCA_PID" 2>/dev/null; then
        # Orca may hang in its own shut-down; it gets five seconds.
        kill "$ORCA_PID" 2>/dev/null || true
        local waited=0
        while kill -0 "$ORCA_PID" 2>/dev/null && ((waited++ < 50)); do sleep 0.1; done
        kill -KILL "$ORCA_PID" 2>/dev/null || true
        wait "$ORCA_PID" 2>/dev/null || true
    fi
    local pidfile
    for pidfile in "${XDG_RUNTIME_DIR:-/nonexistent}"/speech-dispatcher/pid/*.pid; do
        [[ -e $pidfile ]] && kill "$(cat "$pidfile")" 2>/dev/null || true
    done
    cleanup
    stop_session_bus
}
trap stop_all EXIT

write_tempus_course "$APP_DIR"

start_xvfb
export HOME=$E2E_TMP/home XDG_RUNTIME_DIR=$E2E_TMP/runtime XDG_CONFIG_HOME=$E2E_TMP/home/.config
# speech-dispatcher with a voice that writes each text it is given into a file: its generic module
# runs a command in place of a synthesizer (there is no sound device here for the dummy module).
SPOKEN=$E2E_TMP/spoken.txt
SPEECHD_CONFIG=$XDG_CONFIG_HOME/speech-dispatcher
mkdir -p "$SPEECHD_CONFIG"
# $DATA is the text; speech-dispatcher fills it in.
cat >"$SPEECHD_CONFIG/datei.conf" <<'EOF'
GenericExecuteSynth "printf '%s\\n' \'$DATA\' >> SPOKEN_FILE"
AddVoice "de" "MALE1" "de"
GenericLanguage "de" "de" "utf-8"
EOF
sed -i "s|SPOKEN_FILE|$SPOKEN|" "$SPEECHD_CONFIG/datei.conf"
# libao is the one audio method that opens without a sound server (pulse, ALSA); the module never
# plays anything.
printf 'AddModule "datei" "sd_generic" "%s"\nDefaultModule datei\nAudioOutputMethod "libao"\n' \
    "$SPEECHD_CONFIG/datei.conf" >"$SPEECHD_CONFIG/speechd.conf"

start_session_buses fail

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
echo "--- what speech-dispatcher was given to speak:"
sed 's/^/    /' "$SPOKEN" 2>/dev/null ||
    echo "    (nothing: see the logs in $XDG_RUNTIME_DIR/speech-dispatcher/log)"
