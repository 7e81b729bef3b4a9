// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/durable_append.h"

#include <utility>

namespace beugung {

// The outcome of one try of an append, as both platforms' durable_append count it: finished,
// failed, or to be started again because the file appeared, vanished or was replaced meanwhile
// (another trainer created it first, say).
struct Attempt {
    enum class Result { Done, Failed, Retry };
    Result result = Result::Done;
    AppendFailure failure;
};

inline Attempt done()
{
    return {};
}

inline Attempt retry()
{
    return {Attempt::Result::Retry, {}};
}

// `error` as the platform reports it: errno on POSIX, a GetLastError() code on Windows.
inline Attempt failed(int error, bool existingFileKept = false)
{
    AppendFailure failure;
    failure.error = error;
    failure.existingFileKept = existingFileKept;
    return {Attempt::Result::Failed, failure};
}

inline Attempt failedWith(AppendFailure failure)
{
    return {Attempt::Result::Failed, std::move(failure)};
}

} // namespace beugung
