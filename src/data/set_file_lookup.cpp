// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/set_file_lookup.h"

#include "data/set_files.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// A link counts as there even when it leads nowhere: its name is taken, so no other name stands in.
bool isEntry(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// `absolutePath` with every missing folder or file name replaced by the one entry that equals it
// without regard to case; nothing when some name has no such entry or several, or when nothing
// needed replacing. ".." is taken literally (as Windows does) once the path is cleaned.
std::optional<QString> findIgnoringCase(const QString &absolutePath)
{
    const QStringList names = QDir::cleanPath(absolutePath).split(u'/', Qt::SkipEmptyParts);
    QString found; // the root while empty
    bool replaced = false;
    for (const QString &name : names) {
        const QString exact = found + u'/' + name;
        if (name == u".."_s || isEntry(exact)) {
            found = exact;
            continue;
        }
        const QStringList matches = namesIgnoringCase(QDir(found.isEmpty() ? u"/"_s : found), name);
        if (matches.size() != 1)
            return std::nullopt;
        found += u'/' + matches.constFirst();
        replaced = true;
    }
    if (!replaced)
        return std::nullopt;
    return found;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

QString windowsFileName(const QString &written)
{
    const qsizetype separator = std::max(written.lastIndexOf(u'/'), written.lastIndexOf(u'\\'));
    if (separator >= 0)
        return written.sliced(separator + 1);
    return written.size() >= 2 && written[1] == u':' ? written.sliced(2) : written;
}

bool isWindowsOnlyPath(const QString &written)
{
    const bool drive = written.size() >= 2 && isAsciiLetter(written[0]) && written[1] == u':';
    const auto isSeparator = [](QChar c) { return c == u'\\' || c == u'/'; };
    const bool server = written.size() >= 2 && isSeparator(written[0]) && isSeparator(written[1]);
    return drive || server;
}

QStringList namesIgnoringCase(const QDir &folder, const QString &name)
{
    QStringList matches;
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches.append(entry);
    }
    return matches;
}

std::optional<FoundSetFile> findSetFile(const QDir &indexFolder, const QString &written)
{
    if (written.contains(QChar(0))) // no file name holds one
        return std::nullopt;
    if (std::optional<QString> path = findIgnoringCase(resolveSetFilePath(indexFolder, written)))
        return FoundSetFile{*path, SetFileMatch::byCase};
    if (!isWindowsOnlyPath(written))
        return std::nullopt;
    // A course copied from Windows keeps its files beside the index file.
    const QString name = windowsFileName(written);
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return std::nullopt;
    const QString besideIndex = indexFolder.absolutePath() + u'/' + name;
    if (isEntry(besideIndex))
        return FoundSetFile{besideIndex, SetFileMatch::byFileName};
    if (std::optional<QString> path = findIgnoringCase(besideIndex))
        return FoundSetFile{*path, SetFileMatch::byFileName};
    return std::nullopt;
}
