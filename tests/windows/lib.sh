# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the real-window tests of the Windows build: the trainer of the portable zip or of
# the installer, run under wine on an Xvfb of its own and driven with xdotool. Builds on the
# helpers of tests/e2e/lib.sh (display, windows, keys, failure report). Sourced by the
# tests/windows/*_test.sh scripts; each sets TEST_NAME first.
#
# Environment: BEUGUNG_WINDOWS_ZIP, BEUGUNG_WINDOWS_SETUP (the packages), BEUGUNG_WINEPREFIX (a
# prefix made by scripts/windows-wine.sh --prefix), BEUGUNG_E2E_ARTIFACTS.

: "${BEUGUNG_WINDOWS_ZIP:?path of the portable zip}"
BEUGUNG_PROGRAM=$BEUGUNG_WINDOWS_ZIP # lib.sh copies it; these tests use their own copies
E2E_DEADLINE=${E2E_DEADLINE:-60}     # wine starts a program in seconds, not milliseconds
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WINE=("$REPO/scripts/windows-wine.sh")
VERSION=$(basename "$BEUGUNG_WINDOWS_ZIP" -win64.zip)
VERSION=${VERSION#Beugungstraining-}

# Ends what wine left of this test: the programs, then its wineserver (one per prefix and user).
wine_cleanup() {
    if [[ -n ${APP_PID:-} ]] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
    fi
    "${RUN_AS[@]}" env WINEPREFIX="${WINEPREFIX:-$BEUGUNG_WINEPREFIX}" wineserver -k 2>/dev/null || true
    cleanup
}
trap wine_cleanup EXIT

# Xvfb with a German keyboard layout, so that xdotool's umlauts arrive as typed.
start_wine_display() {
    start_xvfb
    setxkbmap -display "$DISPLAY" de
}

# The portable folder of the zip, unpacked into $1.
unpack_portable() {
    unzip -q "$BEUGUNG_WINDOWS_ZIP" -d "$1"
    echo "$1/Beugungstraining-$VERSION"
}

# Starts a Windows program under wine (as RUN_AS when set); sets APP_PID to the wine process,
# which is the Windows process and ends with it.
start_windows_program() {
    (
        exec "${RUN_AS[@]}" env -u QT_QPA_PLATFORM HOME="${WINE_HOME:-$HOME}" \
            ${WINEPREFIX:+BEUGUNG_WINEPREFIX=$WINEPREFIX} "${WINE[@]}" "$@"
    ) >>"$E2E_TMP/program.log" 2>&1 &
    APP_PID=$!
}

# The Windows name of a Unix path (wine's Z: drive).
windows_path() {
    local path=$1
    printf 'Z:%s' "${path//\//\\}"
}

# The number of words the course $1 (an index file) holds: every line of each word file before
# its "#" line, as the Load command counts them.
course_word_count() {
    local index=$1 folder total=0 words count
    folder=$(dirname "$index")
    while IFS=, read -r _ rest; do
        words=${rest##*,}
        words=${words%$'\r'}
        [[ -n $words ]] || continue
        count=$(awk '/^#/ { exit } { n++ } END { print n + 0 }' "$folder/$words")
        total=$((total + count))
    done <"$index"
    echo "$total"
}

# The heading of a new Bilanz.txt under German regional settings (a 10-character date), in code
# page 1252 with CR LF.
wide_heading() {
    printf '             Bilanz von Beugungstraining:\r\n'
    printf '             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n'
    printf '|   Datum    |  Uhrzeit   |   Punkte   | m\xf6gl Pkte |\r\n'
    printf '+------------+------------+------------+-----------+\r\n'
}

# Checks that $1 is the wide heading followed by $2 rows of a German date and time, each worth
# between 0 and 3 of 3 points, every line ended by CR LF.
check_german_log() {
    local file=$1 rows=$2 heading_size body
    [[ -f $file ]] || fail "no score log $file"
    heading_size=$(wide_heading | wc -c)
    cmp -s <(head -c "$heading_size" "$file") <(wide_heading) ||
        fail "$file does not start with the wide heading in code page 1252 with CR LF"
    body=$(tail -c +$((heading_size + 1)) "$file")
    [[ $(tail -c +$((heading_size + 1)) "$file" | LC_ALL=C tr -cd '\n' | wc -c) -eq $rows ]] ||
        fail "expected $rows rows after the heading"
    [[ $(LC_ALL=C grep -c $'\r$' <<<"$body") -eq $rows ]] || fail "a row does not end with CR LF"
    local pattern='^\| [0-9]{2}\.[0-9]{2}\.[0-9]{4} \|  [0-9]{2}:[0-9]{2}:[0-9]{2}  \|      [0-3]     \|      3    \|'$'\r''$'
    [[ $(LC_ALL=C grep -Ec "$pattern" <<<"$body") -eq $rows ]] ||
        fail "rows are not German rows of 0 to 3 of 3 points: $(od -c <<<"$body" | head -n 12)"
}

# One question of the course in window $1, as a pupil answers it: F5, an answer, Enter, then F7,
# which corrects a wrong answer (and does nothing after a right one).
answer_one_question() {
    keys "$1" F5
    type_text "$1" "rosä"
    keys "$1" Return
    keys "$1" F7
}
