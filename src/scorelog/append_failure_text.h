// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/durable_append.h"

#include <QString>

// The German message for a score row that could not be written to `path`: the file, the reason in
// plain words, and whether the file's old content is as it was. `subject` says what was lost.
QString appendFailureText(const QString &path, const AppendFailure &failure,
                          const QString &subject = QStringLiteral("Die Punkte dieses Laufs"));
