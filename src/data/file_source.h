// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What reading one file gave: its bytes, or why there are none.
struct FileBytes {
    enum class Status { Read, NotFound, Unreadable, TooLarge };
    Status status = Status::NotFound;
    QByteArray bytes; // only with Status::Read
};

// The one way the loader reads files, so tests and fuzz targets can serve them from memory.
class FileSource {
public:
    virtual ~FileSource() = default;
    // The whole content of the regular file at `path`, unless it holds more than `maxBytes`.
    virtual FileBytes read(const QString &path, qint64 maxBytes) const = 0;
};

// Files on disk. Only regular files are read, so a folder, FIFO or device named as a set file
// fails at once instead of blocking the window; a file is never read past the bound, so one that
// claims to be small and never ends (/proc/self/pagemap) cannot eat the machine's memory.
class DiskFileSource final : public FileSource {
public:
    FileBytes read(const QString &path, qint64 maxBytes) const override;
};
