// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/text_decoding.h"
#include "data/untraced.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>

// One item of an exercise file, decoded, with the line it starts on.
struct Item {
    QString text;
    int line = 0;
    bool quoted = false;
};

// An item as the bytes it takes in the reader's file, valid as long as those bytes.
struct ItemView {
    QByteArrayView bytes;
    int line = 0;
    bool quoted = false;
};

// The scans and ItemReader::read are inline: they run for every item of a course, and a call per
// item would pass each item through memory.

namespace item_scan {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool isItemEnd(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

#if defined(__SSE2__)
// A bit for each of the sixteen bytes at `text` that is at most ',' (an unsigned comparison): the
// separators, blanks and quotes all are, letters and every byte above 127 are not.
inline unsigned lowBytes(const char *text)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
    const __m128i comma = _mm_set1_epi8(',');
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(chunk, comma), _mm_setzero_si128())));
}

// A bit for each of the sixteen bytes at `text` that is a comma.
inline unsigned commaBytes(const char *text)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(','))));
}
#endif

// The next comma or line end at or after `pos`, or `size`. Every separator lies below the
// letters, so one comparison passes over most bytes. Where the CPU allows, sixteen bytes are
// compared at once: items are a few letters long, so a byte-by-byte loop would mispredict its
// exit once per item.
BEUGUNG_UNTRACED inline qsizetype separatorAt(const char *text, qsizetype pos, qsizetype size)
{
#if defined(__SSE2__)
    for (; pos + 16 <= size; pos += 16) {
        for (unsigned low = lowBytes(text + pos); low != 0; low &= low - 1) {
            const qsizetype at = pos + std::countr_zero(low);
            if (isItemEnd(text[at]))
                return at;
        }
    }
#endif
    for (; pos < size; ++pos) {
        const char c = text[pos];
        if (static_cast<unsigned char>(c) <= ',' && isItemEnd(c))
            break;
    }
    return pos;
}

// The next double quote or line end at or after `pos`, or `size`.
BEUGUNG_UNTRACED inline qsizetype quoteEndAt(const char *text, qsizetype pos, qsizetype size)
{
    for (; pos < size; ++pos) {
        const char c = text[pos];
        if (static_cast<unsigned char>(c) <= '"' && (c == '"' || c == '\r' || c == '\n'))
            break;
    }
    return pos;
}

} // namespace item_scan

// Reads the comma- and line-separated items that index, endings and word files are made of.
// Blanks (spaces and tabs) in front of an item are skipped; an item that starts with a double quote
// runs to the next double quote or, if the quote is left open, to the end of its line, and what
// follows the closing quote up to the next separator is dropped; any other item runs to the next
// comma or line end with its trailing blanks dropped. CR LF, a lone LF and a lone CR each end a
// line. The text is at its end once the last item and the line end after it, if any, have been
// read; anything after that, an empty line included, is further items. Lines are counted as the
// file has them also for UTF-16 (which the loader does not decode), so a failure names the line
// the teacher sees: its CR LF reads as a CR, a NUL and an LF, and it may end in the NUL after an
// LF.
//
// The reader works on the file's bytes: every sign it looks for is ASCII, which in code page 1252
// means only itself and in UTF-8 is never part of another character. An item is decoded only when
// asked for (`next`, `decode`).
class ItemReader {
public:
    // A whole file, read in the encoding its bytes call for (text_decoding.h).
    explicit ItemReader(QByteArray bytes);
    // A text decoded already, as tools and tests hold it: read through its UTF-8 form.
    explicit ItemReader(const QString &text);
    // The items of `bytes` from byte `from` on, which must be where a further item starts (the
    // `position()` of a reader of the same bytes that was not at its end). Lines count from 1
    // there.
    ItemReader(QByteArray bytes, TextEncoding encoding, qsizetype from);

    // A comma always has an item after it, so "a," ends only after an empty second item.
    bool atEnd() const { return m_pos >= m_bytes.size() && !m_afterComma; }

    // The next item, or nothing when the text is at its end (reading past the end).
    std::optional<Item> next();
    // The same without decoding, for an item that is only looked at or kept as a place.
    std::optional<ItemView> nextView() { return atEnd() ? std::nullopt : std::optional(read()); }
    // The next item, when the text is not at its end. Inline and without an optional in between:
    // it runs for every item of a course.
    Q_ALWAYS_INLINE ItemView read();
    // The next items at once, when they are plain words (no blank, quote or empty item)
    // separated by commas, within the next 32 bytes: an entry on its line, from one look at its
    // bytes. Otherwise nothing is read (the views may be overwritten), and it returns false.
    template <typename... Views> Q_ALWAYS_INLINE bool readPlain(Views &...items);

