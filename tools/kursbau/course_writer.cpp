// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_writer.h"

#include "course_files.h"

#include "data/code_page_1252.h"
#include "data/load_index_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMultiMap>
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

namespace beugung {

namespace {

QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// File name to the hashes of the bytes runs wrote: while a course moves into place, both the old
// and the new bytes of each file are its own. A damaged record reads as fewer entries.
using Record = QMultiMap<QString, QByteArray>;

Record readRecord(const QString &path)
{
    Record record;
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

// The bytes of a file kursbau wrote; a course's file is far below the bound.
std::optional<QByteArray> readOwnFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(maxExerciseFileBytes + 1);
    if (bytes.size() > maxExerciseFileBytes)
        return std::nullopt;
    return bytes;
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

QString cannotWrite(const QString &target, const QString &reason)
{
    return u"Fehler: Die Datei "_s + target + u" kann nicht geschrieben werden: "_s + reason +
           u". Nichts wurde geschrieben."_s;
}

// The course is written whole into a fresh hidden folder beside its place, under the files' own
// names, so the trainer's own load can read it there before any file moves into place.
class Staging {
public:
    explicit Staging(const QDir &dir) : m_dir(dir) {}
    ~Staging() { removeAll(); }
    Staging(const Staging &) = delete;
    Staging &operator=(const Staging &) = delete;

    bool create(QString &error)
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QString name =
                u".kursbau-"_s + QString::number(QRandomGenerator::global()->generate64(), 36);
            if (makeOwnFolder(name)) {
                m_path = m_dir.filePath(name);
                return true;
            }
        }
        error = u"Fehler: Im Ordner "_s + m_dir.path() +
                u" lässt sich kein Ordner für die neuen Dateien anlegen. Nichts wurde "
                u"geschrieben."_s;
        return false;
    }

    bool write(const QString &name, const QByteArray &bytes, QString &error)
    {
        QFile file(filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            error = cannotWrite(m_dir.filePath(name), file.errorString());
            return false;
        }
        m_names << name;
        if (file.write(bytes) == bytes.size() && syncToDisk(file))
            return true;
        error = cannotWrite(m_dir.filePath(name), file.errorString());
        return false;
    }

    QString filePath(const QString &name) const { return QDir(m_path).filePath(name); }

    // Puts the staged file `name` where no file was, never over one that has appeared since the
    // folder was checked.
    bool placeNew(const QString &name, QString &error)
    {
        std::error_code failure;
        if (moveToFreeName(filePath(name), m_dir.filePath(name), failure)) {
            m_names.removeOne(name);
            return true;
        }
        if (failure == std::errc::file_exists)
            error = u"Fehler: "_s + m_dir.filePath(name) +
                    u" ist entstanden, während kursbau schrieb; kursbau überschreibt die Datei "
                    u"nicht."_s;
        else
            error = u"Fehler: Die Datei "_s + m_dir.filePath(name) +
                    u" kann nicht an ihren Platz gebracht werden: "_s +
                    QString::fromLocal8Bit(failure.message()) + u'.';
        return false;
    }

    // Moves the staged file `name` over its place; replaces the target in one step, on Windows
    // too (unlike QFile::rename).
    bool moveIntoPlace(const QString &name, QString &error)
    {
        std::error_code failure;
        std::filesystem::rename(filePath(name).toStdU16String(),
                                m_dir.filePath(name).toStdU16String(), failure);
        if (!failure) {
            m_names.removeOne(name);
            return true;
        }
        error = u"Fehler: Die Datei "_s + m_dir.filePath(name) +
                u" kann nicht an ihren Platz gebracht werden: "_s +
                QString::fromLocal8Bit(failure.message()) + u'.';
        return false;
    }

