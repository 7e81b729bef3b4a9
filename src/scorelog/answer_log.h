// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "scorelog/durable_append.h"
#include "scorelog/score_clock.h"
#include "scorelog/score_log.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace beugung {

// The answer log's file name, beside Bilanz.txt.
inline const QString answerLogFileName = QStringLiteral("Antworten.txt");

// One checked question: what was asked, what was right, what was given.
struct AnswerRecord {
    DateTimeTexts when;
    QString course; // the index file the asked word came from
    QString setName;
    std::array<QString, 10> endings; // the set's endings: part of the word for the repeat course
    WordEntry word;
    QString caseName; // as the question named it: "Genitiv Plural"
    QString rightForm;
    QString typedForm;
    bool masculine = false; // the boxes ticked at the check
    bool feminine = false;
    bool neuter = false;
    bool hintUsed = false;
    int points = 0; // -1..3

    // Form and gender right without "Tipp": the only answer that counts as mastered.
    bool perfect() const { return points == 3 && !hintUsed; }
};

// The number of fields of a line of Antworten.txt.
inline constexpr int answerLogColumns = 12;
// The byte-order mark and the heading line of a new Antworten.txt (UTF-8, CR LF).
QByteArray answerLogHeading();
// One line of Antworten.txt: the fields TAB-separated, each escaped by answerLogField, CR LF.
QByteArray answerLogLine(const AnswerRecord &record);

// A text as one field of a line: "\" "TAB" CR LF and the other control characters become "\\",
// "\t", "\r", "\n" and "\xNN" (U+2028, U+2029 and U+FEFF "\u2028", "\u2029", "\ufeff"), so no field
// splits a line or a column, or loses its first character to a byte-order mark. A text that a
// spreadsheet would take for a formula (it starts with "=", "+", "-" or
// "@") and one that starts with "'" get a "'" in front, which answerLogFieldText takes off again.
QString answerLogField(QStringView text);
// The text of a field as answerLogField wrote it.
QString answerLogFieldText(QStringView field);

// The answer log Antworten.txt and, beside it, the repeat course. The answers of a run are kept in
// memory at each check and written together when the run ends, with the same guarantees as the
// score row: one write, one heading, durable, a failure leaves the old bytes.
class AnswerLog {
public:
    AnswerLog(QString folder, const ScoreClock &clock, FileSystemCalls calls = FileSystemCalls());

    QString path() const;
    const QString &folder() const { return m_folder; }

    // Notes one checked question, stamped with the clock's date and time. Writes nothing.
    void record(AnswerRecord answer);
    const std::vector<AnswerRecord> &answers() const { return m_answers; }

    // Appends every answer noted, then rewrites the repeat course from them. Nothing is written
    // for a run without answers. On failure, German text that names the file. Another program's
    // lock on the log is waited for a bounded time, in `whileLocked` when given.
    std::optional<QString> writeRun(const ScoreLogWait &whileLocked = {});

private:
    QString m_folder;
    const ScoreClock &m_clock;
    FileSystemCalls m_calls;
    std::vector<AnswerRecord> m_answers;
};

} // namespace beugung
