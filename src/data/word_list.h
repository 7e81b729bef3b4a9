// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/word_entry.h"

#include <QList>
#include <QString>
#include <cstddef>
#include <iterator>
#include <vector>

// The words of one declension set, held flat: the decoded word file in one string, and for each
// word the place of its nominative and stem in it. A load thus makes a handful of allocations per
// file instead of three per word. Copies share the text and the places, which stay valid in every
// copy.
class WordList {
public:
    WordList() = default;
    // Holds `text`; words are added by their views into it.
    explicit WordList(QString text) : m_text(std::move(text)) {}

    // `nominative` and `stem` must be views into the text this list holds. Inline: it runs for
    // every word of a course.
    void append(QStringView nominative, QStringView stem, GenderCode gender)
    {
        m_words.emplaceBack(StoredWord{offsetIn(nominative), static_cast<qint32>(nominative.size()),
                                       offsetIn(stem), static_cast<qint32>(stem.size()), gender});
    }
    void reserve(std::size_t count) { m_words.reserve(static_cast<qsizetype>(count)); }
    // Drops whatever text lies after the last word, so a long comment after the "#" line is not
    // held for as long as the set.
    void dropTextAfterLastWord();

    std::size_t size() const { return static_cast<std::size_t>(m_words.size()); }
    bool empty() const { return m_words.empty(); }
    WordView operator[](std::size_t i) const { return viewOf(m_words[static_cast<qsizetype>(i)]); }
    WordView at(std::size_t i) const;
    // Copies that own their texts, for tools and tests that keep or compare them.
    std::vector<WordEntry> entries() const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = WordView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = WordView;

        const_iterator() = default;
        const_iterator(const WordList *list, std::size_t i) : m_list(list), m_i(i) {}
        WordView operator*() const { return (*m_list)[m_i]; }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_i;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_i == other.m_i; }

    private:
        const WordList *m_list = nullptr;
        std::size_t m_i = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The same words in the same order, wherever their texts are held.
    bool operator==(const WordList &other) const;

private:
    struct StoredWord {
        qint32 nominativeStart;
        qint32 nominativeLength;
        qint32 stemStart;
        qint32 stemLength;
        GenderCode gender;

        bool operator==(const StoredWord &) const = default;
    };

    WordView viewOf(const StoredWord &word) const;
    qint32 offsetIn(QStringView part) const
    {
        const qsizetype offset = part.data() - m_text.constData();
        Q_ASSERT(offset >= 0 && offset + part.size() <= m_text.size());
        return static_cast<qint32>(offset);
    }

    // Both implicitly shared: a set that names a file again shares its words without a copy.
    QString m_text;
    QList<StoredWord> m_words;
};
