#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bundled course as it lies beside the program: a pupil picks a frequency band in the dialog,
# then the next band and the whole course with "Laden..." (Alt+L); each caption counts its words.
# A question of the whole course is asked, checked and corrected, and Esc writes the score row.
TEST_NAME=bundled_course
source "$(dirname "$0")/lib.sh"
: "${BEUGUNG_COURSE:?folder of the built course}"

cp "$BEUGUNG_COURSE"/*.ind "$BEUGUNG_COURSE"/*.txt "$APP_DIR/"

# The entries of the word files an index names (the last item of each line), up to "# Ende".
words_in() {
    local line file total=0
    while IFS= read -r line; do
        file=${line##*,}
        total=$((total + $(sed -n '/^#/q;p' "$APP_DIR/${file%$'\r'}" | wc -l)))
    done <"$APP_DIR/$1"
    echo "$total"
}

start_xvfb
start_program

step "the dialog opens on the course; the first band loads without a message"
answer_dialog Grundwortschatz-100.ind
win=$(wait_window "Vindo - Beugungstraining ($(words_in Grundwortschatz-100.ind) Vokabeln geladen)")

step "the wider bands and the whole course replace it"
for course in Grundwortschatz-250.ind Grundwortschatz-500.ind Latein.ind; do
    keys "$win" alt+l
    answer_dialog "$course"
    wait_window_name "$win" "Vindo - Beugungstraining ($(words_in "$course") Vokabeln geladen)"
done

wrong_answer_corrected_then_close "$win"
step "passed"
