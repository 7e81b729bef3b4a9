// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>
#include <optional>

// How a set-file name of an index file was matched to a file on disk.
enum class SetFileMatch {
    byCase,     // some folder or file name differs from the disk only in upper and lower case
    byFileName, // a drive-letter or server path, found by its file name in the index file's folder
};

struct FoundSetFile {
    QString path; // absolute
    SetFileMatch match = SetFileMatch::byCase;
};

// Finds a set file as Windows would, for a name that is not found as written: folder by folder
// without regard to case, a name that exists exactly always winning and a name that several
// entries match only by case matching none; then, for a drive-letter ("C:\...") or server
// ("\\server\...") path, the file of the same name in the index file's folder. Nothing when no
// file matches or the name as written is the only match.
std::optional<FoundSetFile> findSetFile(const QDir &indexFolder, const QString &written);

// True for a path that names a drive or a server, which never exists on this system.
bool isWindowsOnlyPath(const QString &written);

// The last name of a path written on Windows: after its last "\" or "/", or after the drive in
// "C:name".
QString windowsFileName(const QString &written);

// The entries of `folder` whose names equal `name` without regard to case.
QStringList namesIgnoringCase(const QDir &folder, const QString &name);
