// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/word_list.h"

#include <QtGlobal>
#include <algorithm>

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
    for (const StoredWord &word : m_words)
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

WordView WordList::viewOf(const StoredWord &word) const
{
    const QStringView text(m_text);
    return {text.sliced(word.nominativeStart, word.nominativeLength),
            text.sliced(word.stemStart, word.stemLength), word.gender};
}
