// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/word_list.h"

#include <QtGlobal>
#include <algorithm>
#include <stdexcept>
#include <utility>

void WordList::dropTextAfterLastWord()
{
    // The words reach at least to the last one's end: when even that leaves little unused text,
    // no other word need be looked at.
    if (!m_words.isEmpty()) {
        const StoredWord &last = m_words.constLast();
        const qsizetype lastEnd = std::max(last.nominativeStart + last.nominativeLength,
                                           last.stemStart + last.stemLength);
        if (m_text.size() - lastEnd <= std::max<qsizetype>(4096, lastEnd))
            return;
    }
    qsizetype end = 0;
    for (const StoredWord &word : std::as_const(m_words))
        end = std::max<qsizetype>(end, std::max(word.nominativeStart + word.nominativeLength,
                                                word.stemStart + word.stemLength));
    // Only worth a reallocation when most of the text is unused.
    if (m_text.size() - end > std::max<qsizetype>(4096, end)) {
        m_text.truncate(end);
        m_text.squeeze();
    }
}

std::vector<WordEntry> WordList::entries() const
{
    std::vector<WordEntry> copies;
    copies.reserve(m_words.size());
    for (const StoredWord &word : m_words)
        copies.push_back(viewOf(word).entry());
    return copies;
}

WordView WordList::at(std::size_t i) const
{
    if (i >= size())
        throw std::out_of_range("WordList::at");
    return (*this)[i];
}

bool WordList::operator==(const WordList &other) const
{
    if (m_words.size() != other.m_words.size())
        return false;
    // Lists read from the same text are equal at once; any others word by word.
    if (m_words == other.m_words && m_text == other.m_text)
        return true;
    for (std::size_t i = 0; i < size(); ++i) {
        const WordView a = (*this)[i];
        const WordView b = other[i];
        if (a.nominative != b.nominative || a.stem != b.stem || a.gender != b.gender)
            return false;
    }
    return true;
}

WordView WordList::viewOf(const StoredWord &word) const
{
    const QStringView text(m_text);
    return {text.sliced(word.nominativeStart, word.nominativeLength),
            text.sliced(word.stemStart, word.stemLength), word.gender};
}
