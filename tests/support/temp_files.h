// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for fixture files, removed with the object.
class TempFolder {
public:
    TempFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes `bytes` to `name` (folders are created) and returns the file's full path.
    QString write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// Lines joined with CR LF, each one ended by it: the trainer's native file layout.
QByteArray crlfLines(std::initializer_list<const char *> lines);
