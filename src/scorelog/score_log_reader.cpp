// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/score_log_reader.h"

#include "data/code_page_1252.h"
#include "scorelog/score_log.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace beugung {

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

// Two digits at `at`, or -1.
int twoDigits(const QString &text, qsizetype at)
{
    const char16_t high = text.at(at).unicode(), low = text.at(at + 1).unicode();
    if (high < u'0' || high > u'9' || low < u'0' || low > u'9')
        return -1;
    return (high - u'0') * 10 + (low - u'0');
}

// "14:05:09" and "9:05:09" read by hand: Qt's parser, which reads every other format, costs some
// microseconds a row, and a shared log reaches a million rows.
std::optional<QTime> plainTime(const QString &text)
{
    const qsizetype hourDigits = text.size() - 6;
    if (hourDigits < 1 || hourDigits > 2 || text.at(hourDigits) != u':' ||
        text.at(hourDigits + 3) != u':')
        return std::nullopt;
    const char16_t first = text.at(0).unicode();
    const int hour = hourDigits == 2                  ? twoDigits(text, 0)
                     : first >= u'0' && first <= u'9' ? first - u'0'
                                                      : -1;
    const int minute = twoDigits(text, hourDigits + 1), second = twoDigits(text, hourDigits + 4);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return QTime(hour, minute, second);
}

// "02:05:09 PM" and "2:05:09 PM", as a trainer under en_US writes them, read by hand for the
// same reason; anything else of the kind is left to Qt's parser.
std::optional<QTime> twelveHourTime(const QString &text)
{
    if (text.size() < 10 || text.at(text.size() - 3) != u' ' || text.at(text.size() - 1) != u'M')
        return std::nullopt;
    const QChar half = text.at(text.size() - 2);
    if (half != u'A' && half != u'P')
        return std::nullopt;
    const std::optional<QTime> clock = plainTime(text.first(text.size() - 3));
    if (!clock || clock->hour() < 1 || clock->hour() > 12)
        return std::nullopt;
    return QTime(clock->hour() % 12 + (half == u'P' ? 12 : 0), clock->minute(), clock->second());
}

QTime scoreLogTime(const QString &text)
{
    if (const std::optional<QTime> time = plainTime(text))
        return *time;
    if (const std::optional<QTime> time = twelveHourTime(text))
        return *time;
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

namespace {

// Longer than any row the trainer writes; of a longer line only this much of its end is kept.
constexpr qsizetype lineTailKept = 64 * 1024;
constexpr qint64 pieceBytes = 64 * 1024;

// Rows come day by day, and a day's runs share their date text: the last few texts are kept
// with their dates (two trainers of different locales may write one log). A text that is no date
// is kept too: a trainer under a locale whose date no format reads writes it on every row.
class DateCache {
public:
    QDate dateOf(const QString &text)
    {
        for (const Known &entry : m_known) {
            if (entry.used && entry.text == text)
                return entry.date;
        }
        const QDate date = scoreLogDate(text);
        m_known[m_next] = {text, date, true};
        m_next = (m_next + 1) % m_known.size();
        return date;
    }

private:
    struct Known {
        QString text;
        QDate date;
        bool used = false;
    };
    std::array<Known, 4> m_known;
    std::size_t m_next = 0;
};

// One line of the log, without its line end.
void readLine(QByteArrayView bytes, qint64 lineNumber, DateCache &dates, ScoreLogSink &sink)
{
    static const QSet<QString> heading = headingLines();
    static const QRegularExpression row = rowPattern();

    const QString line = decodeCodePage1252(bytes);
    if (line.trimmed().isEmpty() || heading.contains(line))
        return;
    const QRegularExpressionMatch match = row.match(line);
    ScoreRow score;
    bool pointsRead = false, possibleRead = false;
    if (match.hasMatch()) {
        score.line = lineNumber;
        score.dateText = match.captured(1);
        score.timeText = match.captured(2);
        score.date = dates.dateOf(score.dateText);
        score.time = scoreLogTime(score.timeText);
        score.points = match.capturedView(3).toDouble(&pointsRead);
        score.possiblePoints = match.capturedView(4).toDouble(&possibleRead);
    }
    // "inf" and "nan" read as numbers, but no trainer writes them.
    if (score.date.isValid() && pointsRead && possibleRead && std::isfinite(score.points) &&
        std::isfinite(score.possiblePoints))
        sink.row(score);
    else
        sink.unreadableLine(lineNumber);
}

void keepTail(QByteArray &line)
{
    if (line.size() > lineTailKept)
        line.remove(0, line.size() - lineTailKept);
}

} // namespace

bool readScoreLog(QIODevice &device, ScoreLogSink &sink)
{
    QByteArray piece(pieceBytes, Qt::Uninitialized);
    QByteArray pending;   // the start of a line that goes on in the next piece
    bool afterCr = false; // the last piece ended with a CR, whose LF may open the next one
    qint64 lineNumber = 0;
    DateCache dates;
    for (;;) {
        const qint64 got = device.read(piece.data(), pieceBytes);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        const char *next = piece.constData();
        const char *const end = next + got;
        if (afterCr && *next == '\n')
            ++next; // the second half of a CR LF
        afterCr = false;
        while (next < end) {
            const char *lineEnd =
                std::find_if(next, end, [](char c) { return c == '\n' || c == '\r'; });
            if (lineEnd == end) {
                pending.append(next, end - next);
                keepTail(pending);
                break;
            }
            ++lineNumber;
            if (pending.isEmpty()) {
                readLine(QByteArrayView(next, lineEnd), lineNumber, dates, sink);
            } else {
                pending.append(next, lineEnd - next);
                keepTail(pending);
                readLine(pending, lineNumber, dates, sink);
                pending.clear();
            }
            if (*lineEnd == '\r') {
                if (lineEnd + 1 == end)
                    afterCr = true;
                else if (lineEnd[1] == '\n')
                    ++lineEnd;
            }
            next = lineEnd + 1;
        }
    }
    if (!pending.isEmpty()) // the last line, without a line end
        readLine(pending, ++lineNumber, dates, sink);
    return true;
}

ScoreLogContents readScoreLog(const QByteArray &bytes)
{
    struct Collected final : ScoreLogSink {
        ScoreLogContents contents;
        void row(const ScoreRow &row) override { contents.rows.push_back(row); }
        void unreadableLine(qint64 line) override
        {
            contents.unreadableLines.push_back(static_cast<int>(line));
        }
    } collected;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    readScoreLog(buffer, collected);
    return std::move(collected.contents);
}

} // namespace beugung
