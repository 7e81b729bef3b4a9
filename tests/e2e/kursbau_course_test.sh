#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A course built by kursbau from a textbook chapter's vocabulary, loaded in the real window through
# the dialog: the caption counts its 62 words, a question is asked, checked and corrected, and
# Esc writes the score row.
TEST_NAME=kursbau_course
source "$(dirname "$0")/lib.sh"
: "${BEUGUNG_KURSBAU:?path of the built kursbau}"
: "${BEUGUNG_TOOLS_FIXTURES:?folder of the tool fixtures}"

step "kursbau builds the course"
"$BEUGUNG_KURSBAU" "$BEUGUNG_TOOLS_FIXTURES/lektion-12.txt" -o "$E2E_TMP/Kurs" >"$E2E_TMP/kursbau.log" 2>&1 ||
    fail "kursbau failed: $(cat "$E2E_TMP/kursbau.log")"

start_xvfb
start_program

step "the trainer loads it without a message"
answer_dialog "$E2E_TMP/Kurs/lektion-12.ind"
win=$(wait_window "Vindo - Beugungstraining (62 Vokabeln geladen)")

wrong_answer_corrected_then_close "$win"
step "passed"
