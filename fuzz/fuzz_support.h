// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the fuzz targets: a broken invariant aborts, so libFuzzer records it as a crash
// with the input that caused it.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Splits an input into at most `maxParts` texts at the marker "%%%%", which the seed files and the
// dictionaries use; the last part keeps any further markers.
inline QList<QByteArray> splitParts(const QByteArray &input, int maxParts)
{
    static constexpr QByteArrayView marker("%%%%");
    QList<QByteArray> parts;
    qsizetype from = 0;
    while (parts.size() < maxParts - 1) {
        const qsizetype at = input.indexOf(marker, from);
        if (at < 0)
            break;
        parts.append(input.mid(from, at - from));
        from = at + marker.size();
    }
    parts.append(input.mid(from));
    return parts;
}

} // namespace fuzz
