// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/durable_append.h"

#include <QString>
#include <chrono>

namespace beugung {

// The German message for a score row that could not be written to `path`: the file, the reason in
// plain words, and whether the file's old content is as it was. `subject` says what was lost.
QString appendFailureText(const QString &path, const AppendFailure &failure,
                          const QString &subject = QStringLiteral("Die Punkte dieses Laufs"));

// Who holds a lock, in words: "ein anderes Programm (Prozess 4711, „flock“)", as far as known.
QString lockHolderText(const LockHolder &holder);

// The note shown while the row waits for another program's lock on `path`, at most `bound`.
// `subject` says what waits.
QString lockWaitText(const QString &path, const LockHolder &holder, std::chrono::milliseconds bound,
                     const QString &subject = QStringLiteral("Die Punkte dieses Laufs"));

} // namespace beugung
