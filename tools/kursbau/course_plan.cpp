// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_plan.h"

#include "data/code_page_1252.h"
#include "tools/shared/course_text.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Through the project's converter, which Windows has too (its Qt knows no "windows-1252").
bool fitsCodePage1252(const QString &text)
{
    return !text.contains(u'?') && decodeCodePage1252(encodeCodePage1252(text)) == text;
}

} // namespace

QString fileAndLine(const QString &fileName, int line)
{
    return u" (Datei "_s + fileName + u", Zeile "_s + QString::number(line) + u')';
}

WordEntry wordOf(const PlacedNoun &noun)
{
    return {noun.entry.nominative, noun.placement.stem, noun.entry.gender};
}

std::vector<const PlacedNoun *> CoursePlan::nounsOf(CourseSet set) const
{
    std::vector<const PlacedNoun *> result;
    for (const PlacedNoun &noun : nouns) {
        if (noun.placement.set == set)
            result.push_back(&noun);
    }
    return result;
}

CoursePlan planCourse(const QString &fileName, const QString &text)
{
    CoursePlan plan;
    static const QRegularExpression lineEnds(u"\r\n|\n|\r"_s);
    const QStringList lines = text.split(lineEnds);
    // Per set: each nominative's first line, and how many words it holds.
    std::array<QHash<QString, int>, courseSetCount> firstLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const QString where = fileAndLine(fileName, lineNumber);
        const VocabularyLine read = readVocabularyLine(lines.at(i));
        if (const auto *problem = std::get_if<LineProblem>(&read)) {
            plan.warnings << u"Warnung: Zeile ausgelassen: "_s + problem->text + where;
            continue;
        }
        const auto *entry = std::get_if<VocabularyEntry>(&read);
        if (!entry)
            continue;
        const auto placed = placeNoun(*entry);
        if (const auto *problem = std::get_if<PlacementProblem>(&placed)) {
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative) + u" ausgelassen: "_s +
                                 problem->text + where;
            continue;
        }
        const Placement &placement = std::get<Placement>(placed);
        if (!fitsCodePage1252(entry->nominative) || !fitsCodePage1252(placement.stem)) {
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative) +
                                 u" ausgelassen: Zeichen außerhalb der Codepage 1252, die der "
                                 u"Trainer liest"_s +
                                 where;
            continue;
        }
        const CourseSetInfo &info = courseSetInfo(placement.set);
        QHash<QString, int> &seen = firstLines.at(static_cast<std::size_t>(placement.set));
        if (const auto first = seen.constFind(entry->nominative); first != seen.cend()) {
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative) +
                                 u" ausgelassen: steht schon in Zeile "_s +
                                 QString::number(first.value()) + where;
            continue;
        }
        if (seen.size() >= DeclensionSet::maxWords) {
            plan.warnings << u"Warnung: "_s + quoted(entry->nominative) +
                                 u" ausgelassen: der Satz "_s + quoted(info.name) +
                                 u" hat schon 255 Wörter, mehr liest der "
                                 u"Trainer nicht"_s +
                                 where;
            continue;
        }
        seen.insert(entry->nominative, lineNumber);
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
