// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace beugung {

// A failure of the Load command: its number and its one-line German description, which names the
// file and, for reading failures, the line.
struct LoadFailure {
    int number = 0;
    QString description;
};

namespace failure_number {
constexpr int overflow = 6;
constexpr int fileNotFound = 53;
constexpr int inputPastEnd = 62;
constexpr int pathFileAccess = 75;
} // namespace failure_number

// Carries a LoadFailure from the reader that meets it up to the Load command.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(LoadFailure failure)
        : std::runtime_error("load failure"), m_failure(std::move(failure))
    {
    }
    const LoadFailure &failure() const { return m_failure; }

private:
    LoadFailure m_failure;
};

LoadFailure fileNotFound(const QString &file);
LoadFailure pathFileAccessError(const QString &file);
// A symbolic link that leads back to itself, which no number of hops resolves.
LoadFailure linkLoop(const QString &file);
// An index line whose endings-file or word-file name is empty; `which` is "Endungsdatei" or
// "Wortdatei".
LoadFailure emptySetFileName(const QString &indexFile, int line, const QString &which);
LoadFailure inputPastEnd(const QString &file, int line);
LoadFailure overflow(const QString &file, int line);
LoadFailure overflow(const QString &file);

} // namespace beugung
