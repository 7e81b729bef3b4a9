// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_writer.h"

#include "data/code_page_1252.h"
#include "tools/shared/course_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

struct OutputFile {
    QString name;
    QByteArray bytes;
};

QByteArray codePage1252Lines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encodeCodePage1252(line);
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

// Every other index in `dir` with the files it names (endings and words), in lower case: a
// teacher's course copied from Windows may name them in another case.
std::vector<std::pair<QString, QStringList>> otherIndexes(const QDir &dir, const QString &indexName)
{
    std::vector<std::pair<QString, QStringList>> indexes;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files)) {
        if (!info.fileName().endsWith(u".ind"_s, Qt::CaseInsensitive) ||
            info.fileName().compare(indexName, Qt::CaseInsensitive) == 0)
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = decodeCodePage1252(file.read(1 << 20));
        QStringList named;
        for (const QString &line : text.split(u'\n')) {
            const QStringList fields = line.split(u',');
            if (fields.size() < 2)
                continue;
            for (const QString &field : {fields.constFirst(), fields.constLast()}) {
                QString name = field.trimmed();
                name.remove(u'"');
                named << name.toLower();
            }
        }
        indexes.emplace_back(info.fileName(), named);
    }
    return indexes;
}

// A file written under a temporary name beside its target, renamed into place once every file
// of the course is written, so a full disk leaves the folder as it was.
struct StagedFile {
    QString temporary;
    QString target;
};

bool syncToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    // QFile keeps its Windows handle to itself: the file is flushed through a second one.
    const HANDLE handle = ::CreateFileW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(file.fileName()).utf16()),
        GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = ::FlushFileBuffers(handle);
    ::CloseHandle(handle);
    return flushed;
#endif
}

bool stage(const QDir &dir, const QString &name, const QByteArray &bytes,
           std::vector<StagedFile> &staged, QString &error)
{
    const QString target = dir.filePath(name);
    QString reason;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temporary = dir.filePath(
            u".kursbau-"_s + QString::number(QRandomGenerator::global()->generate64(), 36) + u'-' +
            name);
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            reason = file.errorString();
            if (file.exists())
                continue; // another run's temporary name
            break;
        }
        staged.push_back({temporary, target});
        if (file.write(bytes) == bytes.size() && syncToDisk(file))
            return true;
        error = u"Fehler: Die Datei "_s + target + u" kann nicht geschrieben werden: "_s +
                file.errorString() + u". Nichts wurde geschrieben."_s;
        return false;
    }
    error = u"Fehler: Die Datei "_s + target + u" kann nicht geschrieben werden: "_s + reason +
            u". Nichts wurde geschrieben."_s;
    return false;
}

void removeStaged(const std::vector<StagedFile> &staged, std::size_t from = 0)
{
    for (std::size_t i = from; i < staged.size(); ++i)
        QFile::remove(staged[i].temporary);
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

    // Another course in this folder may use the same set files: replacing them would drill its
    // pupils on this list's words.
    const auto others = otherIndexes(dir, indexName);
    for (const OutputFile &file : files) {
        for (const auto &[other, named] : others) {
            if (named.contains(file.name.toLower()) &&
                fileHash(dir.filePath(file.name)) != hashOf(file.bytes))
                return u"Fehler: "_s + dir.filePath(file.name) + u" gehört zum Kurs "_s + other +
                       u" in diesem Ordner; kursbau würde dessen Wörter ersetzen. Nichts wurde "
                       u"geschrieben; bitte für "_s +
                       indexName + u" einen eigenen Ordner angeben."_s;
        }
    }

    QString error;
    std::vector<StagedFile> staged;
    for (const OutputFile &file : files) {
        if (!stage(dir, file.name, file.bytes, staged, error)) {
            removeStaged(staged);
            return error;
        }
        record.insert(file.name, hashOf(file.bytes));
    }
    QByteArray recordBytes;
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        recordBytes += it.value() + ' ' + it.key().toUtf8() + '\n';
    // The record goes last: a file in place before it is only refused, never lost.
    if (!stage(dir, QString::fromUtf16(writtenFilesRecord), recordBytes, staged, error)) {
        removeStaged(staged);
        return error;
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        // Replaces the target in one step, on Windows too (unlike QFile::rename).
        std::error_code failure;
        std::filesystem::rename(staged[i].temporary.toStdU16String(),
                                staged[i].target.toStdU16String(), failure);
        if (failure) {
            removeStaged(staged, i);
            return u"Fehler: Die Datei "_s + staged[i].target +
                   u" kann nicht an ihren Platz gebracht werden: "_s +
                   QString::fromLocal8Bit(failure.message()) + u'.';
        }
    }
    return std::nullopt;
}
