// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/file_source.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

FileBytes DiskFileSource::read(const QString &path, qint64 maxBytes) const
{
    using Status = FileBytes::Status;
    // One status lookup for a file that is there; the second only to name a failure.
    const QFileInfo info(path);
    if (!info.isFile())
        return {info.exists() ? Status::Unreadable : Status::NotFound, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Status::Unreadable, {}};
    // In one piece where the size is known; one byte more than allowed tells a file too large.
    QByteArray bytes(std::min(info.size(), maxBytes) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return {Status::TooLarge, {}};
            bytes.resize(std::min<qint64>(2 * filled, maxBytes + 1));
        }
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            return {Status::Unreadable, {}};
        if (got == 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    return {Status::Read, std::move(bytes)};
}
