// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/item_scan.h"
#include "data/text_decoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace beugung {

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

// The scans (item_scan.h) and ItemReader::read are inline: they run for every item of a course,
// and a call per item would pass each item through memory.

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
    // it runs for every item of a course. `Scan` is one of item_scan.h's; all read the same items.
    template <typename Scan = item_scan::Native> Q_ALWAYS_INLINE ItemView read();
    // The next items at once, when they are plain words (no blank, quote or empty item)
    // separated by commas, and the scan sees them at a glance (the fast one within the next 32
    // bytes): an entry on its line. Otherwise nothing is read (the views may be overwritten), and
    // it returns false.
    template <typename Scan = item_scan::Native, typename... Views>
    Q_ALWAYS_INLINE bool readPlain(Views &...items);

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

template <typename Scan> Q_ALWAYS_INLINE ItemView ItemReader::read()
{
    Q_ASSERT(!atEnd());
    m_afterComma = false;
    const char *text = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const int line = m_line;
    // Most items are a word and its separator, which the fast scan sees at a glance.
    if (const qsizetype end = Scan::wordEndAt(text, m_pos, size); end >= 0) {
        const qsizetype start = m_pos;
        m_pos = end;
        consumeSeparator();
        return ItemView{QByteArrayView(text + start, end - start), line, false};
    }
    qsizetype pos = m_pos;
    while (pos < size && item_scan::isBlank(text[pos]))
        ++pos;
    const bool quoted = pos < size && text[pos] == '"';
    qsizetype start = pos;
    qsizetype end = pos;
    if (quoted) {
        start = pos + 1;
        end = item_scan::quoteEndAt(text, start, size);
        pos = Scan::separatorAt(text, end, size); // what follows the closing quote is dropped
    } else {
        pos = Scan::separatorAt(text, pos, size);
        end = pos;
        while (end > start && item_scan::isBlank(text[end - 1]))
            --end;
    }
    m_pos = pos;
    consumeSeparator();
    return ItemView{QByteArrayView(text + start, end - start), line, quoted};
}

template <typename Scan, typename... Views>
Q_ALWAYS_INLINE bool ItemReader::readPlain(Views &...items)
{
    typename Scan::PlainItems plain;
    if (!Scan::PlainItems::open(plain, m_bytes.constData(), m_pos, m_bytes.size()))
        return false;
    std::size_t left = sizeof...(items);
    if (!(plain.next(items, --left == 0, m_line) && ...))
        return false;
    m_afterComma = false;
    m_pos += plain.end;
    consumeSeparator();
    return true;
}

} // namespace beugung
