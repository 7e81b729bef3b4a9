// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/durable_append.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace beugung {

// A disk that takes `capacity` more bytes in all and then reports itself full: the write that
// crosses the limit is cut short, the next fails with ENOSPC.
inline FileSystemCalls diskTaking(qint64 capacity, FileSystemCalls calls = FileSystemCalls())
{
    auto left = std::make_shared<qint64>(capacity);
    calls.write = [left](int fd, const void *data, size_t size) -> ssize_t {
        if (*left == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t n = ::write(fd, data, std::min<size_t>(size, static_cast<size_t>(*left)));
        if (n > 0)
            *left -= n;
        return n;
    };
    return calls;
}

} // namespace beugung
