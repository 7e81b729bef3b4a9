# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the real-window tests: an Xvfb of their own, the program copied into a temporary
# folder (its folder is where the dialog opens and Bilanz.txt is written), and xdotool to see and
# drive it as a user would. Sourced by the *_test.sh scripts; each sets TEST_NAME first.
#
# Environment: BEUGUNG_PROGRAM (the built program), BEUGUNG_E2E_ARTIFACTS (where screenshots go).

set -euo pipefail

: "${BEUGUNG_PROGRAM:?path of the built program}"
: "${BEUGUNG_E2E_ARTIFACTS:?folder for screenshots}"

# Every wait ends after this many seconds; a loaded CI machine is slow, a hang must still end.
E2E_DEADLINE=${E2E_DEADLINE:-20}

for tool in Xvfb xdotool xwininfo xprop import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing; scripts/install-deps.sh --test installs it" >&2
        exit 1
    fi
done

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/beugung-e2e.XXXXXX")
APP_DIR=$E2E_TMP/program
mkdir -p "$APP_DIR" "$E2E_TMP/home" "$E2E_TMP/runtime" "$BEUGUNG_E2E_ARTIFACTS"
chmod 700 "$E2E_TMP/runtime"
cp "$BEUGUNG_PROGRAM" "$APP_DIR/beugungstraining"
BILANZ=$APP_DIR/Bilanz.txt

XVFB_PID=
APP_PID=

cleanup() {
    if [[ -n $APP_PID ]] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    if [[ -n $XVFB_PID ]] && kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$E2E_TMP"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Prints what a user could see: the visible windows, the score log's bytes, the program's output.
report_state() {
    echo "--- visible windows:"
    if [[ -n ${DISPLAY:-} ]]; then
        local id
        for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            printf '  %s "%s" %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" \
                "$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')"
        done
        import -window root "$BEUGUNG_E2E_ARTIFACTS/$TEST_NAME-failure.png" 2>/dev/null &&
            echo "--- screen saved as $BEUGUNG_E2E_ARTIFACTS/$TEST_NAME-failure.png"
    fi
    echo "--- Bilanz.txt:"
    if [[ -f $BILANZ ]]; then
        od -c "$BILANZ"
    elif [[ -e $BILANZ ]]; then
        ls -l "$BILANZ" # reading a FIFO would block
    else
        echo "  (none)"
    fi
    echo "--- program output:"
    sed 's/^/  /' "$E2E_TMP/program.log" 2>/dev/null || true
}

fail() {
    echo "FAIL [$TEST_NAME]: $*" >&2
    report_state >&2
    exit 1
}

step() { echo "[$TEST_NAME] $*"; }

start_xvfb() {
    # -displayfd picks a free display and writes its number once the server accepts clients.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local deadline=$((SECONDS + E2E_DEADLINE))
    until [[ -s $E2E_TMP/display ]] && grep -q $'\n' "$E2E_TMP/display"; do
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
        ((SECONDS < deadline)) || fail "Xvfb gave no display within ${E2E_DEADLINE}s"
        sleep 0.05
    done
    DISPLAY=:$(head -n 1 "$E2E_TMP/display")
    export DISPLAY
}

# Starts the program from its folder under the C locale, so the score log's date is "12/22/26";
# its arguments go to the program. A script may set RUN_AS to a command that runs it as another
# user (setpriv ...).
RUN_AS=()
start_program() {
    (
        cd "$APP_DIR"
        exec "${RUN_AS[@]}" env -u QT_QPA_PLATFORM -u XDG_DATA_HOME LC_ALL=C HOME="$E2E_TMP/home" \
            XDG_RUNTIME_DIR="$E2E_TMP/runtime" ./beugungstraining "$@"
    ) >"$E2E_TMP/program.log" 2>&1 &
    APP_PID=$!
}

# Starts the program and cancels its start-up dialog with Esc; sets `win` to the main window.
start_without_course() {
    start_program "$@"
    local dialog
    dialog=$(wait_window "Index-Datei laden...")
    keys "$dialog" Escape
    wait_window_gone "$dialog"
    win=$(wait_window "Vindo - Beugungstraining")
}

