// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/item_reader.h"

#include <algorithm>

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

ItemReader::ItemReader(QString text) : m_text(std::move(text))
{
    // A QString's characters end in a '\0' past its size, unless it was made from raw data;
    // utf16() gives such a one its own terminated copy. separatorAt stops at that '\0'.
    m_text.utf16();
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
