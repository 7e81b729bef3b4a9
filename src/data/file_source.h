// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/set_file_lookup.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <optional>

namespace beugung {

// What reading one file gave: its bytes, or why there are none.
struct FileBytes {
    // LinkLoop: a symbolic link on the way leads back to itself.
    enum class Status { Read, NotFound, Unreadable, TooLarge, LinkLoop };
    Status status = Status::NotFound;
    QByteArray bytes; // only with Status::Read
};

// The one way the loader reads files, so tests and fuzz targets can serve them from memory.
class FileSource {
public:
    virtual ~FileSource() = default;
    // The whole content of the regular file at `path`, unless it holds more than `maxBytes`.
    virtual FileBytes read(const QString &path, qint64 maxBytes) const = 0;
    // The file that a set-file name not found as written stands for, looked up as Windows would.
    virtual std::optional<FoundSetFile> findInexact(const QDir &, const QString &) const
    {
        return std::nullopt;
    }
};

// Files on disk. Only regular files are read, so a folder, FIFO or device named as a set file
// fails at once instead of blocking the window; a file is never read past the bound, so one that
// claims to be small and never ends (/proc/self/pagemap) cannot eat the machine's memory.
class DiskFileSource final : public FileSource {
public:
    FileBytes read(const QString &path, qint64 maxBytes) const override;
    // Each folder it lists is listed once for the source's life: make one per load.
    std::optional<FoundSetFile> findInexact(const QDir &indexFolder,
                                            const QString &written) const override
    {
        return m_finder.find(indexFolder, written);
    }

private:
    mutable SetFileFinder m_finder;
};

} // namespace beugung
