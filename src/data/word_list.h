// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/text_decoding.h"
#include "data/word_entry.h"

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

namespace beugung {

// The words of one declension set, held as their word file's bytes, undecoded, and the place in
// them where each entry starts. A word is read again from its place, and decoded, when it is
// looked at: the drill looks at one word a question, so a load keeps each word file as it was
// read and makes one allocation for its words. Copies share the bytes and the places.
//
// It looks like a container of WordEntry but holds none: operator[], at(), each step of an
// iteration and entries() parse and decode the entry anew and return it by value (references
// into the result do not outlive it). Code that looks at a word more than once keeps the entry
// it got rather than asking again.
class WordList {
public:
    WordList() = default;
    // The entries that start at `starts` in `bytes`, each read completely once already; `end` is
    // where the last one ends. Bytes after it are dropped when they are most of the file.
    WordList(QByteArray bytes, TextEncoding encoding, std::span<const quint32> starts,
             qsizetype end);

    std::size_t size() const { return static_cast<std::size_t>(m_starts.size()); }
    bool empty() const { return m_starts.empty(); }
    WordEntry operator[](std::size_t i) const { return read(m_starts[static_cast<qsizetype>(i)]); }
    WordEntry at(std::size_t i) const;
    std::vector<WordEntry> entries() const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = WordEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = WordEntry;

        const_iterator() = default;
        const_iterator(const WordList *list, std::size_t i) : m_list(list), m_i(i) {}
        WordEntry operator*() const { return (*m_list)[m_i]; }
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
    WordEntry read(quint32 start) const;

    // Both implicitly shared: a set that names a file again shares its words without a copy.
    QByteArray m_bytes;
    QList<quint32> m_starts;
    TextEncoding m_encoding = TextEncoding::CodePage1252;
};

} // namespace beugung
