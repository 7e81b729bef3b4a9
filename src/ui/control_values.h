// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;
class QPushButton;

namespace beugung {

// The score and the hint flag have no variables of their own: the points are the texts of
// lblPunkte and lblMaxPunkte, the hint flag the tag text "0" or "1" of cmdHelp. These are the
// one way the commands read and write them.

// A score label's number: its text read as a double.
double scoreOf(const QLabel *label);
// Writes `points` as the label's text, in its shortest decimal form ("0", "7", "-1").
void setScore(QLabel *label, double points);

// Whether the tag text of cmdHelp, read as a double, is 1.
bool hintUsed(const QPushButton *cmdHelp);
// Sets the tag text of cmdHelp to "1" or "0".
void setHintUsed(QPushButton *cmdHelp, bool used);

} // namespace beugung
