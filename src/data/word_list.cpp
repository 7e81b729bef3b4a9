// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/word_list.h"

#include "data/item_reader.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace beugung {

WordList::WordList(QByteArray bytes, TextEncoding encoding, std::span<const quint32> starts,
                   qsizetype end)
    : m_bytes(std::move(bytes)), m_starts(starts.begin(), starts.end()), m_encoding(encoding)
{
    // A long comment after the "#" line is not held for as long as the set; only worth a
    // reallocation when most of the file is unused.
    if (m_bytes.size() - end > std::max<qsizetype>(4096, end)) {
        m_bytes.truncate(end);
        m_bytes.squeeze();
    }
}

WordEntry WordList::read(quint32 start) const
{
    // The entry was read whole when it was stored, so its three items are there.
    ItemReader reader(m_bytes, m_encoding, start);
    const ItemView nominative = reader.nextView().value_or(ItemView{});
    const ItemView stem = reader.nextView().value_or(ItemView{});
    const ItemView gender = reader.nextView().value_or(ItemView{});
    return {reader.decode(nominative.bytes), reader.decode(stem.bytes),
            genderFromToken(gender.bytes)};
}

WordEntry WordList::at(std::size_t i) const
{
    if (i >= size())
        throw std::out_of_range("WordList::at");
    return (*this)[i];
}

std::vector<WordEntry> WordList::entries() const
{
    return {begin(), end()};
}

bool WordList::operator==(const WordList &other) const
{
    if (m_starts.size() != other.m_starts.size())
        return false;
    // Lists read from the same bytes are equal at once; any others word by word.
    if (m_encoding == other.m_encoding && m_starts == other.m_starts && m_bytes == other.m_bytes)
        return true;
    for (std::size_t i = 0; i < size(); ++i) {
        const WordEntry a = (*this)[i];
        const WordEntry b = other[i];
        if (a.nominative != b.nominative || a.stem != b.stem || a.gender != b.gender)
            return false;
    }
    return true;
}

} // namespace beugung
