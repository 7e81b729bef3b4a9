// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/word_list.h"

#include <QtGlobal>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

qint32 offsetIn(const QString &text, QStringView part)
{
    const qsizetype offset = part.data() - text.constData();
    Q_ASSERT(offset >= 0 && offset + part.size() <= text.size());
    return static_cast<qint32>(offset);
}

} // namespace

void WordList::append(QStringView nominative, QStringView stem, GenderCode gender)
{
    m_words.push_back({offsetIn(m_text, nominative), static_cast<qint32>(nominative.size()),
                       offsetIn(m_text, stem), static_cast<qint32>(stem.size()), gender});
}

void WordList::dropTextAfterLastWord()
{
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
