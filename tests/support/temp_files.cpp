// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

// Keeps fixture files in a QTemporaryDir, whose lifetime is that of the object. A fixture that
// cannot be made throws, whereas read returns empty bytes for a file it cannot open, just as for
// an empty one.
TempFolder::TempFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a fixture file");
    return path;
}

QByteArray TempFolder::read(const QString &name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray crlfLines(std::initializer_list<const char *> lines)
{
    QByteArray bytes;
    // {"a", "b"} gives "a\r\nb\r\n"; an empty list gives no bytes.
    for (const char *line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}
