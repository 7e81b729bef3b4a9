// SPDX-License-Identifier: GPL-3.0-or-later
#include "vocabulary_line.h"

#include "latin_text.h"
#include "tools/shared/course_text.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Nouns in -er of the o-declension that keep their e (puer, pueri), and compounds in -fer and
// -ger (signifer, armiger). Most others drop it (ager, agri), so a bare "-i" is completed only for
// these.
bool keepsItsE(const QString &nominative)
{
    static const QStringList nouns{u"puer"_s, u"gener"_s, u"socer"_s, u"vesper"_s, u"adulter"_s};
    const QString lower = ruleKey(nominative);
    return nouns.contains(lower) || lower.endsWith(u"ifer"_s) || lower.endsWith(u"iger"_s);
}

// The ending a bare abbreviation replaces, or nothing when the nominative keeps its end.
std::optional<QString> bareCompletion(const QString &nominative, const QString &ending)
{
    auto replacing = [&](std::initializer_list<QString> ends) -> std::optional<QString> {
        for (const QString &end : ends) {
            if (nominative.endsWith(end) && nominative.size() > end.size())
                return nominative.chopped(end.size()) + ending;
        }
        return std::nullopt;
    };
    if (ending == u"ae")
        return replacing({u"a"_s, u"as"_s, u"es"_s, u"e"_s}); // the Greek ones so as to name them
    if (ending == u"ei")
        return replacing({u"es"_s});
    if (ending == u"us")
        return replacing({u"us"_s, u"u"_s});
    if (ending == u"i") {
        if (nominative.endsWith(u"ir"_s) || keepsItsE(nominative))
            return nominative + ending; // vir, -ī; puer, -ī
        if (nominative.endsWith(u"er"_s))
            return std::nullopt; // ager, -ī: agrī or agerī, the list does not say
        return replacing({u"us"_s, u"um"_s});
    }
    if (ending == u"is") {
        if (auto replaced = replacing({u"is"_s, u"es"_s, u"e"_s}))
            return replaced;
        if (nominative.endsWith(u"bs"_s) || nominative.endsWith(u"ps"_s))
            return nominative.chopped(1) + ending; // urbs, -is
        if (nominative.endsWith(u'l') || nominative.endsWith(u'r'))
            return nominative + ending; // consul, -is; animal, -is
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> completedGenitive(const QString &nominative, const QString &abbreviation)
{
    if (abbreviation.isEmpty() || nominative.isEmpty())
        return std::nullopt;
    static const QStringList bareEndings{u"ae"_s, u"ei"_s, u"us"_s, u"i"_s, u"is"_s};
    if (bareEndings.contains(abbreviation))
        return bareCompletion(nominative, abbreviation);

    const QChar first = abbreviation.front();
    // "ager, -rī" may mean agrī or agerī; "-grī" and "-erī" say which.
    if (abbreviation == u"ri" && nominative.endsWith(u"er"_s))
        return std::nullopt;
    if (!isLatinVowel(first)) {
        const qsizetype at = nominative.lastIndexOf(first);
        if (at < 1)
            return std::nullopt;
        return nominative.left(at) + abbreviation;
    }
    // The last vowel group; within it the place of the abbreviation's own first vowel, so that
    // "coniunx, -iugis" and "sanguis, -inis" keep their u.
    qsizetype end = nominative.size();
    while (end > 0 && !isLatinVowel(nominative.at(end - 1)))
        --end;
    if (end == 0)
        return std::nullopt;
    qsizetype start = end - 1;
    // The u of qu is no vowel: eques, -itis is equitis.
    auto consonantalU = [&](qsizetype i) {
        return i > 0 && nominative.at(i).toLower() == u'u' &&
               nominative.at(i - 1).toLower() == u'q';
    };
    while (start > 0 && isLatinVowel(nominative.at(start - 1)) && !consonantalU(start - 1))
        --start;
    qsizetype at = start;
    for (qsizetype i = end - 1; i >= start; --i) {
        if (nominative.at(i) == first) {
            at = i;
            break;
        }
    }
    return nominative.left(at) + abbreviation;
}

std::optional<GenderCode> genderOfToken(QStringView token)
{
    // The token without its periods, in small letters; no gender token is longer than "m/f".
    char16_t plain[4];
    qsizetype size = 0;
    for (QChar c : token) {
        if (c == u'.')
            continue;
        if (size == 4)
            return std::nullopt;
        plain[size++] = c.toLower().unicode();
    }
    const QStringView letters(plain, size);
    if (letters == u"m")
        return GenderCode::Masculine;
    if (letters == u"f")
        return GenderCode::Feminine;
    if (letters == u"n")
        return GenderCode::Neuter;
    if (letters == u"m/f" || letters == u"c")
        return GenderCode::Common;
    return std::nullopt;
}

namespace {

bool isSeparator(QChar c)
{
    // Any Unicode blank separates: lists pasted from PDFs hold no-break spaces.
    return c == u',' || c.isSpace();
}

// The words of `text` between blanks and commas.
QList<QStringView> words(QStringView text)
{
    QList<QStringView> result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || isSeparator(text[i]);
        if (end && start >= 0) {
            result << text.sliced(start, i - start);
            start = -1;
        } else if (!end && start < 0) {
            start = i;
        }
    }
    return result;
}

// A cell of a spreadsheet export, without blanks and the quotes a spreadsheet may put around it.
QStringView cell(QStringView text)
{
    QStringView trimmed = text.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(u'"') && trimmed.endsWith(u'"'))
        trimmed = trimmed.sliced(1, trimmed.size() - 2).trimmed();
    return trimmed;
}

// A line of a spreadsheet saved as text: nominative, genitive, gender and meaning in cells split
// by semicolons or tabs ("rex;regis;m;König"). Its first separator is one of them, not a comma,
// and it has the three cells a noun needs.
std::optional<QList<QStringView>> exportCells(QStringView text)
{
    const auto first = std::find_if(text.begin(), text.end(),
                                    [](QChar c) { return c == u',' || c == u';' || c == u'\t'; });
    if (first == text.end() || *first == u',')
        return std::nullopt;
    QList<QStringView> cells = text.split(*first);
    for (QStringView &part : cells)
        part = cell(part);
    if (cells.size() < 3 || cells.at(1).isEmpty())
        return std::nullopt;
    return cells;
}

} // namespace

