#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A pupil without root rights and a program folder they cannot write to, as after a system-wide
# install: the score row goes to ~/.local/share/beugungstraining/Bilanz.txt, created with its
# folder, and nothing is written into the program folder. Run as root (as CI does), the program
# runs as the user nobody.
TEST_NAME=pupil_score_log
source "$(dirname "$0")/lib.sh"

write_tempus_course "$APP_DIR"
home=$E2E_TMP/home
if (($(id -u) == 0)); then
    command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"
    RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534:65534 "$home" "$E2E_TMP/runtime"
fi
chmod 755 "$E2E_TMP"
chmod 555 "$APP_DIR"
BILANZ=$home/.local/share/beugungstraining/Bilanz.txt

start_xvfb
start_program

step "load the course from the dialog, answer right, close"
answer_dialog eins.ind
win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
keys "$win" F5
type_text "$win" tempus
keys "$win" F3 Return Escape
wait_program_end

step "the row is in the pupil's data folder, none in the program folder"
[[ ! -e $APP_DIR/Bilanz.txt ]] || fail "a Bilanz.txt was written into the read-only program folder"
[[ -f $BILANZ ]] || fail "no $BILANZ"
check_narrow_heading "$BILANZ"
check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 3 3
[[ $(stat -c %a "$(dirname "$BILANZ")") == 700 ]] ||
    fail "the data folder is open to others: $(stat -c %a "$(dirname "$BILANZ")")"
echo "pupil score log: passed"
