// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/durable_append.h"
#include "scorelog/score_clock.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace beugung {

// The four heading lines of a new Bilanz.txt: the wide layout for a 10-character date text, the
// narrow one for any other length. Code page 1252, CR LF after each line.
QByteArray scoreLogHeading(const QString &date);

// One row of Bilanz.txt: date and time unchanged, the two points texts right-aligned in four
// characters, CR LF at the end.
QByteArray scoreLogRow(const DateTimeTexts &when, const QString &points,
                       const QString &possiblePoints);

// Passes about `pause` while the row waits for another program's lock on the file; `note` says
// in German what it waits for. False: stop waiting, the row is not written.
using ScoreLogWait = std::function<bool(const QString &note, std::chrono::milliseconds pause)>;

// The score log Bilanz.txt in the program's folder. It is only ever appended to; several trainers
// may append to one file at once.
class ScoreLog {
public:
    ScoreLog(QString folder, const ScoreClock &clock, FileSystemCalls calls = FileSystemCalls());

    QString path() const;

    // Appends this run's row, creating the file with its heading when it does not exist, and
    // makes it durable before returning. On failure the file is left exactly as it was (a new one
    // is not left at all) and the reason comes back as a German message that names the file.
    // Another program's lock is waited for a bounded time, in `whileLocked` when given.
    std::optional<QString> appendScoreLine(const QString &points, const QString &possiblePoints,
                                           const ScoreLogWait &whileLocked = {});

private:
    QString m_folder;
    const ScoreClock &m_clock;
    FileSystemCalls m_calls;
};

} // namespace beugung
