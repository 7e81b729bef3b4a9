// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/item_reader.h"

namespace beugung {

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

ItemReader::ItemReader(QByteArray bytes) : m_bytes(std::move(bytes))
{
    const ExerciseEncoding how = exerciseEncoding(m_bytes);
    m_encoding = how.encoding;
    m_pos = how.start;
}

ItemReader::ItemReader(const QString &text) : m_bytes(text.toUtf8()), m_encoding(TextEncoding::Utf8)
{
}

ItemReader::ItemReader(QByteArray bytes, TextEncoding encoding, qsizetype from)
    : m_bytes(std::move(bytes)), m_encoding(encoding), m_pos(from), m_afterComma(true)
{
    // As after a comma: an item starts here, the empty one after a final comma included.
}

std::optional<Item> ItemReader::next()
{
    const std::optional<ItemView> item = nextView();
    if (!item)
        return std::nullopt;
    return Item{decode(item->bytes), item->line, item->quoted};
}

qsizetype ItemReader::length(QByteArrayView piece) const
{
    // One character per byte in code page 1252; in UTF-8 never more characters than bytes.
    if (m_encoding == TextEncoding::CodePage1252)
        return piece.size();
    return decode(piece).size();
}

int ItemReader::lineAtEnd() const
{
    // CR LF, a lone LF and a lone CR each end a line; one at the very end closes the last line
    // rather than opening a new one. A byte-order mark holds neither. UTF-16 is counted as
    // consumeSeparator counts it.
    const QByteArrayView text(m_bytes);
    qsizetype line = 1 + text.count('\n') + text.count('\r') - text.count("\r\n") -
                     text.count(QByteArrayView("\r\0\n", 3));
    const qsizetype size = text.size();
    if ((size >= 1 && isLineEnd(text.back())) ||
        (size >= 2 && text.back() == '\0' && text[size - 2] == '\n' &&
         (size == 2 || text[size - 3] != '\r')))
        --line;
    return static_cast<int>(line);
}

} // namespace beugung
