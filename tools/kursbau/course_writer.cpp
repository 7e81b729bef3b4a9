// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_writer.h"

#include "tools/shared/course_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QStringEncoder>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct OutputFile {
    QString name;
    QByteArray bytes;
};

QByteArray codePage1252Lines(const QStringList &lines)
{
    QStringEncoder encoder("windows-1252");
    QByteArray bytes;
    for (const QString &line : lines) {
        const QByteArray encoded = encoder.encode(line);
        bytes += encoded;
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// File name to the hash of the bytes a run wrote; a damaged record reads as fewer entries.
QMap<QString, QByteArray> readRecord(const QString &path)
{
    QMap<QString, QByteArray> record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    const QByteArray bytes = file.read(1 << 20);
    for (const QByteArray &line : bytes.split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank == 64)
            record.insert(QString::fromUtf8(line.mid(blank + 1)), line.left(blank));
    }
    return record;
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

std::vector<OutputFile> outputFiles(const CoursePlan &plan, const QString &indexName)
{
    std::vector<OutputFile> files;
    QStringList indexLines;
    for (int s = 0; s < courseSetCount; ++s) {
        const CourseSet set = static_cast<CourseSet>(s);
        const std::vector<const PlacedNoun *> nouns = plan.nounsOf(set);
        if (nouns.empty())
            continue;
        const CourseSetInfo &info = courseSetInfo(set);
        indexLines << info.endingsFile() + u",\""_s + info.name + u"\","_s + info.wordsFile();
        files.push_back({info.endingsFile(),
                         codePage1252Lines(QStringList(info.endings.begin(), info.endings.end()))});
        QStringList words;
        for (const PlacedNoun *noun : nouns)
            words << noun->entry.nominative + u',' + noun->placement.stem + u',' +
                         genderToken(noun->entry.gender);
        words << u"# Ende"_s;
        files.push_back({info.wordsFile(), codePage1252Lines(words)});
    }
    files.push_back({indexName, codePage1252Lines(indexLines)});
    return files;
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    error =
        u"Fehler: Die Datei "_s + path + u" kann nicht geschrieben werden: "_s + file.errorString();
    return false;
}

} // namespace

std::optional<QString> writeCourse(const CoursePlan &plan, const QString &folder,
                                   const QString &indexName)
{
    const QDir dir(folder);
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        return u"Fehler: "_s + folder + u" ist kein Ordner"_s;
    if (!QDir().mkpath(folder))
        return u"Fehler: Der Ordner "_s + folder + u" kann nicht angelegt werden"_s;

    const QString recordPath = dir.filePath(QString::fromUtf16(writtenFilesRecord));
    QMap<QString, QByteArray> record = readRecord(recordPath);
    const std::vector<OutputFile> files = outputFiles(plan, indexName);
    // Check every file before writing any, so a refusal leaves the folder as it was.
    for (const OutputFile &file : files) {
        const QString path = dir.filePath(file.name);
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (info.isSymLink() || !info.isFile() || !record.contains(file.name) ||
            record.value(file.name) != fileHash(path))
            return u"Fehler: "_s + path +
                   u" gibt es schon, und kursbau hat die Datei nicht geschrieben (oder sie wurde "
                   u"seitdem geändert). Nichts wurde überschrieben; bitte einen anderen Ordner "
                   u"angeben oder die Datei selbst entfernen."_s;
    }

    QString error;
    for (const OutputFile &file : files) {
        if (!writeAtomically(dir.filePath(file.name), file.bytes, error))
            return error;
        record.insert(file.name, hashOf(file.bytes));
        QByteArray recordBytes;
        for (auto it = record.cbegin(); it != record.cend(); ++it)
            recordBytes += it.value() + ' ' + it.key().toUtf8() + '\n';
        if (!writeAtomically(recordPath, recordBytes, error))
            return error;
    }
    return std::nullopt;
}
