// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/score_log_reader.h"

#include "data/code_page_1252.h"
#include "scorelog/score_log.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QStringList linesOf(const QString &text)
{
    static const QRegularExpression lineEnd(u"\r\n|\n|\r"_s);
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // the line end of the last line opens no new one
    return lines;
}

// The heading lines of both layouts, as the writer renders them.
QSet<QString> headingLines()
{
    QSet<QString> lines;
    for (const QString &date : {u"21.12.2023"_s, u"21.12.23"_s}) {
        for (const QString &line : linesOf(decodeCodePage1252(scoreLogHeading(date))))
            lines.insert(line);
    }
    return lines;
}

// A row pattern made from the writer's own row: rendered with marker texts in place of the date,
// the time and the two (full-width) points fields, its fixed pieces lie between the markers.
QRegularExpression rowPattern()
{
    const QString dateMark = u"\u0001"_s, timeMark = u"\u0002"_s;
    const QString pointsMark = u"\u0003\u0003\u0003\u0003"_s;
    const QString possibleMark = u"\u0004\u0004\u0004\u0004"_s;
    const QString row =
        linesOf(decodeCodePage1252(scoreLogRow({dateMark, timeMark}, pointsMark, possibleMark)))
            .value(0);
    const qsizetype date = row.indexOf(dateMark);
    const qsizetype time = row.indexOf(timeMark);
    const qsizetype points = row.indexOf(pointsMark);
    const qsizetype possible = row.indexOf(possibleMark);
    const auto piece = [&row](qsizetype from, qsizetype to) {
        return QRegularExpression::escape(row.mid(from, to - from));
    };
    // A field holds no bar; a points text is right-aligned, so blanks stand in front of it.
    const QString field = u"([^|]*?)"_s, number = u" *([^ |]+)"_s;
    return QRegularExpression(piece(0, date) + field + piece(date + 1, time) + field +
                              piece(time + 1, points) + number + piece(points + 4, possible) +
                              number + piece(possible + 4, row.size()) + u"[ \t]*$"_s);
}

QTime scoreLogTime(const QString &text)
{
    for (const QString &format : {u"H:mm:ss"_s, u"h:mm:ss AP"_s, u"H:mm"_s}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace

QDate scoreLogDate(const QString &text)
{
    struct Format {
        QString pattern;
        bool twoDigitYear;
    };
    static const Format formats[] = {{u"d.M.yyyy"_s, false},
                                     {u"d.M.yy"_s, true},
                                     {u"M/d/yy"_s, true},
                                     {u"M/d/yyyy"_s, false},
                                     {u"yyyy-MM-dd"_s, false}};
    for (const Format &format : formats) {
        const QDate date = QDate::fromString(text, format.pattern);
        if (date.isValid())
            return format.twoDigitYear ? date.addYears(2000 - 1900) : date;
    }
    return {};
}

ScoreLogContents readScoreLog(const QByteArray &bytes)
{
    static const QSet<QString> heading = headingLines();
    static const QRegularExpression row = rowPattern();

    ScoreLogContents contents;
    const QStringList lines = linesOf(decodeCodePage1252(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int lineNumber = static_cast<int>(i + 1);
        if (line.trimmed().isEmpty() || heading.contains(line))
            continue;
        const QRegularExpressionMatch match = row.match(line);
        ScoreRow score;
        bool pointsRead = false, possibleRead = false;
        if (match.hasMatch()) {
            score.line = lineNumber;
            score.dateText = match.captured(1);
            score.timeText = match.captured(2);
            score.date = scoreLogDate(score.dateText);
            score.time = scoreLogTime(score.timeText);
            score.points = match.captured(3).toDouble(&pointsRead);
            score.possiblePoints = match.captured(4).toDouble(&possibleRead);
        }
        if (score.date.isValid() && pointsRead && possibleRead)
            contents.rows.push_back(std::move(score));
        else
            contents.unreadableLines.push_back(lineNumber);
    }
    return contents;
}
