// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/score_log.h"

#include "data/code_page_1252.h"
#include "scorelog/append_failure_text.h"
#include "scorelog/file_system_name.h"
#include "scorelog/score_log_location.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

QString rightAligned(const QString &text)
{
    // "7" becomes three blanks and "7". A text longer than four characters is not cut: the max
    // keeps the count from going negative, and the row grows wider than its heading.
    return QString(std::max<qsizetype>(0, 4 - text.size()), u' ') + text;
}

QString joinLines(std::initializer_list<QString> lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u"\r\n"_s;
    return text;
}

} // namespace

QByteArray scoreLogHeading(const QString &date)
{
    // The row puts one blank on each side of the date, so "21.12.2023" needs the column of 12
    // dashes and "12/21/23" the one of 10. Another length still gets the narrow heading, and its
    // rows do not line up with it.
    if (date.size() == 10)
        return encodeCodePage1252(joinLines({
            u"             Bilanz von Beugungstraining:"_s,
            u"             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~"_s,
            u"|   Datum    |  Uhrzeit   |   Punkte   | mögl Pkte |"_s,
            u"+------------+------------+------------+-----------+"_s,
        }));
    return encodeCodePage1252(joinLines({
        u"            Bilanz von Beugungstraining:"_s,
        u"            ~~~~~~~~~~~~~~~~~~~~~~~~~~~~"_s,
        u"|  Datum   |  Uhrzeit   |   Punkte   | mögl Pkte |"_s,
        u"+----------+------------+------------+-----------+"_s,
    }));
}

QByteArray scoreLogRow(const DateTimeTexts &when, const QString &points,
                       const QString &possiblePoints)
{
    // With an eight-character time such as "14:05:09" and points of at most four characters, the
    // cells are 12, 12 and 11 wide, as in the heading's dashes.
    return encodeCodePage1252(u"| "_s + when.date + u" |  "_s + when.time + u"  |   "_s +
                              rightAligned(points) + u"     |   "_s + rightAligned(possiblePoints) +
                              u"    |\r\n"_s);
}

ScoreLog::ScoreLog(QString folder, const ScoreClock &clock, FileSystemCalls calls)
    : m_folder(std::move(folder)), m_clock(clock), m_calls(std::move(calls))
{
}

QString ScoreLog::path() const
{
    return m_folder + u'/' + scoreLogFileName;
}

std::optional<QString> ScoreLog::appendScoreLine(const QString &points,
                                                 const QString &possiblePoints,
                                                 const ScoreLogWait &whileLocked)
{
    // Read once, so that the heading's layout and the row come from the same date text. It is also
    // read before any wait for the lock: the row carries the time of the call, not of the write.
    const DateTimeTexts when = m_clock.now();
    // The callback set below refers to `whileLocked`, which may be gone after this call; in a copy
    // it cannot outlive the call inside m_calls.
    FileSystemCalls calls = m_calls;
    if (whileLocked) {
        const std::chrono::milliseconds bound = calls.lockWait.bound;
        calls.lockWait.whileWaiting = [this, bound, &whileLocked](const LockHolder &holder,
                                                                  std::chrono::milliseconds pause) {
            return whileLocked(lockWaitText(path(), holder, bound), pause);
        };
    }
    // The heading is passed on each call, as nothing here checks whether the file exists yet.
    const std::optional<AppendFailure> failure =
        appendDurably(fileSystemName(path()), scoreLogHeading(when.date),
                      scoreLogRow(when, points, possiblePoints), calls);
    if (!failure)
        return std::nullopt;
    return appendFailureText(path(), *failure);
}

} // namespace beugung
