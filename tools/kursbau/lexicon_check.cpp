// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon_check.h"

#include "data/case_table.h"
#include "drill/expected_form.h"

#include <QHash>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The lexicon's form number (1 nominative, 2 vocative, 3 accusative, 4 genitive, 5 dative,
// 6 ablative, then the plural) of each case of the trainer's case table.
constexpr std::array<int, 10> lexiconForm{1, 4, 5, 3, 6, 7, 10, 11, 9, 12};

struct SchoolForm {
    int caseIndex;
    QString form;
};

// Where the lexicon strays from the school grammars the course follows.
struct LexiconSlip {
    std::optional<GenderCode> gender;
    QString model;
    std::vector<SchoolForm> forms;
};

const QHash<QString, LexiconSlip> &lexiconSlips()
{
    static const QHash<QString, LexiconSlip> slips{
        {u"hiems"_s, {GenderCode::Feminine, {}, {}}},
        {u"arx"_s, {{}, {}, {{7, u"arcium"_s}}}},
        {u"pulvinar"_s, {{}, u"animal"_s, {}}},
        {u"venter"_s, {{}, {}, {{7, u"ventrium"_s}}}},
        {u"caro"_s, {{}, {}, {{7, u"carnium"_s}}}},
        {u"panis"_s, {{}, {}, {{7, u"panum"_s}}}},
        // Dative singular cornu and genu beside cornui, genui.
        {u"cornu"_s, {{}, {}, {{3, u"cornu"_s}}}},
        {u"genu"_s, {{}, {}, {{3, u"genu"_s}}}},
    };
    return slips;
}

bool gendersAgree(GenderCode course, GenderCode lexicon)
{
    if (course == lexicon)
        return true;
    // A noun of common gender may be listed under one of its two, and the other way round.
    const bool courseCommon = course == GenderCode::Common;
    const bool lexiconCommon = lexicon == GenderCode::Common;
    return (courseCommon && lexicon != GenderCode::Neuter) ||
           (lexiconCommon && course != GenderCode::Neuter);
}

QString genderText(GenderCode gender)
{
    return genderToken(gender);
}

// The differences between the course's forms and one lexicon entry, in German; empty when none.
QStringList differences(const PlacedNoun &noun, const CollatinusLexicon::Noun &entry,
                        const LexiconSlip *slip)
{
    QStringList found;
    const GenderCode gender = noun.entry.gender;
    const bool slipGender = slip && slip->gender && *slip->gender == gender;
    if (entry.gender && !slipGender && !gendersAgree(gender, *entry.gender))
        found << u"Geschlecht "_s + genderText(gender) + u" statt "_s + genderText(*entry.gender);
    if (entry.pluralOnly)
        found << u"im Lexikon nur im Plural"_s;
    CaseTable cases;
    cases.fill();
    const WordEntry word = wordOf(noun);
    const auto &endings = courseSetInfo(noun.placement.set).endings;
    for (int k = 1; k <= CaseTable::size; ++k) {
        const QString form = expectedForm(endings, word, k);
        const QString plainForm = CollatinusLexicon::plain(form);
        const QStringList &known = entry.forms.at(lexiconForm.at(k - 1) - 1);
        if (known.contains(plainForm))
            continue;
        bool school = false;
        if (slip) {
            for (const SchoolForm &schoolForm : slip->forms)
                school = school || (schoolForm.caseIndex == k &&
                                    CollatinusLexicon::plain(schoolForm.form) == plainForm);
        }
        if (school)
            continue;
        found << cases.name(k) + u' ' + form + u" statt "_s +
                     (known.isEmpty() ? u"(keine Form)"_s : known.join(u" oder "_s));
    }
    return found;
}

} // namespace

LexiconFindings checkAgainstLexicon(const CoursePlan &plan, const QString &fileName,
                                    const CollatinusLexicon &lexicon)
{
    LexiconFindings findings;
    for (const PlacedNoun &noun : plan.nouns) {
        const QString where = fileAndLine(fileName, noun.line);
        const QString &nominative = noun.entry.nominative;
        std::vector<CollatinusLexicon::Noun> entries;
        for (const CollatinusLexicon::Noun &entry : lexicon.lookUp(nominative)) {
            if (entry.gender) // the lexicon's nouns are the entries with a gender
                entries.push_back(entry);
        }
        if (entries.empty()) {
            findings.notes << u"Hinweis: „"_s + nominative +
                                  u"“ steht nicht als Substantiv im Lexikon von Collatinus"_s +
                                  where;
            continue;
        }
        const auto slipFound = lexiconSlips().constFind(nominative.toLower());
        const LexiconSlip *slip = slipFound == lexiconSlips().cend() ? nullptr : &slipFound.value();
        // The course agrees with the lexicon when it agrees with one of its homonyms; otherwise
        // the closest one (fewest differences, then the most frequent) is named.
        QStringList closest;
        qsizetype fewest = std::numeric_limits<qsizetype>::max();
        int frequency = -1;
        for (const CollatinusLexicon::Noun &listed : entries) {
            const CollatinusLexicon::Noun entry =
                slip && !slip->model.isEmpty() ? lexicon.declinedAs(listed, slip->model) : listed;
            const QStringList found = differences(noun, entry, slip);
            if (found.size() < fewest || (found.size() == fewest && entry.frequency > frequency)) {
                closest = found;
                fewest = found.size();
                frequency = entry.frequency;
            }
        }
        if (!closest.isEmpty())
            findings.warnings << u"Warnung: Das Lexikon von Collatinus weicht ab bei „"_s +
                                     nominative + u"“: "_s + closest.join(u"; "_s) + where;
    }
    return findings;
}
