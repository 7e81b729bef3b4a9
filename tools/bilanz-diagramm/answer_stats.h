// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace beugung {

// Answers and wrong answers of one group (a case, a set, a word).
struct AnswerCount {
    qint64 answers = 0;
    qint64 wrong = 0;
};

// One word that was missed, and the wrong answers given to it.
struct MissedWord {
    QByteArray setName; // fields as Antworten.txt holds them, escaped
    QByteArray nominative;
    AnswerCount count;
    QHash<QByteArray, qint64> given; // case digit, typed form, "\t" ticked genders -> how often
};

// Figures over one or more answer logs (a pupil's, or a class's side by side). Fields are kept as
// their file bytes and decoded only for what is shown, so a million lines count in a second.
struct AnswerStats {
    AnswerCount total;
    std::array<AnswerCount, 10> perCase{}; // in the trainer's case order
    QHash<QByteArray, AnswerCount> perSet;
    QHash<QByteArray, MissedWord> words;   // by set name and nominative; only those once missed
    QHash<QByteArray, qint64> wordAnswers; // answers to every word, missed or not
    qint64 unreadable = 0;
    QStringList unreadableLines; // the first few, as "Antworten.txt, Zeile 7"

    // Counts one line of a log: the heading is skipped, as is a line the trainer cannot have
    // written, which is counted and named. `lineNumber` counts from 1.
    void addLine(const QString &logName, qint64 lineNumber, QByteArrayView line);
    // Counts and names a line that is not read at all (one far too long).
    void noteUnreadable(const QString &logName, qint64 lineNumber);
};

// The German case names in the trainer's order, as the log names them.
const std::array<QString, 10> &answerCaseNames();

// The text bilanz-diagramm --antworten prints: answers and wrong answers, the error rate per
// case and per set, the words missed most with the wrong answers given, unreadable lines.
QString answerSummary(const QStringList &logNames, const AnswerStats &stats);

} // namespace beugung
