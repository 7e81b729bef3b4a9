// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace beugung {

// How a set-file name of an index file was matched to a file on disk.
enum class SetFileMatch {
    byCase,     // some folder or file name differs from the disk only in upper and lower case
    byFileName, // a drive-letter or server path, found by its file name in the index file's folder
    // Some folder or file name is on disk as an unzip program rewrote it: with "#U00fc" escapes
    // (a zip with UTF-8 names unpacked where the language setting is not UTF-8) ...
    byUnzipEscapes,
    // ... or in the bytes of the DOS code page 437 or 850 (a zip from Windows Explorer, whose
    // names carry no mark of their encoding), or in Latin-1, into which unzip converts those.
    byUnzipCodePage,
};

struct FoundSetFile {
    QString path; // absolute; bytes that are no UTF-8 escaped as native_file_name.h says
    SetFileMatch match = SetFileMatch::byCase;
};

// Finds a set file as Windows would, for a name that is not found as written: folder by folder
// without regard to case, a name that exists exactly always winning and a name that several
// entries match only by case matching none; then, for a drive-letter ("C:\\...") or server
// ("\\\\server\\...") path, the file of the same name in the index file's folder; then, folder by
// folder, an entry whose name is the written one as an unzip program rewrote it (see
// SetFileMatch), again only when exactly one entry matches. Every name taken is an entry of the
// folder reached so far, so no rewritten name leads anywhere the written one would not. Nothing
// when no file matches or the name as written is the only match.
std::optional<FoundSetFile> findSetFile(const QDir &indexFolder, const QString &written);

// findSetFile for the many names of one load. Each folder is listed once and its names indexed, so
// a course of 255 sets in a folder of thousands of files costs one listing, not one per name; a
// folder's later changes go unseen, so a finder serves one load.
class SetFileFinder {
public:
    SetFileFinder();
    ~SetFileFinder();
    SetFileFinder(const SetFileFinder &) = delete;
    SetFileFinder &operator=(const SetFileFinder &) = delete;

    std::optional<FoundSetFile> find(const QDir &indexFolder, const QString &written);

private:
    struct Folder;
    enum class Rule { caseOnly, unzipped };
    Folder &listed(const QString &path);
    std::optional<FoundSetFile> findInexactly(const QString &absolutePath, Rule rule);

    QHash<QString, std::shared_ptr<Folder>> m_folders;
};

// True for a path that names a drive or a server, which never exists on this system.
bool isWindowsOnlyPath(const QString &written);

// The last name of a path written on Windows: after its last "\" or "/", or after the drive in
// "C:name".
QString windowsFileName(const QString &written);

// Every entry of the folder `path`, names that are no UTF-8 included (escaped as
// native_file_name.h says; Qt's own listing leaves them out), sorted.
QStringList folderEntries(const QString &path);

// True when `path` (which may hold escaped bytes) is a folder or a link to one.
bool isFolder(const QString &path);

// The entries of `folder` whose names equal `name` without regard to case.
QStringList namesIgnoringCase(const QDir &folder, const QString &name);

// A name that an entry on disk may have had before unzipping rewrote it, and how it was rewritten.
struct NameBeforeUnzipping {
    QString name;
    SetFileMatch match = SetFileMatch::byUnzipEscapes;
};

// The names that the entry `diskName` may have had before unzipping: its "#Uxxxx" and "#Lxxxxxx"
// escapes read, and its bytes beyond ASCII read as code page 437, 850 and 1252. Empty for a name
// of plain ASCII without escapes.
std::vector<NameBeforeUnzipping> namesBeforeUnzipping(const QString &diskName);

} // namespace beugung
