#include "scorelog/score_log.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray toCodePage1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

QString rightAligned(const QString &text)
{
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
    if (date.size() == 10)
        return toCodePage1252(joinLines({
            u"             Bilanz von Beugungstraining:"_s,
            u"             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~"_s,
            u"|   Datum    |  Uhrzeit   |   Punkte   | mögl Pkte |"_s,
            u"+------------+------------+------------+-----------+"_s,
        }));
    return toCodePage1252(joinLines({
        u"            Bilanz von Beugungstraining:"_s,
        u"            ~~~~~~~~~~~~~~~~~~~~~~~~~~~~"_s,
        u"|  Datum   |  Uhrzeit   |   Punkte   | mögl Pkte |"_s,
        u"+----------+------------+------------+-----------+"_s,
    }));
}

QByteArray scoreLogRow(const DateTimeTexts &when, const QString &points,
                       const QString &possiblePoints)
{
    return toCodePage1252(u"| "_s + when.date + u" |  "_s + when.time + u"  |   "_s +
                          rightAligned(points) + u"     |   "_s + rightAligned(possiblePoints) +
                          u"    |\r\n"_s);
}

ScoreLog::ScoreLog(QString folder, const ScoreClock &clock)
    : m_folder(std::move(folder)), m_clock(clock)
{
}

QString ScoreLog::path() const
{
    return m_folder + u"/Bilanz.txt"_s;
}

std::optional<QString> ScoreLog::appendScoreLine(const QString &points,
                                                 const QString &possiblePoints)
{
    const QString filePath = path();
    const DateTimeTexts when = m_clock.now();
    const bool isNew = !QFileInfo::exists(filePath);

    QFile file(filePath);
    const QIODevice::OpenMode mode =
        isNew ? QIODevice::WriteOnly | QIODevice::NewOnly : QIODevice::Append;
    if (!file.open(mode))
        return u"Die Datei %1 kann nicht geöffnet werden: %2"_s.arg(filePath, file.errorString());
    const qint64 sizeBefore = file.size();

    QByteArray bytes = isNew ? scoreLogHeading(when.date) : QByteArray();
    bytes += scoreLogRow(when, points, possiblePoints);

    const bool written =
        file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    if (written) {
        file.close();
        return std::nullopt;
    }
    // Take back whatever part of this run reached the file, so its old content stays as it was.
    const QString reason = file.errorString();
    if (isNew)
        file.remove();
    else
        file.resize(sizeBefore);
    return u"Die Datei %1 kann nicht geschrieben werden: %2"_s.arg(filePath, reason);
}