VocabularyLine readVocabularyLine(QStringView line)
{
    QStringView text = line;
    if (const qsizetype comment = text.indexOf(u'#'); comment >= 0)
        text.truncate(comment);
    text = text.trimmed();
    if (text.isEmpty())
        return NoEntry{};

    QString nominative;
    QList<QStringView> rest;
    if (const std::optional<QList<QStringView>> cells = exportCells(text)) {
        nominative = withoutLengthMarks(cells->at(0).toString());
        // The genitive's cell may hold the gender too ("regis m."), as a dictionary line does.
        rest << words(cells->at(1)) << words(cells->at(2));
    } else {
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0)
            return LineProblem{
                u"kein Genitiv: erwartet wird „Nominativ, Genitiv Geschlecht“ oder eine Tabelle "
                u"„Nominativ;Genitiv;Geschlecht;Bedeutung“"_s};
        nominative = withoutLengthMarks(text.left(comma).trimmed().toString());
        rest = words(text.sliced(comma + 1));
    }
    if (!isSingleWord(nominative))
        return LineProblem{u"Nominativ "_s + quoted(nominative) + u" ist kein einzelnes Wort"_s};
    if (rest.isEmpty())
        return LineProblem{u"kein Genitiv bei "_s + quoted(nominative)};
    QString written = withoutLengthMarks(rest.at(0).toString());
    const bool abbreviated = written.startsWith(u'-') || written.startsWith(u'–');
    const QString letters = abbreviated ? written.mid(1) : written;
    if (!isSingleWord(letters))
        return LineProblem{u"Genitiv "_s + quoted(written) + u" ist kein einzelnes Wort"_s};
    if (rest.size() < 2)
        return LineProblem{u"kein Geschlecht bei "_s + quoted(nominative)};
    std::optional<GenderCode> gender = genderOfToken(rest.at(1));
    // "m. f." is how some dictionaries write the common gender.
    if (gender == GenderCode::Masculine && rest.size() > 2 &&
        genderOfToken(rest.at(2)) == GenderCode::Feminine)
        gender = GenderCode::Common;
    if (!gender)
        return LineProblem{u"unbekanntes Geschlecht "_s + quoted(rest.at(1).toString()) +
                           u" (erwartet m, f, n, m/f oder c.)"_s};

    VocabularyEntry entry;
    entry.nominative = nominative;
    entry.gender = *gender;
    if (abbreviated) {
        entry.writtenGenitive = u"-"_s + letters;
        const std::optional<QString> genitive = completedGenitive(nominative, letters);
        if (!genitive)
            return LineProblem{u"der abgekürzte Genitiv "_s + quoted(entry.writtenGenitive) +
                               u" lässt sich aus "_s + quoted(nominative) +
                               u" nicht ergänzen; bitte ausschreiben"_s};
        entry.genitive = *genitive;
    } else {
        entry.writtenGenitive = letters;
        entry.genitive = letters;
    }
    return entry;
}

} // namespace beugung
