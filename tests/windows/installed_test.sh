#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under wine, run by a user who is not root: setup.exe /S installs per machine into
# C:\Program Files\Beugungstraining with a Start-menu entry and the .ind file type; a course opened
# through that file type (as by a double-click) is drilled by keys; the program folder is not the
# user's to write (wine has no access lists, so the folder is made read-only on the Unix side),
# and the row goes to the user's roaming AppData. The silent uninstaller removes what it
# installed and leaves every score log.
TEST_NAME=windows_installed
source "$(dirname "$0")/lib.sh"

: "${BEUGUNG_WINDOWS_SETUP:?path of the installer}"
if [[ $(id -u) -eq 0 ]]; then
    user=nobody
    group=$(id -gn nobody)
    RUN_AS=(setpriv --reuid="$user" --regid="$group" --clear-groups)
else
    user=$(id -un)
fi
WINE_HOME=$E2E_TMP/home-$user
mkdir -p "$WINE_HOME"
WINEPREFIX=$WINE_HOME/wine
chmod 755 "$E2E_TMP"
chown -R "$user" "$WINE_HOME"
setup=$E2E_TMP/setup.exe
cp "$BEUGUNG_WINDOWS_SETUP" "$setup"
chmod 644 "$setup"

as_user() {
    "${RUN_AS[@]}" env HOME="$WINE_HOME" BEUGUNG_WINEPREFIX="$WINEPREFIX" WINEPREFIX="$WINEPREFIX" "$@"
}

start_wine_display
step "a wine prefix of $user's own"
as_user "${WINE[@]}" --prefix >/dev/null

step "setup.exe /S installs into C:\\Program Files\\Beugungstraining"
as_user "${WINE[@]}" "$(windows_path "$setup")" /S
program="$WINEPREFIX/drive_c/Program Files/Beugungstraining"
for file in beugungstraining.exe kursbau.exe deklinationstabelle.exe bilanz-diagramm.exe \
    Qt6Widgets.dll platforms/qwindows.dll translations/qtbase_de.qm Latein.ind LICENSE \
    Deinstallieren.exe; do
    [[ -f $program/$file ]] || fail "the installer did not install $file"
done
[[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Beugungstraining.lnk" ]] ||
    fail "no Start-menu entry"
command=$(as_user "${WINE[@]}" reg query 'HKLM\Software\Classes\Beugungstraining.Kurs\shell\open\command' /ve 2>/dev/null | tr -d '\r')
[[ $command == *'"C:\Program Files\Beugungstraining\beugungstraining.exe" "%1"'* ]] ||
    fail ".ind is not registered to open in the trainer: $command"

step "a course opened through its file type, with the program folder not the user's to write"
chmod -R a-w "$program"
course="$WINE_HOME/Mein Latein/Übungen"
mkdir -p "$course"
cp "$program"/*.ind "$program"/*.txt "$course/"
rm -f "$course/LICENSE"
chown -R "$user" "$WINE_HOME/Mein Latein"
words=$(course_word_count "$course/Latein.ind")
start_windows_program start /wait /unix "$course/Latein.ind"
win=$(wait_window "Vindo - Beugungstraining ($words Vokabeln geladen)")
answer_one_question "$win"
keys "$win" Escape
wait_program_end
BILANZ="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/beugungstraining/Bilanz.txt"
check_german_log "$BILANZ" 1
[[ ! -e $program/Bilanz.txt ]] || fail "the row went into the read-only program folder"

step "the silent uninstaller removes the program and leaves the score logs"
chmod -R u+w "$program"
printf 'Bilanz eines Lehrers\r\n' >"$program/Bilanz.txt"
chown "$user" "$program/Bilanz.txt"
as_user "${WINE[@]}" "C:\\Program Files\\Beugungstraining\\Deinstallieren.exe" /S
# It copies itself away and returns before it is done.
deadline=$((SECONDS + E2E_DEADLINE))
while [[ -e $program/beugungstraining.exe ]] && ((SECONDS < deadline)); do sleep 0.2; done
as_user wineserver -w
[[ ! -e $program/beugungstraining.exe && ! -e $program/platforms ]] || fail "the uninstaller left the program"
[[ $(ls -A "$program") == Bilanz.txt ]] || fail "the program folder holds more than Bilanz.txt: $(ls -A "$program")"
check_german_log "$BILANZ" 1
echo "windows installed: passed"
