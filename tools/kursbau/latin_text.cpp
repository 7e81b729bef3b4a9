// SPDX-License-Identifier: GPL-3.0-or-later
#include "latin_text.h"

#include <algorithm>

QString withoutLengthMarks(const QString &text)
{
    // Most lists are plain letters; normalising them costs more than the rest of a line.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    QString decomposed = text.normalized(QString::NormalizationForm_D);
    decomposed.remove(QChar(0x0304)); // combining macron
    decomposed.remove(QChar(0x0306)); // combining breve
    return decomposed.normalized(QString::NormalizationForm_C);
}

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
    QString key = word.toLower();
    key.replace(u'j', u'i');
    return key;
}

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

QList<QStringView> textLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.sliced(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.sliced(start);
    return lines;
}
