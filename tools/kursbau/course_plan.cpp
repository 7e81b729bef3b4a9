// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_plan.h"

#include "latin_text.h"
#include "tools/shared/course_text.h"

#include "data/code_page_1252.h"
#include "data/course_reader.h"
#include "data/text_decoding.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Whether the trainer reads `text` back from the code page 1252 bytes it is written as.
bool fitsCodePage1252(const QString &text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    return decodeCodePage1252(encodeCodePage1252(text)) == text;
}

// A list saved as UTF-16 without its mark: a vocabulary list holds no NUL otherwise.
std::optional<QStringConverter::Encoding> utf16WithoutMark(QByteArrayView bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || !bytes.contains('\0'))
        return std::nullopt;
    qsizetype evenNul = 0;
    qsizetype oddNul = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        evenNul += bytes[i] == '\0';
        oddNul += bytes[i + 1] == '\0';
    }
    // Mostly Latin letters, so mostly one NUL per pair, on one side; a letter like Ā (U+0100) puts
    // a NUL on the other.
    const qsizetype pairs = bytes.size() / 2;
    if (oddNul * 2 > pairs && evenNul * 4 < oddNul)
        return QStringConverter::Utf16LE;
    if (evenNul * 2 > pairs && oddNul * 4 < evenNul)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

} // namespace

QString vocabularyText(QByteArrayView bytes)
{
    // Notepad's "Unicode" is UTF-16 with a byte-order mark; UTF-32 comes the same way.
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes);
    if (!encoding || *encoding == QStringConverter::Utf8)
        encoding = utf16WithoutMark(bytes);
    if (!encoding)
        return decodeExerciseText(bytes); // UTF-8 or code page 1252, told apart as the trainer does
    QStringDecoder decoder(*encoding);
    return decoder.decode(bytes);
}

QString fileAndLine(const QString &fileName, int line)
{
    return u" (Datei "_s + fileName + u", Zeile "_s + QString::number(line) + u')';
}

WordEntry wordOf(const PlacedNoun &noun)
{
    return {noun.entry.nominative, noun.placement.stem, noun.entry.gender};
}

std::vector<CoursePlan::FilledSet> CoursePlan::filledSets() const
{
    std::array<std::vector<const PlacedNoun *>, courseSetCount> bySet;
    for (const PlacedNoun &noun : nouns)
        bySet.at(static_cast<std::size_t>(noun.placement.set)).push_back(&noun);
    std::vector<FilledSet> sets;
    for (int s = 0; s < courseSetCount; ++s) {
        if (!bySet.at(static_cast<std::size_t>(s)).empty())
            sets.push_back(
                {static_cast<CourseSet>(s), std::move(bySet.at(static_cast<std::size_t>(s)))});
    }
    return sets;
}

CoursePlan planCourse(const QString &fileName, const QString &text)
{
    CoursePlan plan;
    const QList<QStringView> lines = textLines(text);
    // Per set: each nominative's first line with its gender, and how many words it holds.
    std::array<QHash<QString, std::pair<int, GenderCode>>, courseSetCount> firstLines;
    // ... and over all sets, each nominative's first placed line.
    QHash<QString, std::pair<int, GenderCode>> firstOfAnySet;
    const qsizetype longest = LoadLimits{}.itemLength;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const VocabularyLine read = readVocabularyLine(lines.at(i));
        if (std::holds_alternative<NoEntry>(read))
            continue;
        auto where = [&]() -> QString { return fileAndLine(fileName, lineNumber); };
        if (const auto *problem = std::get_if<LineProblem>(&read)) {
            plan.warnings << u"Warnung: Zeile ausgelassen: "_s + problem->text + where();
            continue;
        }
        const auto *entry = std::get_if<VocabularyEntry>(&read);
        if (!entry)
            continue;
        const auto placed = placeNoun(*entry);
        if (const auto *problem = std::get_if<PlacementProblem>(&placed)) {
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative) + u" ausgelassen: "_s +
                                 problem->text + where();
            continue;
        }
        const Placement &placement = std::get<Placement>(placed);
        if (!fitsCodePage1252(entry->nominative) || !fitsCodePage1252(placement.stem)) {
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative) +
                                 u" ausgelassen: Zeichen außerhalb der Codepage 1252, die der "
                                 u"Trainer liest"_s +
                                 where();
            continue;
        }
        if (entry->nominative.size() > longest || placement.stem.size() > longest) {
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative.left(40) + u"…"_s) +
                                 u" ausgelassen: länger als "_s + QString::number(longest) +
                                 u" Zeichen, mehr liest der Trainer nicht"_s + where();
            continue;
        }
        const CourseSetInfo &info = courseSetInfo(placement.set);
        auto &seen = firstLines.at(static_cast<std::size_t>(placement.set));
        // The same noun again, in its set or, with another gender, in another one (nomen,
        // nominis m. goes with the masculines, nomen, nominis n. with the neuters). With the same
        // gender in another set it is a homonym of another declension.
        std::optional<std::pair<int, GenderCode>> first;
        if (const auto inSet = seen.constFind(entry->nominative); inSet != seen.cend())
            first = inSet.value();
        else if (const auto elsewhere = firstOfAnySet.constFind(entry->nominative);
                 elsewhere != firstOfAnySet.cend() && elsewhere.value().second != entry->gender)
            first = elsewhere.value();
        if (first) {
            const auto [firstLine, firstGender] = *first;
            QString twice = u" ausgelassen: steht schon in Zeile "_s + QString::number(firstLine);
            if (firstGender != entry->gender) {
                twice += u", dort als "_s + genderToken(firstGender) + u", hier als "_s +
                         genderToken(entry->gender);
                auto mOrF = [](GenderCode g) {
                    return g == GenderCode::Masculine || g == GenderCode::Feminine;
                };
                if (mOrF(firstGender) && mOrF(entry->gender))
                    twice += u"; hat das Wort beide Geschlechter, dann einmal mit m/f"_s;
            }
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative) + twice + where();
            continue;
        }
        if (seen.size() >= DeclensionSet::maxWords) {
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative) +
                                 u" ausgelassen: der Satz "_s + quoted(info.name) +
                                 u" hat schon 255 Wörter, mehr liest der "
                                 u"Trainer nicht"_s +
                                 where();
            continue;
        }
        seen.insert(entry->nominative, {lineNumber, entry->gender});
        if (!firstOfAnySet.contains(entry->nominative))
            firstOfAnySet.insert(entry->nominative, {lineNumber, entry->gender});
        plan.nouns.push_back({lineNumber, *entry, placement});
        QString genitive = entry->genitive;
        if (entry->genitiveCompleted())
            genitive += u" (ergänzt aus "_s + entry->writtenGenitive + u')';
        plan.placementTexts << u"Zeile "_s + QString::number(lineNumber) + u": "_s +
                                   entry->nominative + u", "_s + genitive + u' ' +
                                   genderToken(entry->gender) + u" → "_s + info.name +
                                   u", Stamm "_s + placement.stem + u"-: "_s + placement.rule;
    }
    return plan;
}

} // namespace beugung