# The id of the visible window whose name is exactly $1; waits for it.
wait_window() {
    local title=$1 deadline=$((SECONDS + E2E_DEADLINE)) id
    while ((SECONDS < deadline)); do
        for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            if [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$title" ]]; then
                echo "$id"
                return 0
            fi
        done
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while waiting for \"$title\""
        sleep 0.05
    done
    fail "no window \"$title\" within ${E2E_DEADLINE}s"
}

# Waits until window $1 is no longer shown (closed or destroyed).
wait_window_gone() {
    local id=$1 deadline=$((SECONDS + E2E_DEADLINE))
    while xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; do
        ((SECONDS < deadline)) || fail "window $id \"$(xdotool getwindowname "$id")\" still shown"
        sleep 0.05
    done
}

# Waits until window $1 bears the name $2.
wait_window_name() {
    local id=$1 title=$2 deadline=$((SECONDS + E2E_DEADLINE))
    until [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$title" ]]; do
        ((SECONDS < deadline)) ||
            fail "window $id is named \"$(xdotool getwindowname "$id")\", expected \"$title\""
        sleep 0.05
    done
}

# Without a window manager nobody hands out the focus: take it, then press the keys.
keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    xdotool key --delay 40 "$@"
}

type_text() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    xdotool type --delay 30 "$1"
}

# Answers the open-file dialog by typing a path (a bare name is looked up in the dialog's folder).
answer_dialog() {
    local dialog
    dialog=$(wait_window "Index-Datei laden...")
    type_text "$dialog" "$1"
    keys "$dialog" Return
    wait_window_gone "$dialog"
}

# Dismisses a message box titled $1 with Enter, as a user would.
dismiss_box() {
    local box
    box=$(wait_window "$1")
    keys "$box" Return
    wait_window_gone "$box"
}

wait_program_end() {
    local deadline=$((SECONDS + E2E_DEADLINE)) status=0
    while kill -0 "$APP_PID" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program is still running"
        sleep 0.05
    done
    wait "$APP_PID" || status=$?
    APP_PID=
    ((status == 0)) || fail "the program ended with status $status"
}

# Number of red pixels (red >= 150, green and blue <= 90: the marks' red, #C00000, with its
# anti-aliased edges) in the PNG $1, optionally only in the region $2 (WxH+X+Y of the window).
red_pixels() {
    local crop=()
    [[ -n ${2:-} ]] && crop=(-crop "$2" +repage)
    convert "$1" "${crop[@]}" -alpha off -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 && $3 >= 150 && $4 <= 90 && $5 <= 90 { n++ } END { print n + 0 }'
}

screenshot() {
    import -window "$1" "png:$2" || fail "no screenshot of window $1"
}

# The heading that a new Bilanz.txt gets when the date has 8 characters, in code page 1252.
narrow_heading() {
    printf '            Bilanz von Beugungstraining:\r\n'
    printf '            ~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n'
    printf '|  Datum   |  Uhrzeit   |   Punkte   | m\xf6gl Pkte |\r\n'
    printf '+----------+------------+------------+-----------+\r\n'
}

# Checks that the bytes of $1, after the first $2 bytes, are exactly one score row with the
# points $3 and the possible points $4, in the C locale's date and time, ended by CR LF.
check_score_row() {
    local file=$1 skip=$2 points=$3 max=$4 rest row
    rest=$(tail -c +$((skip + 1)) "$file" | od -An -tx1 | tr -d ' \n')
    [[ $rest == *0d0a ]] || fail "the score row does not end with CR LF"
    [[ $(tail -c +$((skip + 1)) "$file" | LC_ALL=C tr -cd '\r\n' | wc -c) -eq 2 ]] ||
        fail "expected exactly one row, one CR LF, after byte $skip"
    row=$(tail -c +$((skip + 1)) "$file" | LC_ALL=C tr -d '\r\n')
    local pattern
    pattern="^\\| [0-9]{2}/[0-9]{2}/[0-9]{2} \\|  [0-9]{2}:[0-9]{2}:[0-9]{2}  \\|   $(printf '%4s' "$points")     \\|   $(printf '%4s' "$max")    \\|\$"
    LC_ALL=C grep -Eq -- "$pattern" <<<"$row" ||
        fail "score row \"$row\" is not a C-locale row with $points of $max points"
}

