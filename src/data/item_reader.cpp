#include "data/item_reader.h"

// A load runs through every character of a course once and yields tens of thousands of items, so
// the scans work on the characters directly, without a call per character.

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// Every separator lies below the letters, so one comparison passes over most characters.
bool isSeparator(char16_t c)
{
    return c <= u',' && (c == u',' || isLineEnd(c));
}

struct Scan {
    const char16_t *text;
    qsizetype size;
};

Scan scanOf(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), text.size()};
}

qsizetype blanksEnd(Scan s, qsizetype pos)
{
    while (pos < s.size && isBlank(s.text[pos]))
        ++pos;
    return pos;
}

qsizetype separatorAt(Scan s, qsizetype pos)
{
    for (;;) {
        while (s.text[pos] > u',') // stops at the terminating '\0' at the latest
            ++pos;
        if (pos >= s.size || isSeparator(s.text[pos]))
            return pos;
        ++pos;
    }
}

} // namespace

ItemReader::ItemReader(QString text) : m_text(std::move(text))
{
    // A QString's characters end in a '\0' past its size, unless it was made from raw data;
    // utf16() gives such a one its own terminated copy. The scans below stop at that '\0'.
    m_text.utf16();
}

void ItemReader::consumeSeparator()
{
    const Scan s = scanOf(m_text);
    if (m_pos >= s.size)
        return;
    const char16_t c = s.text[m_pos++];
    if (c == u',') {
        m_afterComma = true;
        return;
    }
    if (c == u'\r' && m_pos < s.size && s.text[m_pos] == u'\n')
        ++m_pos;
    ++m_line;
}

std::optional<ItemView> ItemReader::nextView()
{
    if (atEnd())
        return std::nullopt;
    m_afterComma = false;
    const Scan s = scanOf(m_text);
    qsizetype pos = blanksEnd(s, m_pos);
    const bool quoted = pos < s.size && s.text[pos] == u'"';
    qsizetype start = pos;
    qsizetype end = pos;
    if (quoted) {
        start = ++pos;
        while (pos < s.size && s.text[pos] != u'"' && !isLineEnd(s.text[pos]))
            ++pos;
        end = pos;
        pos = separatorAt(s, pos); // what follows the closing quote is dropped
    } else {
        pos = separatorAt(s, pos);
        end = pos;
        while (end > start && isBlank(s.text[end - 1]))
            --end;
    }
    const int line = m_line;
    m_pos = pos;
    consumeSeparator();
    return ItemView{QStringView(m_text).sliced(start, end - start), line, quoted};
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
    // A line end at the very end closes the last line rather than opening a new one.
    int line = 1;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= m_text.size() || m_text.at(i + 1) != u'\n')))
            ++line;
    }
    if (!m_text.isEmpty() && isLineEnd(m_text.back().unicode()))
        --line;
    return line;
}
