// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/set_file_lookup.h"

#include "data/code_page_1252.h"
#include "data/native_file_name.h"
#include "data/set_files.h"

#include <QFileInfo>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace beugung {

// The file system's half: POSIX lists and tests names by their bytes, Windows by its wide names.
#ifdef Q_OS_UNIX

namespace {

// A link counts as there even when it leads nowhere: its name is taken, so no other name stands in.
bool isEntry(const QString &path)
{
    struct stat status {};
    return ::lstat(nativeFileName(path).constData(), &status) == 0;
}

} // namespace

QStringList folderEntries(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(nativeFileName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            names.append(decodedFileName(name));
    }
    ::closedir(dir);
    names.sort();
    return names;
}

bool isFolder(const QString &path)
{
    struct stat status {};
    return ::stat(nativeFileName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

#else

namespace {

bool isEntry(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

#endif

namespace {

QStringList matchingIgnoringCase(const QStringList &entries, const QString &name)
{
    QStringList matches;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches.append(entry);
    }
    return matches;
}

// A key that two names share whenever they are equal without regard to case: QString::compare
// folds each unit that is no surrogate on its own, and a surrogate only ever equals a surrogate.
// Names that share a key are compared in full.
QString caseKey(const QString &name)
{
    QString key(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        key[i] = name[i].isSurrogate() ? QChar(0xD800) : name[i].toCaseFolded();
    return key;
}

} // namespace

// One folder's entries with their names indexed by caseKey; the names before unzipping are made
// only when a lookup first needs them.
struct SetFileFinder::Folder {
    QStringList entries;
    QHash<QString, std::vector<qsizetype>> byName; // entry indexes, ascending
    struct Before {
        qsizetype entry;
        NameBeforeUnzipping before;
    };
    std::optional<std::vector<Before>> before;           // entry by entry
    QHash<QString, std::vector<qsizetype>> byNameBefore; // indexes into `before`, ascending

    explicit Folder(QStringList names) : entries(std::move(names))
    {
        for (qsizetype i = 0; i < entries.size(); ++i)
            byName[caseKey(entries[i])].push_back(i);
    }

    QStringList matchingIgnoringCase(const QString &name) const
    {
        QStringList matches;
        for (const qsizetype i : byName.value(caseKey(name))) {
            if (entries[i].compare(name, Qt::CaseInsensitive) == 0)
                matches.append(entries[i]);
        }
        return matches;
    }

    // The entries that stand for `name` rewritten by unzipping, each once, and how the first was
    // rewritten.
    QStringList matchingBeforeUnzipping(const QString &name, SetFileMatch &how)
    {
        if (!before) {
            before.emplace();
            for (qsizetype i = 0; i < entries.size(); ++i) {
                for (NameBeforeUnzipping &earlier : namesBeforeUnzipping(entries[i])) {
                    byNameBefore[caseKey(earlier.name)].push_back(qsizetype(before->size()));
                    before->push_back({i, std::move(earlier)});
                }
            }
        }
        QStringList matches;
        qsizetype lastEntry = -1;
        for (const qsizetype b : byNameBefore.value(caseKey(name))) {
            const Before &candidate = (*before)[b];
            if (candidate.entry == lastEntry ||
                candidate.before.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (matches.isEmpty())
                how = candidate.before.match;
            matches.append(entries[candidate.entry]);
            lastEntry = candidate.entry;
        }
        return matches;
    }
};

SetFileFinder::SetFileFinder() = default;
SetFileFinder::~SetFileFinder() = default;

SetFileFinder::Folder &SetFileFinder::listed(const QString &path)
{
    std::shared_ptr<Folder> &folder = m_folders[path];
    if (!folder)
        folder = std::make_shared<Folder>(folderEntries(path));
    return *folder;
}

// `absolutePath` with every missing folder or file name replaced by the one entry that equals it
// without regard to case or, by the unzipped rule, that unzipping made of it; nothing when some
// name has no such entry or several, or when the rule found nothing to replace. ".." is taken
// literally (as Windows does) once the path is cleaned; every name put in is an entry read from
// the folder reached so far.
std::optional<FoundSetFile> SetFileFinder::findInexactly(const QString &absolutePath, Rule rule)
{
    const QStringList names = QDir::cleanPath(absolutePath).split(u'/', Qt::SkipEmptyParts);
    QString found; // the root while empty
    std::optional<SetFileMatch> match;
    for (const QString &name : names) {
        const QString exact = found + u'/' + name;
        if (name == u".."_s || isEntry(exact)) {
            found = exact;
            continue;
        }
        Folder &folder = listed(found.isEmpty() ? u"/"_s : found);
        QStringList matches = folder.matchingIgnoringCase(name);
        SetFileMatch how = SetFileMatch::byCase;
        if (matches.isEmpty() && rule == Rule::unzipped)
            matches = folder.matchingBeforeUnzipping(name, how);
        if (matches.size() != 1)
            return std::nullopt;
        found += u'/' + matches.constFirst();
        if (!match || *match == SetFileMatch::byCase)
            match = how;
    }
    if (!match || (rule == Rule::unzipped && *match == SetFileMatch::byCase))
        return std::nullopt;
    return FoundSetFile{found, *match};
}

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Info-ZIP's escapes for characters the language setting cannot write: "#U" and four hex
// digits, "#L" and six. Nothing when `name` holds none.
std::optional<QString> withUnzipEscapesRead(const QString &name)
{
    if (!name.contains(u'#'))
        return std::nullopt;
    QString read;
    bool any = false;
    for (qsizetype i = 0; i < name.size();) {
        const QChar kind = i + 1 < name.size() && name[i] == u'#' ? name[i + 1] : QChar();
        const qsizetype digits = kind == u'U' ? 4 : kind == u'L' ? 6 : 0;
        if (digits > 0 && i + 2 + digits <= name.size()) {
            const QStringView hex = QStringView(name).sliced(i + 2, digits);
            bool ok = std::all_of(hex.begin(), hex.end(), isHexDigit);
            const char32_t code = ok ? hex.toUInt(&ok, 16) : 0;
            if (ok && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) && code != 0 &&
                code != u'/') {
                read += QString::fromUcs4(&code, 1);
                i += 2 + digits;
                any = true;
                continue;
            }
        }
        read += name[i++];
    }
    if (!any)
        return std::nullopt;
    return read;
}

} // namespace

std::vector<NameBeforeUnzipping> namesBeforeUnzipping(const QString &diskName)
{
    std::vector<NameBeforeUnzipping> names;
    if (std::optional<QString> read = withUnzipEscapesRead(diskName))
        names.push_back({*read, SetFileMatch::byUnzipEscapes});
    const QByteArray bytes = nativeFileName(diskName);
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return names;
    // The OEM code pages of German Windows, which Explorer writes into its zips, and Latin-1,
    // into which unzip turns them for a zip that says it was made on DOS. ICU's converters where
    // Qt has them; without (Qt on Windows, where no unzip rewrites names) only code page 1252.
    static thread_local QStringDecoder oemCodePages[] = {
        QStringDecoder("IBM437", QStringConverter::Flag::Stateless),
        QStringDecoder("IBM850", QStringConverter::Flag::Stateless)};
    for (QStringDecoder &decoder : oemCodePages) {
        if (decoder.isValid())
            names.push_back({decoder.decode(bytes), SetFileMatch::byUnzipCodePage});
    }
    names.push_back({decodeCodePage1252(bytes), SetFileMatch::byUnzipCodePage});
    return names;
}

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
    return matchingIgnoringCase(folderEntries(folder.absolutePath()), name);
}

std::optional<FoundSetFile> findSetFile(const QDir &indexFolder, const QString &written)
{
    return SetFileFinder().find(indexFolder, written);
}

std::optional<FoundSetFile> SetFileFinder::find(const QDir &indexFolder, const QString &written)
{
    if (written.contains(QChar(0))) // no file name holds one
        return std::nullopt;
    const QString resolved = resolveSetFilePath(indexFolder, written);
    if (std::optional<FoundSetFile> found = findInexactly(resolved, Rule::caseOnly))
        return found;
    // A course copied from Windows keeps its files beside the index file.
    std::optional<QString> besideIndex;
    if (isWindowsOnlyPath(written)) {
        const QString name = windowsFileName(written);
        if (!name.isEmpty() && name != u"."_s && name != u".."_s)
            besideIndex = indexFolder.absolutePath() + u'/' + name;
    }
    if (besideIndex) {
        if (isEntry(*besideIndex))
            return FoundSetFile{*besideIndex, SetFileMatch::byFileName};
        if (std::optional<FoundSetFile> found = findInexactly(*besideIndex, Rule::caseOnly))
            return FoundSetFile{found->path, SetFileMatch::byFileName};
    }
    if (std::optional<FoundSetFile> found = findInexactly(resolved, Rule::unzipped))
        return found;
    if (besideIndex)
        return findInexactly(*besideIndex, Rule::unzipped);
    return std::nullopt;
}

} // namespace beugung
