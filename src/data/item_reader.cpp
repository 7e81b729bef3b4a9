#include "data/item_reader.h"

#include <algorithm>

// A load runs through every character of a course and yields tens of thousands of items, so the
// reader finds separators with QStringView::indexOf rather than looking at each character itself.

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

ItemReader::ItemReader(QString text) : m_text(std::move(text)) {}

qsizetype ItemReader::nextAt(NextOf &next, qsizetype from) const
{
    if (next.at < from) {
        next.at = QStringView(m_text).indexOf(QChar(next.c), from);
        if (next.at < 0)
            next.at = m_text.size();
    }
    return next.at;
}

qsizetype ItemReader::lineEndAt(qsizetype from)
{
    return std::min(nextAt(m_cr, from), nextAt(m_lf, from));
}

qsizetype ItemReader::separatorAt(qsizetype from)
{
    return std::min(nextAt(m_comma, from), lineEndAt(from));
}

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
    // Plain character access: this runs for every item of a course.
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
        end = std::min(nextAt(m_quote, start), lineEndAt(start));
        pos = separatorAt(end); // what follows the closing quote is dropped
    } else {
        pos = separatorAt(pos);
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
