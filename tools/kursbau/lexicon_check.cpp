// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon_check.h"

#include "data/case_table.h"
#include "data/expected_form.h"
#include "tools/shared/course_text.h"

#include <QHash>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace beugung {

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

// The lexicon's form in the noun's own spelling: where it begins like the course's form, the
// course's letters (its capital, its v or u) stand.
QString inSpellingOf(const QString &lexiconForm, const QString &courseForm)
{
    QString result = lexiconForm;
    const qsizetype shared = std::min(result.size(), courseForm.size());
    for (qsizetype i = 0; i < shared; ++i) {
        if (CollatinusLexicon::plainLetter(result.at(i)) !=
            CollatinusLexicon::plainLetter(courseForm.at(i)))
            break;
        result[i] = courseForm.at(i);
    }
    return result;
}

QString quotedForms(const QStringList &forms, const QString &courseForm)
{
    QStringList shown;
    for (const QString &form : forms)
        shown << quoted(inSpellingOf(form, courseForm));
    return shown.join(u" oder "_s);
}

// The differences between the course's forms and one lexicon entry, each a German clause that
// says which is the course's and which the lexicon's; empty when none. With `slip`, school
// grammar stands where the lexicon is known to be wrong.
QStringList differences(const PlacedNoun &noun, const CollatinusLexicon::Noun &entry,
                        const LexiconSlip *slip)
{
    QStringList found;
    const GenderCode gender = noun.entry.gender;
    const QString lexiconGender = entry.gender ? genderToken(*entry.gender) : u"keines"_s;
    if (slip && slip->gender) {
        if (*slip->gender != gender)
            found << u"der Kurs fragt das Geschlecht "_s + genderToken(gender) +
                         u", die Schulgrammatik hat "_s + genderToken(*slip->gender) +
                         (entry.gender == gender
                              ? QString(u" (das Lexikon hat auch "_s + lexiconGender +
                                        u", ist darin aber falsch)"_s)
                              : QString(u" (das Lexikon hat "_s + lexiconGender + u')'));
    } else if (entry.gender && !gendersAgree(gender, *entry.gender)) {
        found << u"der Kurs fragt das Geschlecht "_s + genderToken(gender) +
                     u", das Lexikon hat "_s + lexiconGender;
    }
    if (entry.pluralOnly)
        found << u"das Lexikon kennt das Wort nur im Plural"_s;
    CaseTable cases;
    cases.fill();
    const WordEntry word = wordOf(noun);
    const auto &endings = courseSetInfo(noun.placement.set).endings;
    bool firstForm = true;
    for (int k = 1; k <= CaseTable::size; ++k) {
        const QString form = expectedForm(endings, word, k);
        const QString plainForm = CollatinusLexicon::plain(form);
        const std::size_t m = static_cast<std::size_t>(lexiconForm.at(k - 1) - 1);
        // The first form says it in full, the others in short.
        auto asked = [&]() -> QString {
            return (firstForm ? u"der Kurs fragt im "_s : u"im "_s) + cases.name(k) + u' ' +
                   quoted(form) + u", "_s;
        };
        const QString has = firstForm ? u" hat "_s : u" "_s;
        if (slip) {
            if (const auto school = slip->forms.find(k); school != slip->forms.end()) {
                QStringList known;
                for (const QString &schoolForm : school->second)
                    known << CollatinusLexicon::plain(schoolForm);
                if (!known.contains(plainForm)) {
                    found << asked() + u"die Schulgrammatik"_s + has +
                                 quotedForms(school->second, form);
                    firstForm = false;
                }
                continue;
            }
        }
        if (entry.forms.at(m).contains(plainForm))
            continue;
        if (entry.written.at(m).isEmpty())
            found << asked() + u"das Lexikon hat dort keine Form"_s;
        else
            found << asked() + u"das Lexikon"_s + has + quotedForms(entry.written.at(m), form) +
                         (entry.irregular.at(m) ? u" (eine unregelmäßige Form)"_s : QString());
        firstForm = false;
    }
    return found;
}

QString sentences(const QStringList &clauses)
{
    QString text = clauses.join(u"; "_s);
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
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
            findings.notes << u"Hinweis: "_s + quoted(nominative) +
                                  u" steht nicht als Substantiv im Lexikon von Collatinus"_s +
                                  where;
            continue;
        }
        const auto slipFound = lexiconSlips().constFind(nominative.toLower());
        const LexiconSlip *slip = slipFound == lexiconSlips().cend() ? nullptr : &slipFound.value();
        // The course agrees with the lexicon when it agrees with one of its homonyms; otherwise
        // the closest one (fewest differences, then the most frequent) is named.
        QStringList closest;
        const CollatinusLexicon::Noun *closestEntry = nullptr;
        for (const CollatinusLexicon::Noun &listed : entries) {
            const CollatinusLexicon::Noun entry =
                slip && !slip->model.isEmpty() ? lexicon.declinedAs(listed, slip->model) : listed;
            const QStringList found = differences(noun, entry, slip);
            if (!closestEntry || found.size() < closest.size() ||
                (found.size() == closest.size() && entry.frequency > closestEntry->frequency)) {
                closest = found;
                closestEntry = &listed;
            }
        }
        if (!closest.isEmpty()) {
            findings.warnings << u"Warnung: "_s + quoted(nominative) +
                                     u", geprüft mit dem Lexikon von Collatinus: "_s +
                                     sentences(closest) + where;
            continue;
        }
        // Where the course follows school grammar against a known slip of the lexicon, say so.
        if (slip) {
            const QStringList slipped = differences(noun, *closestEntry, nullptr);
            if (!slipped.isEmpty())
                findings.notes << u"Hinweis: Bei "_s + quoted(nominative) +
                                      u" folgt der Kurs der Schulgrammatik, das Lexikon von "
                                      u"Collatinus ist dort falsch: "_s +
                                      sentences(slipped) + where;
        }
    }
    return findings;
}

} // namespace beugung
