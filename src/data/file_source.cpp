// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/file_source.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Status = FileBytes::Status;

// Fills `bytes` from `readSome` (which returns what it read, 0 at the end, -1 on an error), never
// past `maxBytes`; `expected` is the size the file claims, which may be wrong.
template <typename ReadSome>
FileBytes readBounded(qint64 expected, qint64 maxBytes, ReadSome readSome)
{
    // In one piece where the size is known; one byte more than allowed tells a file too large.
    QByteArray bytes(std::min(expected, maxBytes) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return {Status::TooLarge, {}};
            bytes.resize(std::min<qint64>(2 * filled, maxBytes + 1));
        }
        const qint64 got = readSome(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            return {Status::Unreadable, {}};
        if (got == 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    return {Status::Read, std::move(bytes)};
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

// The failures of open() for which QFileInfo::exists() is false too.
bool missing(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG;
}

} // namespace

// Opened without blocking (a FIFO would wait for a writer) and tested on the open file, so a
// file costs one path lookup; QFile can do neither.
FileBytes DiskFileSource::read(const QString &path, qint64 maxBytes) const
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {missing(errno) ? Status::NotFound : Status::Unreadable, {}};
    struct stat status {};
    FileBytes result{Status::Unreadable, {}};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        result = readBounded(status.st_size, maxBytes, [fd](char *into, qint64 room) -> qint64 {
            for (;;) {
                const ssize_t got = ::read(fd, into, static_cast<size_t>(room));
                if (got >= 0 || errno != EINTR)
                    return got;
            }
        });
    }
    ::close(fd);
    return result;
}

#else

FileBytes DiskFileSource::read(const QString &path, qint64 maxBytes) const
{
    // One status lookup for a file that is there; the second only to name a failure.
    const QFileInfo info(path);
    if (!info.isFile())
        return {info.exists() ? Status::Unreadable : Status::NotFound, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {Status::Unreadable, {}};
    return readBounded(info.size(), maxBytes,
                       [&file](char *into, qint64 room) { return file.read(into, room); });
}

#endif