    // The text of an item view (or of any piece cut at ASCII bytes).
    QString decode(QByteArrayView piece) const { return decodeExercisePiece(piece, m_encoding); }
    // How many characters (UTF-16 code units) `piece` decodes to.
    qsizetype length(QByteArrayView piece) const;

    const QByteArray &bytes() const { return m_bytes; }
    TextEncoding encoding() const { return m_encoding; }
    // The byte at which reading the next item starts.
    qsizetype position() const { return m_pos; }

    // The line the next item starts on.
    int currentLine() const { return m_line; }

    // The number of the line in which the text ends, for messages about reading past the end.
    int lineAtEnd() const;

private:
    void consumeSeparator();

    QByteArray m_bytes;
    TextEncoding m_encoding = TextEncoding::CodePage1252;
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_afterComma = false;
};

inline void ItemReader::consumeSeparator()
{
    const char *text = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    if (m_pos >= size)
        return;
    const char c = text[m_pos++];
    if (c == ',') {
        m_afterComma = true;
        return;
    }
    if (c == '\r' && m_pos < size) {
        if (text[m_pos] == '\n') {
            ++m_pos;
        } else if (text[m_pos] == '\0' && m_pos + 1 < size && text[m_pos + 1] == '\n')
            [[unlikely]] {
            return; // UTF-16's CR LF: the LF ends the line
        }
    } else if (c == '\n' && m_pos + 1 == size && text[m_pos] == '\0') [[unlikely]] {
        return; // the last byte of UTF-16LE's last line end, which opens no line
    }
    ++m_line;
}

Q_ALWAYS_INLINE ItemView ItemReader::read()
{
    Q_ASSERT(!atEnd());
    m_afterComma = false;
    const char *text = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const int line = m_line;
#if defined(__SSE2__)
    // Most items are a word and its separator within sixteen bytes, with no blank or quote: then
    // the first low byte after the item's first byte is its end.
    if (m_pos + 16 <= size) {
        const unsigned low = item_scan::lowBytes(text + m_pos);
        if ((low & 1) == 0 && low != 0) {
            const qsizetype start = m_pos;
            const qsizetype end = start + std::countr_zero(low);
            if (item_scan::isItemEnd(text[end])) {
                m_pos = end;
                consumeSeparator();
                return ItemView{QByteArrayView(text + start, end - start), line, false};
            }
        }
    }
#endif
    qsizetype pos = m_pos;
    while (pos < size && item_scan::isBlank(text[pos]))
        ++pos;
    const bool quoted = pos < size && text[pos] == '"';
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
    m_pos = pos;
    consumeSeparator();
    return ItemView{QByteArrayView(text + start, end - start), line, quoted};
}

#if defined(__SSE2__)
namespace item_scan {

// Plain items one after the other in 32 bytes, by the bits of their low bytes and commas.
struct PlainItems {
    const char *text;
    quint64 low;
    quint64 commas;
    int start = 0;
    int end = 0;

    // The next item, which must be followed by a comma unless it is the last one.
    Q_ALWAYS_INLINE bool next(ItemView &item, bool last, int line)
    {
        // Each item starts with a byte that is not low and ends at the next low byte.
        if (low == 0 || (low & (quint64(1) << start)) != 0)
            return false;
        end = std::countr_zero(low);
        if (last ? !isItemEnd(text[end]) : (commas & (quint64(1) << end)) == 0)
            return false;
        item = ItemView{QByteArrayView(text + start, end - start), line, false};
        low &= low - 1;
        start = end + 1;
        return true;
    }
};

} // namespace item_scan
#endif

template <typename... Views> Q_ALWAYS_INLINE bool ItemReader::readPlain(Views &...items)
{
#if defined(__SSE2__)
    const char *text = m_bytes.constData() + m_pos;
    if (m_pos + 32 > m_bytes.size())
        return false;
    item_scan::PlainItems plain{
        text, item_scan::lowBytes(text) | quint64(item_scan::lowBytes(text + 16)) << 16,
        item_scan::commaBytes(text) | quint64(item_scan::commaBytes(text + 16)) << 16};
    std::size_t left = sizeof...(items);
    if (!(plain.next(items, --left == 0, m_line) && ...))
        return false;
    m_afterComma = false;
    m_pos += plain.end;
    consumeSeparator();
    return true;
#else
    return false;
#endif
}
