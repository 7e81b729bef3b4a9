#pragma once

#include <QString>
#include <optional>

// One item of an exercise file, with the line it starts on.
struct Item {
    QString text;
    int line = 0;
    bool quoted = false;
};

// An item whose text is a view into the reader's text, valid as long as the reader.
struct ItemView {
    QStringView text;
    int line = 0;
    bool quoted = false;
};

// Reads the comma- and line-separated items that index, endings and word files are made of.
// Blanks (spaces and tabs) in front of an item are skipped; an item that starts with a double quote
// runs to the next double quote or, if the quote is left open, to the end of its line, and what
// follows the closing quote up to the next separator is dropped; any other item runs to the next
// comma or line end with its trailing blanks dropped. CR LF, a lone LF and a lone CR each end a
// line. The text is at its end once the last item and the line end after it, if any, have been
// read; anything after that, an empty line included, is further items.
class ItemReader {
public:
    explicit ItemReader(QString text);

    // A comma always has an item after it, so "a," ends only after an empty second item.
    bool atEnd() const { return m_pos >= m_text.size() && !m_afterComma; }

    // The next item, or nothing when the text is at its end (reading past the end).
    std::optional<Item> next();
    // The same without copying the text, for an item that is only looked at (a gender token).
    std::optional<ItemView> nextView();

    // The whole text the items are read from; item views point into it.
    const QString &text() const { return m_text; }

    // The line the next item starts on.
    int currentLine() const { return m_line; }

    // The number of the line in which the text ends, for messages about reading past the end.
    int lineAtEnd() const;

private:
    void consumeSeparator();
    const char16_t *characters() const;

    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_afterComma = false;
};
