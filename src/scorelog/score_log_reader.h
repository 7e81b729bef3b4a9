// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <initializer_list>
#include <vector>

class QIODevice;

namespace beugung {

// One row of Bilanz.txt as read back.
struct ScoreRow {
    qint64 line = 0;  // the file line it stands on, from 1
    QString dateText; // date and time texts as written
    QString timeText;
    QDate date;
    QTime time; // invalid when the time text is in none of the known formats
    double points = 0;
    double possiblePoints = 0;

    // The moment of the run; midnight of its day when the time could not be read.
    // Kept in UTC, so that a change to summer time puts no gap between two runs.
    QDateTime moment() const
    {
        return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
    }
};

// What a score log holds: its rows in file order, and the lines that are neither a heading line,
// a blank line nor a row.
struct ScoreLogContents {
    std::vector<ScoreRow> rows;
    std::vector<int> unreadableLines;
};

// Reads a score log in either heading layout: code page 1252, lines ended by CR LF, LF or CR.
// The row layout is the writer's (scoreLogRow), so a row also counts where it continues a line
// that had no line end. A row counts only when its date is in one of the formats of scoreLogDate
// and both points texts are finite numbers.
ScoreLogContents readScoreLog(const QByteArray &bytes);

// The same reading as it goes, for a log of any length: `device` is read in pieces, and each row
// and the number of each unreadable line (from 1) are handed on in file order, so memory stays
// that of a line. Of a line longer than any row only its end is kept, where a row would stand.
// False, with `device`'s error string, when reading fails part of the way.
struct ScoreLogSink {
    virtual ~ScoreLogSink() = default;
    virtual void row(const ScoreRow &row) = 0;
    virtual void unreadableLine(qint64 line) = 0;
};
bool readScoreLog(QIODevice &device, ScoreLogSink &sink);

// Hands what one reading finds on to several sinks, in their order.
class ScoreLogSinks final : public ScoreLogSink {
public:
    ScoreLogSinks(std::initializer_list<ScoreLogSink *> sinks) : m_sinks(sinks) {}
    void row(const ScoreRow &row) override
    {
        for (ScoreLogSink *sink : m_sinks)
            sink->row(row);
    }
    void unreadableLine(qint64 line) override
    {
        for (ScoreLogSink *sink : m_sinks)
            sink->unreadableLine(line);
    }

private:
    std::vector<ScoreLogSink *> m_sinks;
};

// The date of a row's date text, in one of the short date formats the trainer writes:
// "21.12.2023" and "21.12.23" (German), "12/21/23" (C locale), "12/21/2023" (US English) and
// "2023-12-21" (ISO). Two-digit years are years of this century. Invalid for anything else.
QDate scoreLogDate(const QString &text);

} // namespace beugung
