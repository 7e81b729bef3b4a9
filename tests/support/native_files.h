// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/temp_files.h"

#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A temporary folder that may hold names that are no UTF-8, as unzip programs write them: Qt
// neither lists nor removes those, so they are written and removed by their bytes.
class NativeNamesFolder : public TempFolder {
public:
    ~NativeNamesFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root(), ignored);
    }

    // Writes `bytes` to `name`, the bytes of a relative path with "/" between folders.
    void writeNative(const QByteArray &name, const QByteArray &bytes) const
    {
        const std::filesystem::path file = root() / std::string(name.constData(), name.size());
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.constData(), bytes.size());
        if (!out)
            throw std::runtime_error("cannot write a fixture file");
    }

private:
    std::filesystem::path root() const { return path().toStdString(); }
};