    void removeAll()
    {
        if (m_path.isEmpty())
            return;
        for (const QString &name : std::as_const(m_names))
            QFile::remove(filePath(name));
        m_names.clear();
        m_dir.rmdir(QFileInfo(m_path).fileName());
        m_path.clear();
    }

private:
    bool makeOwnFolder(const QString &name)
    {
#ifdef Q_OS_UNIX
        // Only the user may put or swap files in it between the check and the move.
        return m_dir.mkdir(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#else
        // On Windows a moved file keeps the access rules of the folder it was made in.
        return m_dir.mkdir(name);
#endif
    }

    QDir m_dir;
    QString m_path;
    QStringList m_names; // staged and not yet moved
};

// The folder back as it was after the first `moved` of `files` were put in place: the files that
// were there get their old bytes again, new ones go.
void rollBack(const QDir &dir, const std::vector<CourseFile> &files, std::size_t moved,
              const QMap<QString, QByteArray> &before)
{
    Staging restore(dir);
    QString ignored;
    const bool staged = restore.create(ignored);
    for (std::size_t i = 0; i < moved; ++i) {
        const QString &name = files[i].name;
        const auto old = before.constFind(name);
        if (old == before.cend())
            QFile::remove(dir.filePath(name));
        else if (staged && restore.write(name, *old, ignored))
            restore.moveIntoPlace(name, ignored);
    }
}

} // namespace

bool moveToFreeName(const QString &from, const QString &to, std::error_code &failure)
{
    namespace fs = std::filesystem;
    const fs::path source = from.toStdU16String();
    const fs::path target = to.toStdU16String();
    // A hard link fails when the name is taken, in one step.
    fs::create_hard_link(source, target, failure);
    if (!failure) {
        std::error_code ignored;
        fs::remove(source, ignored);
        return true;
    }
    if (failure == std::errc::file_exists)
        return false;
    // A file system without hard links (FAT, some network shares): a check just before the move.
    std::error_code unseen; // not found is an error to some libraries, and the answer here
    if (fs::symlink_status(target, unseen).type() != fs::file_type::not_found) {
        failure = std::make_error_code(std::errc::file_exists);
        return false;
    }
    fs::rename(source, target, failure);
    return !failure;
}

std::optional<QString> writeCourse(const CoursePlan &plan, const QString &folder,
                                   const QString &indexName)
{
    const QDir dir(folder);
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        return u"Fehler: "_s + folder + u" ist kein Ordner"_s;
    if (!QDir().mkpath(folder))
        return u"Fehler: Der Ordner "_s + folder + u" kann nicht angelegt werden"_s;

    const QString recordName = QString::fromUtf16(writtenFilesRecord);
    const Record record = readRecord(dir.filePath(recordName));
    std::vector<CourseFile> files = courseFiles(plan, indexName);
    // Check every file before writing any, so a refusal leaves the folder as it was. What is
    // there is kept in memory, to be put back should a later step fail.
    QMap<QString, QByteArray> before;
    for (const CourseFile &file : files) {
        const QString path = dir.filePath(file.name);
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        std::optional<QByteArray> bytes;
        if (!info.isSymLink() && info.isFile() && record.contains(file.name))
            bytes = readOwnFile(path);
        if (!bytes || !record.values(file.name).contains(hashOf(*bytes)))
            return u"Fehler: "_s + path +
                   u" gibt es schon, und kursbau hat die Datei nicht geschrieben (oder sie wurde "
                   u"seitdem geändert). Nichts wurde überschrieben; bitte einen anderen Ordner "
                   u"angeben oder die Datei selbst entfernen."_s;
        before.insert(file.name, *bytes);
    }

    // Another course in this folder may use the same set files: replacing them would drill its
    // pupils on this list's words.
    const auto others = otherIndexes(dir, indexName);
    for (const CourseFile &file : files) {
        for (const auto &[other, named] : others) {
            if (named.contains(file.name.toLower()) && before.value(file.name) != file.bytes)
                return u"Fehler: "_s + dir.filePath(file.name) + u" gehört zum Kurs "_s + other +
                       u" in diesem Ordner; kursbau würde dessen Wörter ersetzen. Nichts wurde "
                       u"geschrieben; bitte für "_s +
                       indexName + u" einen eigenen Ordner angeben."_s;
        }
    }

    // The record before the files move names both their old and their new bytes, so a run cut
    // short while they move leaves files kursbau still knows as its own; afterwards only the new.
    Record moving = record;
    Record done = record;
    for (const CourseFile &file : files) {
        moving.remove(file.name);
        done.remove(file.name);
        if (const auto old = before.constFind(file.name); old != before.cend())
            moving.insert(file.name, hashOf(*old));
        moving.insert(file.name, hashOf(file.bytes));
        done.insert(file.name, hashOf(file.bytes));
    }
    auto recordBytes = [](const Record &entries) {
        QByteArray bytes;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            bytes += it.value() + ' ' + it.key().toUtf8() + '\n';
        return bytes;
    };
    if (QFileInfo::exists(dir.filePath(recordName))) {
        if (const std::optional<QByteArray> old = readOwnFile(dir.filePath(recordName)))
            before.insert(recordName, *old);
    }

    QString error;
    Staging staging(dir);
    if (!staging.create(error))
        return error;
    for (const CourseFile &file : files) {
        if (!staging.write(file.name, file.bytes, error))
            return error;
    }
    // The trainer's own load of what is on the disk, before anything is in place.
    DeclensionSets sets;
    const LoadResult load = loadIndexFile(staging.filePath(indexName), sets);
    if (const std::optional<QString> difference = courseDifference(plan, load, sets))
        return u"Fehler: Der geschriebene Kurs ist nicht der geplante: "_s + *difference +
               u". Nichts wurde geschrieben."_s;

    files.insert(files.begin(), {recordName, recordBytes(moving)});
    if (!staging.write(recordName, files.front().bytes, error))
        return error;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Only the files that were there, and kursbau's own record, are replaced.
        const QString &name = files[i].name;
        const bool replaces = before.contains(name) || name == recordName;
        if (!(replaces ? staging.moveIntoPlace(name, error) : staging.placeNew(name, error))) {
            rollBack(dir, files, i, before);
            return error + u" Der Ordner ist wieder, wie er war."_s;
        }
    }
    // Should this last step fail, the record still names the new bytes.
    if (staging.write(recordName, recordBytes(done), error))
        staging.moveIntoPlace(recordName, error);
    return std::nullopt;
}

} // namespace beugung
