// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace beugung {

// The byte scans the item reader runs for every item of a course, each in two versions: a plain
// one, byte by byte, and where the CPU allows, one that compares sixteen bytes at once (items are a
// few letters long, so a byte-by-byte loop mispredicts its exit once per item). The reader takes
// `Native`; tests and the fuzzer run both on the same texts.
//
// A scan provides:
// - `separatorAt(text, pos, size)`: the next comma or line end at or after `pos`, or `size`;
// - `wordEndAt(text, pos, size)`: where the item at `pos` ends when it holds no blank or quote
//   and the scan sees its separator at a glance, or -1;
// - `PlainItems`: plain words one after the other, each followed by a comma (the last by any
//   separator), or nothing; the plain scan reads any such words, the fast one those within 32
//   bytes.
namespace item_scan {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool isItemEnd(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

// Every separator, blank and quote lies at or below ',' and every letter above, so one unsigned
// comparison passes over most bytes.
inline bool isLow(char c)
{
    return static_cast<unsigned char>(c) <= ',';
}

// The next double quote or line end at or after `pos`, or `size`. Quoted items are rare: one scan
// serves both.
inline qsizetype quoteEndAt(const char *text, qsizetype pos, qsizetype size)
{
    for (; pos < size; ++pos) {
        const char c = text[pos];
        if (static_cast<unsigned char>(c) <= '"' && (c == '"' || c == '\r' || c == '\n'))
            break;
    }
    return pos;
}

struct Plain {
    static qsizetype separatorAt(const char *text, qsizetype pos, qsizetype size)
    {
        for (; pos < size; ++pos) {
            const char c = text[pos];
            if (isLow(c) && isItemEnd(c))
                break;
        }
        return pos;
    }

    static qsizetype wordEndAt(const char *, qsizetype, qsizetype) { return -1; }

    struct PlainItems {
        const char *text;
        qsizetype size;
        qsizetype start = 0;
        qsizetype end = 0;

        // The items from byte `pos` of `bytes` on, `size` bytes long; their places count from
        // `pos`.
        static bool open(PlainItems &items, const char *bytes, qsizetype pos, qsizetype size)
        {
            items = PlainItems{bytes + pos, size - pos};
            return true;
        }

        template <typename View> bool next(View &item, bool last, int line)
        {
            if (start >= size || isLow(text[start]))
                return false;
            end = start + 1;
            while (end < size && !isLow(text[end]))
                ++end;
            if (end == size || (last ? !isItemEnd(text[end]) : text[end] != ','))
                return false;
            item = View{QByteArrayView(text + start, end - start), line, false};
            start = end + 1;
            return true;
        }
    };
};

#if defined(__SSE2__)
struct Sse2 {
    // A bit for each of the sixteen bytes at `text` that is low.
    static unsigned lowBytes(const char *text)
    {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
        const __m128i comma = _mm_set1_epi8(',');
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(chunk, comma), _mm_setzero_si128())));
    }

    // A bit for each of the sixteen bytes at `text` that is a comma.
    static unsigned commaBytes(const char *text)
    {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(','))));
    }

    static qsizetype separatorAt(const char *text, qsizetype pos, qsizetype size)
    {
        for (; pos + 16 <= size; pos += 16) {
            for (unsigned low = lowBytes(text + pos); low != 0; low &= low - 1) {
                const qsizetype at = pos + std::countr_zero(low);
                if (isItemEnd(text[at]))
                    return at;
            }
        }
        return Plain::separatorAt(text, pos, size);
    }

    // Most items are a word and its separator within sixteen bytes: then the first low byte after
    // the item's first byte is its end.
    static qsizetype wordEndAt(const char *text, qsizetype pos, qsizetype size)
    {
        if (pos + 16 > size)
            return -1;
        const unsigned low = lowBytes(text + pos);
        if ((low & 1) != 0 || low == 0)
            return -1;
        const qsizetype end = pos + std::countr_zero(low);
        return isItemEnd(text[end]) ? end : -1;
    }

    // Plain items within 32 bytes, from the bits of their low bytes and commas: an entry on its
    // line from one look at its bytes.
    struct PlainItems {
        const char *text;
        quint64 low;
        quint64 commas;
        int start = 0;
        int end = 0;

        static bool open(PlainItems &items, const char *bytes, qsizetype pos, qsizetype size)
        {
            if (pos + 32 > size)
                return false;
            const char *text = bytes + pos;
            items = PlainItems{text, lowBytes(text) | quint64(lowBytes(text + 16)) << 16,
                               commaBytes(text) | quint64(commaBytes(text + 16)) << 16};
            return true;
        }

        template <typename View> Q_ALWAYS_INLINE bool next(View &item, bool last, int line)
        {
            if (low == 0 || (low & (quint64(1) << start)) != 0)
                return false;
            end = std::countr_zero(low);
            if (last ? !isItemEnd(text[end]) : (commas & (quint64(1) << end)) == 0)
                return false;
            item = View{QByteArrayView(text + start, end - start), line, false};
            low &= low - 1;
            start = end + 1;
            return true;
        }
    };
};

using Native = Sse2;
#else
using Native = Plain;
#endif

} // namespace item_scan

} // namespace beugung
