// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon_check.h"

#include "data/case_table.h"
#include "drill/expected_form.h"
#include "tools/shared/course_text.h"

#include <QHash>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// The lexicon's form number (1 nominative, 2 vocative, 3 accusative, 4 genitive, 5 dative,
// 6 ablative, then the plural) of each case of the trainer's case table.
constexpr std::array<int, 10> lexiconForm{1, 4, 5, 3, 6, 7, 10, 11, 9, 12};

// Where the lexicon strays from the school grammars the course follows: the school's gender, a
// paradigm model to decline the lemma by instead, and the school's forms of some cases (case
// index of the trainer's case table, every form the school accepts), which stand in place of the
// lexicon's.
struct LexiconSlip {
    std::optional<GenderCode> gender;
    QString model;
    std::map<int, QStringList> forms;
};

const QHash<QString, LexiconSlip> &lexiconSlips()
{
    static const QHash<QString, LexiconSlip> slips{
        {u"hiems"_s, {GenderCode::Feminine, {}, {}}},
        {u"vertex"_s, {GenderCode::Masculine, {}, {}}},
        {u"arx"_s, {{}, {}, {{7, {u"arcium"_s}}}}},
        {u"pulvinar"_s, {{}, u"animal"_s, {}}},
        {u"venter"_s, {{}, {}, {{7, {u"ventrium"_s}}}}},
        {u"caro"_s, {{}, {}, {{7, {u"carnium"_s}}}}},
        {u"panis"_s, {{}, {}, {{7, {u"panum"_s}}}}},
        {u"cornu"_s, {{}, {}, {{3, {u"cornu"_s, u"cornui"_s}}}}},
        {u"genu"_s, {{}, {}, {{3, {u"genu"_s, u"genui"_s}}}}},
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

// The differences between the course's forms and one lexicon entry, in German; empty when none.
QStringList differences(const PlacedNoun &noun, const CollatinusLexicon::Noun &entry,
                        const LexiconSlip *slip)
{
    QStringList found;
    const GenderCode gender = noun.entry.gender;
    if (slip && slip->gender) {
        // School grammar decides; the list's gender may even be the lexicon's slip.
        if (*slip->gender != gender) {
            QString lexicon;
            if (entry.gender == gender)
                lexicon = u"auch das Lexikon nennt "_s + genderToken(gender) +
                          u", das ist dort ein bekannter Fehler"_s;
            else
                lexicon = u"das Lexikon nennt "_s +
                          (entry.gender ? genderToken(*entry.gender) : u"keines"_s);
            found << u"Geschlecht "_s + genderToken(gender) + u" statt "_s +
                         genderToken(*slip->gender) + u" (so die Schulgrammatik; "_s + lexicon +
                         u')';
        }
    } else if (entry.gender && !gendersAgree(gender, *entry.gender)) {
        found << u"Geschlecht "_s + genderToken(gender) + u" statt "_s + genderToken(*entry.gender);
    }
    if (entry.pluralOnly)
        found << u"im Lexikon nur im Plural"_s;
    CaseTable cases;
    cases.fill();
    const WordEntry word = wordOf(noun);
    const auto &endings = courseSetInfo(noun.placement.set).endings;
    for (int k = 1; k <= CaseTable::size; ++k) {
        const QString form = expectedForm(endings, word, k);
        QStringList known = entry.forms.at(lexiconForm.at(k - 1) - 1);
        if (slip) {
            if (const auto school = slip->forms.find(k); school != slip->forms.end()) {
                known.clear();
                for (const QString &schoolForm : school->second)
                    known << CollatinusLexicon::plain(schoolForm);
            }
        }
        if (known.contains(CollatinusLexicon::plain(form)))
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
            if (entry.isNoun)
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
