// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/untraced.h"

#include <QString>
#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>

// One item of an exercise file, with the line it starts on.
struct Item {
    QString text;
    int line = 0;
    bool quoted = false;
};

// An item whose text is a view into the reader's text, valid as long as the reader.
struct ItemView {
    QStringView text;
    int line = 0;
    bool quoted = false;
};

// Reads the comma- and line-separated items that index, endings and word files are made of.
// Blanks (spaces and tabs) in front of an item are skipped; an item that starts with a double quote
// runs to the next double quote or, if the quote is left open, to the end of its line, and what
// follows the closing quote up to the next separator is dropped; any other item runs to the next
// comma or line end with its trailing blanks dropped. CR LF, a lone LF and a lone CR each end a
// line. The text is at its end once the last item and the line end after it, if any, have been
// read; anything after that, an empty line included, is further items.
class ItemReader {
public:
    explicit ItemReader(QString text);

    // A comma always has an item after it, so "a," ends only after an empty second item.
    bool atEnd() const { return m_pos >= m_text.size() && !m_afterComma; }

    // The next item, or nothing when the text is at its end (reading past the end).
    std::optional<Item> next();
    // The same without copying the text, for an item that is only looked at (a gender token).
    Q_ALWAYS_INLINE std::optional<ItemView> nextView();

    // The whole text the items are read from; item views point into it.
    const QString &text() const { return m_text; }

    // The line the next item starts on.
    int currentLine() const { return m_line; }

    // The number of the line in which the text ends, for messages about reading past the end.
    int lineAtEnd() const;

private:
    void consumeSeparator();
    const char16_t *characters() const;

    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_afterComma = false;
};

// The scans and nextView are inline: they run for every item of a course, and a call per item
// would pass each item through memory.

namespace item_scan {

inline bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// The next comma or line end at or after `pos`, or `size`. Every separator lies below the
// letters, so one comparison passes over most characters; the '\0' after the text's last
// character stops the inner loop at the latest. Where the CPU allows, eight characters are
// compared at once: items are a few letters long, so a character-by-character loop would
// mispredict its exit once per item.
BEUGUNG_UNTRACED inline qsizetype separatorAt(const char16_t *text, qsizetype pos, qsizetype size)
{
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi16(u',');
    while (pos + 8 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + pos));
        // Zero where a character is at most ',' (an unsigned comparison).
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(chunk, comma), _mm_setzero_si128());
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(low));
        if (mask == 0) {
            pos += 8;
            continue;
        }
        pos += std::countr_zero(mask) / 2;
        const char16_t c = text[pos];
        if (c == u',' || c == u'\r' || c == u'\n')
            return pos;
        ++pos; // a blank or other sign inside the item
    }
#endif
    for (;;) {
        while (text[pos] > u',')
            ++pos;
        const char16_t c = text[pos];
        if (pos >= size || c == u',' || c == u'\r' || c == u'\n')
            return std::min(pos, size);
        ++pos;
    }
}

// The next double quote or line end at or after `pos`, or `size`.
BEUGUNG_UNTRACED inline qsizetype quoteEndAt(const char16_t *text, qsizetype pos, qsizetype size)
{
    for (; pos < size; ++pos) {
        const char16_t c = text[pos];
        if (c <= u'"' && (c == u'"' || c == u'\r' || c == u'\n'))
            break;
    }
    return pos;
}

} // namespace item_scan

inline const char16_t *ItemReader::characters() const
{
    return reinterpret_cast<const char16_t *>(m_text.constData());
}

inline void ItemReader::consumeSeparator()
{
    const char16_t *text = characters();
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return;
    const char16_t c = text[m_pos++];
    if (c == u',') {
        m_afterComma = true;
        return;
    }
    if (c == u'\r' && m_pos < size && text[m_pos] == u'\n')
        ++m_pos;
    ++m_line;
}

Q_ALWAYS_INLINE std::optional<ItemView> ItemReader::nextView()
{
    if (atEnd())
        return std::nullopt;
    m_afterComma = false;
    const char16_t *text = characters();
    const qsizetype size = m_text.size();
    qsizetype pos = m_pos;
    while (pos < size && item_scan::isBlank(text[pos]))
        ++pos;
    const bool quoted = pos < size && text[pos] == u'"';
    qsizetype start = pos;
    qsizetype end = pos;
    if (quoted) {
        start = pos + 1;
        end = item_scan::quoteEndAt(text, start, size);
        pos = item_scan::separatorAt(text, end, size); // what follows the closing quote is dropped
    } else {
        pos = item_scan::separatorAt(text, pos, size);
        end = pos;
        while (end > start && item_scan::isBlank(text[end - 1]))
            --end;
    }
    const int line = m_line;
    m_pos = pos;
    consumeSeparator();
    return ItemView{QStringView(text + start, end - start), line, quoted};
}
