// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/file_source.h"

#include "data/native_file_name.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace beugung {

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
        // As large as its status said: the end, without one more read to be told so. A size of
        // 0 may be a file of the kernel's that says nothing of its length: read to its end.
        if (filled == expected && expected > 0 && expected <= maxBytes)
            break;
    }
    bytes.resize(filled);
    return {Status::Read, std::move(bytes)};
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

Status openFailure(int error)
{
    if (error == ELOOP)
        return Status::LinkLoop;
    // The failures for which QFileInfo::exists() is false too.
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG)
        return Status::NotFound;
    return Status::Unreadable;
}

} // namespace

// Opened without blocking (a FIFO would wait for a writer) and tested on the open file, so a
// file costs one path lookup; QFile can do neither.
FileBytes DiskFileSource::read(const QString &path, qint64 maxBytes) const
{
    const int fd = ::open(nativeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {openFailure(errno), {}};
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
    if (!info.isFile()) {
        if (info.exists())
            return {Status::Unreadable, {}};
        std::error_code error;
        static_cast<void>(
            std::filesystem::status(std::filesystem::path(path.toStdU16String()), error));
        return {error == std::errc::too_many_symbolic_link_levels ? Status::LinkLoop
                                                                  : Status::NotFound,
                {}};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {Status::Unreadable, {}};
    return readBounded(info.size(), maxBytes,
                       [&file](char *into, qint64 room) { return file.read(into, room); });
}

#endif

} // namespace beugung
