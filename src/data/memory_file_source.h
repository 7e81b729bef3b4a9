// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/file_source.h"

#include <QHash>

namespace beugung {

// Files held in memory under their paths, for tests and fuzz targets: a path not held is not found.
class MemoryFileSource final : public FileSource {
public:
    void put(const QString &path, QByteArray bytes) { m_files.insert(path, std::move(bytes)); }
    void clear() { m_files.clear(); }

    FileBytes read(const QString &path, qint64 maxBytes) const override
    {
        const auto found = m_files.constFind(path);
        if (found == m_files.cend())
            return {FileBytes::Status::NotFound, {}};
        if (found->size() > maxBytes)
            return {FileBytes::Status::TooLarge, {}};
        return {FileBytes::Status::Read, *found};
    }

private:
    QHash<QString, QByteArray> m_files;
};

} // namespace beugung
