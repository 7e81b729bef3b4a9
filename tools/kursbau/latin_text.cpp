// SPDX-License-Identifier: GPL-3.0-or-later
#include "latin_text.h"

#include <algorithm>

namespace beugung {

QString withoutLengthMarks(const QString &text)
{
    // Most lists are plain letters; normalising them costs more than the rest of a line.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    // Form D splits ā into a and U+0304, so the mark can go alone; the diaeresis of ä is another
    // mark and comes back in form C.
    QString decomposed = text.normalized(QString::NormalizationForm_D);
    decomposed.remove(QChar(0x0304)); // combining macron
    decomposed.remove(QChar(0x0306)); // combining breve
    return decomposed.normalized(QString::NormalizationForm_C);
}

// Blanks, hyphens, digits and combining marks all fail, and so does empty text.
bool isSingleWord(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!c.isLetter())
            return false;
    }
    return true;
}

// ā is not matched, so length marks must be gone before.
bool isLatinVowel(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u':
    case u'y':
    case u'ä':
    case u'ë':
    case u'ï':
    case u'ö':
    case u'ü':
        return true;
    default:
        return false;
    }
}

QString ruleKey(const QString &word)
{
    // Lower case comes first so that J is folded too: "Juno" gives "iuno".
    QString key = word.toLower();
    key.replace(u'j', u'i');
    return key;
}

// Counts runs of vowels, not syllables: "filius" gives 2, for i and iu.
int vowelGroupCount(const QString &word)
{
    int groups = 0;
    bool inGroup = false;
    for (QChar c : word) {
        const bool vowel = isLatinVowel(c);
        if (vowel && !inGroup)
            ++groups;
        inGroup = vowel;
    }
    return groups;
}

// The views point into `text`, which must outlive them. Empty text gives one empty line.
QList<QStringView> textLines(QStringView text)
{
    // Qt's search finds the line ends; a lexicon file has tens of thousands of lines.
    QList<QStringView> lines;
    qsizetype start = 0;
    qsizetype nextLf = text.indexOf(u'\n');
    qsizetype nextCr = text.indexOf(u'\r');
    while (nextLf >= 0 || nextCr >= 0) {
        const qsizetype end = nextLf < 0 ? nextCr : nextCr < 0 ? nextLf : std::min(nextLf, nextCr);
        lines << text.sliced(start, end - start);
        start = end + 1;
        // CR LF is one line end: in "a\r\nb" start goes from 2 to 3.
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
        // Searching again only once passed avoids rescanning the text for every line.
        if (nextLf >= 0 && nextLf < start)
            nextLf = text.indexOf(u'\n', start);
        if (nextCr >= 0 && nextCr < start)
            nextCr = text.indexOf(u'\r', start);
    }
    lines << text.sliced(start);
    return lines;
}

} // namespace beugung
