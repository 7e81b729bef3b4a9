// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>

namespace beugung {

// Far above any exercise file (255 entries); a larger file fails with the access failure.
constexpr qint64 maxExerciseFileBytes = qint64(64) << 20;

// One line of an index file: endings-file path, set name, word-file path, as written.
struct IndexLine {
    QString endingsPath;
    QString name;
    QString wordsPath;
    int line = 0;
};

// A set-file path as an index file writes it: "\" separates folders (index files written on
// Windows work unchanged) and a relative path is taken from the index file's folder.
QString resolveSetFilePath(const QDir &indexFolder, const QString &written);
// The same with the index file's folder as an absolute path, for a reader that resolves many.
QString resolveSetFilePath(const QString &indexFolderPath, const QString &written);

} // namespace beugung
