#include "data/item_reader.h"

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

} // namespace

ItemReader::ItemReader(QString text) : m_text(std::move(text)) {}

bool ItemReader::atLineEnd() const { return isLineEnd(m_text.at(m_pos)); }

void ItemReader::skipBlanks()
{
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
        ++m_pos;
}

void ItemReader::skipToSeparator()
{
    while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !atLineEnd())
        ++m_pos;
}

void ItemReader::consumeSeparator()
{
    if (m_pos >= m_text.size())
        return;
    const QChar c = m_text.at(m_pos++);
    if (c == u',') {
        m_afterComma = true;
        return;
    }
    if (c == u'\r' && m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
        ++m_pos;
    ++m_line;
}

std::optional<Item> ItemReader::next()
{
    if (atEnd())
        return std::nullopt;
    m_afterComma = false;
    skipBlanks();
    Item item;
    item.line = m_line;
    if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
        const qsizetype start = ++m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos) != u'"' && !atLineEnd())
            ++m_pos;
        item.text = m_text.mid(start, m_pos - start);
        item.quoted = true;
        skipToSeparator();
    } else {
        const qsizetype start = m_pos;
        skipToSeparator();
        qsizetype end = m_pos;
        while (end > start && isBlank(m_text.at(end - 1)))
            --end;
        item.text = m_text.mid(start, end - start);
    }
    consumeSeparator();
    return item;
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
    if (!m_text.isEmpty() && isLineEnd(m_text.back()))
        --line;
    return line;
}
