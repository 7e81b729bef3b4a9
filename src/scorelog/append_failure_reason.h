// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/durable_append.h"

#include <QString>
#include <sys/stat.h>

namespace beugung {

// The reasons of an append failure that depend on the platform, in German, for
// appendFailureText(): each system names its errors, file types and links in its own way.
// append_failure_reason.cpp holds them for POSIX, append_failure_reason_windows.cpp for Windows.

// `error` as the platform reports it: errno on POSIX, a GetLastError() code on Windows.
QString systemErrorReason(int error, const QString &path);
QString notRegularFileReason(mode_t fileType);
QString danglingLinkReason(const AppendFailure &failure);
QString foreignLinkReason(const AppendFailure &failure);

} // namespace beugung
