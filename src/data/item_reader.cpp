#include "data/item_reader.h"

#include <algorithm>

// A load runs through every character of a course and yields tens of thousands of items, so the
// scans are plain loops over the characters, with one comparison for most of them.

// The scans' comparisons run once per character; traced by the fuzzer they would cost more than
// the rest of a load. Their branches are covered through the callers.
#if defined(__has_attribute)
#if __has_attribute(no_sanitize_coverage)
#define BEUGUNG_UNTRACED __attribute__((no_sanitize_coverage))
#endif
#endif
#ifndef BEUGUNG_UNTRACED
#define BEUGUNG_UNTRACED
#endif

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The next comma or line end at or after `pos`, or `size`. Every separator lies below the
// letters, so one comparison passes over most characters.
BEUGUNG_UNTRACED qsizetype separatorAt(const char16_t *text, qsizetype pos, qsizetype size)
{
    for (; pos < size; ++pos) {
        const char16_t c = text[pos];
        if (c <= u',' && (c == u',' || c == u'\r' || c == u'\n'))
            break;
    }
    return pos;
}

// The next double quote or line end at or after `pos`, or `size`.
BEUGUNG_UNTRACED qsizetype quoteEndAt(const char16_t *text, qsizetype pos, qsizetype size)
{
    for (; pos < size; ++pos) {
        const char16_t c = text[pos];
        if (c <= u'"' && (c == u'"' || c == u'\r' || c == u'\n'))
            break;
    }
    return pos;
}

} // namespace

ItemReader::ItemReader(QString text) : m_text(std::move(text)) {}

const char16_t *ItemReader::characters() const
{
    return reinterpret_cast<const char16_t *>(m_text.constData());
}

void ItemReader::consumeSeparator()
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

std::optional<ItemView> ItemReader::nextView()
{
    if (atEnd())
        return std::nullopt;
    m_afterComma = false;
    const char16_t *text = characters();
    const qsizetype size = m_text.size();
    qsizetype pos = m_pos;
    while (pos < size && isBlank(text[pos]))
        ++pos;
    const bool quoted = pos < size && text[pos] == u'"';
    qsizetype start = pos;
    qsizetype end = pos;
    if (quoted) {
        start = pos + 1;
        end = quoteEndAt(text, start, size);
        pos = separatorAt(text, end, size); // what follows the closing quote is dropped
    } else {
        pos = separatorAt(text, pos, size);
        end = pos;
        while (end > start && isBlank(text[end - 1]))
            --end;
    }
    const int line = m_line;
    m_pos = pos;
    consumeSeparator();
    return ItemView{QStringView(text + start, end - start), line, quoted};
}

std::optional<Item> ItemReader::next()
{
    const std::optional<ItemView> item = nextView();
    if (!item)
        return std::nullopt;
    return Item{item->text.toString(), item->line, item->quoted};
}

int ItemReader::lineAtEnd() const
{
    // CR LF, a lone LF and a lone CR each end a line; one at the very end closes the last line
    // rather than opening a new one.
    const QStringView text(m_text);
    qsizetype line = 1 + text.count(u'\n') + text.count(u'\r') - text.count(u"\r\n");
    if (!text.isEmpty() && isLineEnd(text.back()))
        --line;
    return static_cast<int>(line);
}