# Checks that $1 starts with the narrow heading.
check_narrow_heading() {
    cmp -s <(head -c "$(narrow_heading | wc -c)" "$1") <(narrow_heading) ||
        fail "Bilanz.txt does not start with the narrow heading"
}

# Starts a session bus of its own (its pid in DBUS_PID, for stop_session_bus) and, by asking for
# its address, the accessibility bus before the program looks for it. Where either cannot start,
# calls $1 (fail, or a test's skip) with the reason.
DBUS_PID=
start_session_buses() {
    local give_up=$1
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$E2E_TMP/runtime}
    dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$E2E_TMP/bus-address" >"$E2E_TMP/dbus.log" 2>&1 &
    DBUS_PID=$!
    local deadline=$((SECONDS + E2E_DEADLINE))
    until grep -q $'\n' "$E2E_TMP/bus-address" 2>/dev/null; do
        kill -0 "$DBUS_PID" 2>/dev/null ||
            "$give_up" "the session bus did not start: $(cat "$E2E_TMP/dbus.log")"
        ((SECONDS < deadline)) || "$give_up" "the session bus gave no address within ${E2E_DEADLINE}s"
        sleep 0.05
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_TMP/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
    dbus-send --session --print-reply --reply-timeout=$((E2E_DEADLINE * 1000)) --dest=org.a11y.Bus \
        /org/a11y/bus org.a11y.Bus.GetAddress >"$E2E_TMP/a11y-address" 2>&1 ||
        "$give_up" "the accessibility bus did not start: $(cat "$E2E_TMP/a11y-address")"
}

# Ends the session bus of start_session_buses; the accessibility bus and its registry end with it.
stop_session_bus() {
    if [[ -n $DBUS_PID ]] && kill -0 "$DBUS_PID" 2>/dev/null; then
        kill "$DBUS_PID" 2>/dev/null || true
        wait "$DBUS_PID" 2>/dev/null || true
    fi
}

# A set in folder $1 whose every case expects "tempus" and the gender n: ten empty endings and one
# neuter word whose nominative is its stem, so no random draw changes the right answer.
write_tempus_set() {
    printf ',,,,,,,,,\r\n' >"$1/tempus-Endungen.txt"
    printf 'tempus,tempus,n\r\n#\r\n' >"$1/tempus-Woerter.txt"
}

# The one-word set and an index file "eins.ind" naming it, in folder $1.
write_tempus_course() {
    write_tempus_set "$1"
    printf 'tempus-Endungen.txt,Testsatz,tempus-Woerter.txt\r\n' >"$1/eins.ind"
}

# Returns once the program has handled every key sent to window $1 so far: Alt+L opens the file
# dialog only after the keys before it, and Esc cancels it, which changes nothing.
wait_keys_handled() {
    keys "$1" alt+l
    local dialog
    dialog=$(wait_window "Index-Datei laden...")
    keys "$dialog" Escape
    wait_window_gone "$dialog"
}

# Starts the program on a display of its own, loads the tempus set from the start-up dialog and
# answers one question right (3 points); sets `win` to the main window.
start_with_one_right_answer() {
    write_tempus_course "$APP_DIR"
    start_xvfb
    start_program
    step "load, then one right answer"
    answer_dialog eins.ind
    win=$(wait_window "Vindo - Beugungstraining (1 Vokabeln geladen)")
    keys "$win" F5
    type_text "$win" tempus
    keys "$win" F3 Return
    wait_keys_handled "$win"
}

# On a loaded course in window $1: a wrong answer, its correction and the next question (the
# screen saved as $TEST_NAME.png), then Esc, which must write one row of 0 of 3 points.
wrong_answer_corrected_then_close() {
    step "a wrong answer, its correction, the next question"
    keys "$1" F5
    type_text "$1" falsch
    keys "$1" Return F7 F5
    screenshot "$1" "$BEUGUNG_E2E_ARTIFACTS/$TEST_NAME.png"

    step "Esc closes the trainer and writes the row: 0 of 3 points"
    keys "$1" Escape
    wait_program_end
    check_narrow_heading "$BILANZ"
    check_score_row "$BILANZ" "$(narrow_heading | wc -c)" 0 3
}
