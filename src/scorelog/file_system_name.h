// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace beugung {

// A path as the bytes that appendDurably takes, and back. POSIX names are bytes in the locale's
// encoding; Windows names are UTF-16, which its 8-bit code page cannot hold in full (a pupil's
// "Şahin" in a German user folder), so there the bytes are UTF-8.
inline QByteArray fileSystemName(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

inline QString pathFromFileSystemName(const QByteArray &name)
{
#ifdef Q_OS_WIN
    return QString::fromUtf8(name);
#else
    return QFile::decodeName(name);
#endif
}

} // namespace beugung
