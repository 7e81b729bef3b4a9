#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The score row in a folder others may write, with the real program: another program's flock
# lock shows a note while the window waits, then the failure box after the bound, or at once on
# Esc, or the end on a SIGTERM that comes while it waits; a file-size limit (ulimit -f) gives
# the failure box instead of death by SIGXFSZ, also one that a start-up write would cross; a link
# another user planted is never written through, even by root. Bilanz.txt keeps its bytes.
TEST_NAME=score_log_shared_folder
source "$(dirname "$0")/lib.sh"

start_xvfb
printf 'alte Zeile\r\n' >"$BILANZ"
cp "$BILANZ" "$E2E_TMP/before"

unchanged() {
    cmp -s "$BILANZ" "$E2E_TMP/before" || fail "Bilanz.txt changed: $(od -c "$BILANZ" | head)"
}

# A process that holds the lock itself: the shell takes it with flock on its own descriptor and
# becomes the sleep, so ending that one process lets go.
HOLDER_PID=
hold_lock() {
    (
        exec 9<"$BILANZ"
        flock 9
        exec sleep 60
    ) </dev/null >/dev/null 2>&1 &
    HOLDER_PID=$!
    local deadline=$((SECONDS + E2E_DEADLINE))
    while flock -n "$BILANZ" true; do
        ((SECONDS < deadline)) || fail "the lock was not taken"
        sleep 0.05
    done
}
release_lock() {
    [[ -n $HOLDER_PID ]] || return 0
    kill "$HOLDER_PID" 2>/dev/null || true
    wait "$HOLDER_PID" 2>/dev/null || true
    HOLDER_PID=
}
trap 'release_lock; cleanup' EXIT

step "a lock held by flock: the note, then the failure box after the bound"
hold_lock
start_without_course
start=$SECONDS
keys "$win" Escape
note=$(wait_window "Bitte warten")
# The window answers meanwhile: the note is drawn and takes keys, and the main window is mapped.
xwininfo -id "$win" | grep -q IsViewable || fail "the main window is no longer shown"
dismiss_box "Fehler"
wait_program_end
((SECONDS - start >= 4)) || fail "the box came before the bound"
unchanged

step "Esc on the note ends the wait at once"
start_without_course
start=$SECONDS
keys "$win" Escape
note=$(wait_window "Bitte warten")
keys "$note" Escape
dismiss_box "Fehler"
wait_program_end
unchanged

step "SIGTERM waits with the note; a second SIGTERM ends the program"
start_without_course
kill -TERM "$APP_PID"
wait_window "Bitte warten" >/dev/null
kill -TERM "$APP_PID"
wait_program_end
unchanged

step "Esc closes and the note waits; one SIGTERM (a logout) ends the program"
start_without_course
keys "$win" Escape
wait_window "Bitte warten" >/dev/null
kill -TERM "$APP_PID"
wait_program_end
unchanged
release_lock

step "released within the bound: the row is written once"
hold_lock
start_without_course
keys "$win" Escape
wait_window "Bitte warten" >/dev/null
release_lock
wait_program_end
check_score_row "$BILANZ" "$(wc -c <"$E2E_TMP/before")" 0 0
cp "$BILANZ" "$E2E_TMP/before"

step "ulimit -f 1 with a Bilanz.txt of 2 KiB: the failure box, not SIGXFSZ"
head -c 2048 /dev/zero | tr '\0' '.' >"$BILANZ"
cp "$BILANZ" "$E2E_TMP/before"
RUN_AS=(prlimit --fsize=1024:1024 --)
start_without_course
keys "$win" Escape
dismiss_box "Fehler"
wait_program_end
unchanged

step "ulimit -f 0: the start-up survives, the row gets the box"
RUN_AS=(prlimit --fsize=0:0 --)
start_without_course
keys "$win" Escape
dismiss_box "Fehler"
wait_program_end
unchanged
RUN_AS=()

if ((EUID == 0)) && command -v setpriv >/dev/null; then
    step "a link that another user planted, and a run as root: nothing written through it"
    printf 'root:x:0:0:root:/root:/bin/bash\n' >"$E2E_TMP/passwd"
    cp "$E2E_TMP/passwd" "$E2E_TMP/passwd.before"
    rm -f "$BILANZ"
    chmod 0755 "$E2E_TMP"
    chmod 0777 "$APP_DIR"
    setpriv --reuid=65534 --regid=65534 --clear-groups ln -s "$E2E_TMP/passwd" "$BILANZ" ||
        fail "nobody could not plant the link"
    start_without_course
    keys "$win" Escape
    dismiss_box "Fehler"
    wait_program_end
    cmp -s "$E2E_TMP/passwd" "$E2E_TMP/passwd.before" || fail "the row went through the link"
    [[ -L $BILANZ ]] || fail "the link is gone"
fi
step "passed"
