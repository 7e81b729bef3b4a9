// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement.h"

#include "latin_text.h"
#include "tools/shared/course_text.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

using Result = std::variant<Placement, PlacementProblem>;

// u-declension nouns with dative and ablative plural -ubus.
const QStringList &uStemsInUbus()
{
    // The entries are in the spelling of ruleKey. The list holds masculines and feminines in -us
    // beside the neuter veru, which is why irregular() below has to cope with both endings.
    static const QStringList nouns{u"acus"_s,  u"arcus"_s,  u"lacus"_s,  u"tribus"_s, u"quercus"_s,
                                   u"artus"_s, u"partus"_s, u"specus"_s, u"portus"_s, u"veru"_s};
    return nouns;
}

// The common answer of the place functions and of placeNoun when the nominative can't be built
// from the genitive's stem by any pattern of that declension.
PlacementProblem notFitting(const VocabularyEntry &entry)
{
    return {u"der Genitiv "_s + quoted(entry.genitive) + u" passt nicht zum Nominativ "_s +
            quoted(entry.nominative) +
            u": ein Tippfehler oder ein unregelmäßiges Wort, dessen Formen kein Satz des Kurses "
            u"hat"_s};
}

// The irregular nouns of school grammar, with the forms no set of the course has. A genitive,
// where given, tells the irregular noun from a regular one written alike (vas, vadis).
struct IrregularNoun {
    // Written as ruleKey gives it, in small letters with i for j, or the comparison in irregular()
    // would never match.
    QString nominative;
    // Empty when the nominative alone is enough to know the noun.
    QString genitive;
    // German text that goes unchanged into the message to the user.
    QString forms;
};

// Iuppiter is listed with one p and with two, since the lookup compares whole words and forgives
// only capitals and j.
const std::vector<IrregularNoun> &irregularNouns()
{
    static const std::vector<IrregularNoun> nouns{
        {u"bos"_s, {}, u"Gen. Pl. boum, Dat./Abl. Pl. bobus/bubus"_s},
        {u"sus"_s, {}, u"Dat./Abl. Pl. suibus/subus"_s},
        {u"vas"_s, u"vasis"_s, u"Plural nach der o-Deklination: vasa, vasorum, vasis"_s},
        {u"nemo"_s, {}, u"Gen. nullius, Abl. nullo, kein Plural"_s},
        {u"iuppiter"_s, {}, u"Iuppiter, Iovis, Iovi, Iovem, Iove, kein Plural"_s},
        {u"iupiter"_s, {}, u"Iuppiter, Iovis, Iovi, Iovem, Iove, kein Plural"_s},
        {u"domus"_s, {}, u"Abl. Sg. domo, Akk. Pl. domos, Gen. Pl. domuum/domorum"_s},
        {u"vis"_s, {}, u"Akk. vim, Abl. vi, Plural von einem anderen Stamm: vires, virium"_s},
        {u"respublica"_s, {}, u"beide Teile werden dekliniert: rei publicae, rem publicam"_s},
        {u"iusiurandum"_s, {}, u"beide Teile werden dekliniert: iuris iurandi, iure iurando"_s},
    };
    return nouns;
}

// Runs before all other rules, because many of these nouns would otherwise pass as regular: sus,
// suis would reach placeThird and come out as a consonant stem. An empty result only means that
// the later rules may go on.
std::optional<PlacementProblem> irregular(const VocabularyEntry &entry)
{
    // With this key Juppiter is found as iuppiter and jusjurandum as iusiurandum.
    const QString lower = ruleKey(entry.nominative);
    for (const IrregularNoun &noun : irregularNouns()) {
        // vas, vasis is caught here, while vas, vadis fails the test on the genitive and goes on
        // to the third declension.
        if (lower == noun.nominative &&
            (noun.genitive.isEmpty() || ruleKey(entry.genitive) == noun.genitive))
            return PlacementProblem{u"unregelmäßig: "_s + noun.forms +
                                    u" – kein Satz des Kurses hat diese Formen"_s};
    }
    // Only with the genitive of the u-declension: acus, aceris (chaff) is a regular neuter.
    const bool uGenitive =
        entry.genitive.compare(entry.nominative, Qt::CaseInsensitive) == 0 ||
        entry.genitive.compare(entry.nominative + u's', Qt::CaseInsensitive) == 0;
    // The message builds the plural from the noun's own spelling: lacus loses two letters and
    // gives lacubus, veru loses one and gives verubus.
    if (uGenitive && uStemsInUbus().contains(lower))
        return PlacementProblem{u"unregelmäßig: Dat./Abl. Pl. "_s +
                                entry.nominative.chopped(lower.endsWith(u"us"_s) ? 2 : 1) +
                                u"ubus – kein Satz des Kurses hat diese Formen"_s};
    return std::nullopt;
}

// Greek nouns keep Greek endings (Aeneas, Aenean; Delos, Delon; lampas, lampados).
std::optional<QString> greek(const VocabularyEntry &entry)
{
    // These tests only improve the message. Without them cometes, cometae or Delos, Deli would be
    // reported as a genitive that does not fit, although nothing is mistyped.
    const QString &nominative = entry.nominative;
    const QString &genitive = entry.genitive;
    // Whether the nominative is the genitive's stem (the genitive less `ending` letters) and one
    // of `ends`.
    auto nominativeOf = [&](qsizetype ending, std::initializer_list<QStringView> ends) {
        // At least one letter of stem has to remain; an empty stem would be the beginning of any
        // nominative.
        if (genitive.size() <= ending)
            return false;
        const QStringView stem = QStringView(genitive).chopped(ending);
        if (!nominative.startsWith(stem))
            return false;
        // What follows the stem must be one of the endings exactly. Aeneae less two letters is
        // Aene, which leaves "as" of Aeneas; rosae leaves "a" of rosa, which is not listed, so the
        // Latin noun goes on.
        const QStringView end = QStringView(nominative).sliced(stem.size());
        return std::find(ends.begin(), ends.end(), end) != ends.end();
    };
    if (genitive.endsWith(u"ae"_s) && nominativeOf(2, {u"as", u"es", u"e"}))
        return u"griechisch dekliniert wie Aeneas, Aeneae oder cometes, cometae (Akk. Sg. -an, "
               u"-en)"_s;
    if (genitive.endsWith(u'i') && nominativeOf(1, {u"os", u"on"}))
        return u"griechisch dekliniert wie Delos, Deli (Akk. Sg. -on)"_s;
    if (genitive.endsWith(u"os"_s) && genitive.size() > 2 && !genitive.endsWith(u"orum"_s))
        return u"griechischer Genitiv auf -os wie lampas, lampados"_s;
    // The genitive has to be the nominative plus a single s, as Penelope and Penelopes are.
    if (genitive.endsWith(u"es"_s) && genitive.size() == nominative.size() + 1 &&
        genitive.startsWith(nominative))
        return u"griechischer Genitiv auf -es wie Penelope, Penelopes"_s;
    return std::nullopt;
}

// Third-declension nouns whose genitive plural is -um although the rules below say -ium.
const QStringList genitivePluralUm{u"pater"_s,     u"mater"_s, u"frater"_s,
                                   u"accipiter"_s, u"canis"_s, u"iuvenis"_s,
                                   u"senex"_s,     u"panis"_s, u"vates"_s};
// ... and those with -ium against the rules: monosyllables like nix, nivium.
const QStringList genitivePluralIum{u"nix"_s, u"lis"_s, u"dos"_s, u"faux"_s};
// Grammars give both -um and -ium: no set of the course is right for them.
const QStringList genitivePluralWavers{u"parens"_s, u"cliens"_s, u"adulescens"_s,
                                       u"mensis"_s, u"apis"_s,   u"sedes"_s,
                                       u"vulpes"_s, u"mus"_s,    u"fraus"_s};
// Equal in syllables in nominative and genitive, these would fall under the mixed declension, so
// placeThird must look here before it counts syllables.
const QStringList pureIStems{u"turris"_s, u"puppis"_s, u"securis"_s,
                             u"febris"_s, u"sitis"_s,  u"tussis"_s};
// Neuters in -ar and -al whose stem is a consonant stem after all.
const QStringList consonantNeutersInArAl{u"far"_s, u"sal"_s, u"hepar"_s, u"iubar"_s, u"baccar"_s};

// True for urb- (urbs) and noct- (nox), false for reg- (rex). A stem of one letter is never
// enough.
bool endsInTwoConsonants(const QString &stem)
{
    return stem.size() >= 2 && !isLatinVowel(stem.back()) &&
           !isLatinVowel(stem.at(stem.size() - 2));
}

// The two words share their beginning as the forms of one noun do: rex, regis; iter, itineris.
bool sharesBeginning(const QString &nominative, const QString &stem)
{
    // Two equal letters are asked for, fewer where the words are too short: os, oris has a
    // nominative of two letters, so needed is 1 and the o suffices. For rex and reg- it is 2, met
    // by "re". It never drops to 0 for a stem that has letters, so unrelated words can't pass.
    const qsizetype needed =
        std::min<qsizetype>({2, stem.size(), std::max<qsizetype>(1, nominative.size() - 1)});
    qsizetype shared = 0;
    while (shared < std::min(nominative.size(), stem.size()) &&
           nominative.at(shared).toLower() == stem.at(shared).toLower())
        ++shared;
    return shared >= needed;
}

// The nominative is compared with what the stem would give in each pattern, and the gender is
// tested only after a pattern fits, so the message can name the real conflict. `stem` is the
// genitive less its -i.
Result placeSecond(const VocabularyEntry &entry, const QString &stem)
{
    const QString &nominative = entry.nominative;
    // Any gender but neuter is accepted, since feminines such as humus are declined like dominus.
    if (nominative == stem + u"us"_s) {
        if (entry.gender == GenderCode::Neuter)
            return PlacementProblem{u"Neutrum auf -us der o-Deklination (wie vulgus): kein Satz "
                                    u"des Kurses passt"_s};
        return Placement{CourseSet::OUs, stem, u"Genitiv auf -i, Nominativ auf -us"_s};
    }
    if (nominative == stem + u"um"_s) {
        if (entry.gender != GenderCode::Neuter)
            return PlacementProblem{u"Wörter auf -um der o-Deklination sind Neutra, angegeben ist "
                                    u"ein anderes Geschlecht"_s};
        return Placement{CourseSet::OUm, stem, u"Genitiv auf -i, Neutrum auf -um"_s};
    }
    const bool masculine = entry.gender == GenderCode::Masculine;
    // The stem equals the whole nominative when the e stays: puer, pueri has the stem puer. The
    // ending is tested too, so that other words equal to their stem don't slip in.
    if (nominative == stem && (nominative.endsWith(u"er"_s) || nominative.endsWith(u"ir"_s))) {
        if (!masculine)
            return PlacementProblem{u"Wörter auf -er/-ir der o-Deklination sind Maskulina"_s};
        return Placement{CourseSet::OErPuer, stem,
                         nominative.endsWith(u"ir"_s)
                             ? u"Genitiv auf -i, Nominativ auf -ir (wie vir)"_s
                             : u"Genitiv auf -i, das e des Nominativs bleibt (wie puer)"_s};
    }
    // Here the e drops out: ager less two letters plus r is agr, the stem of agri.
    if (nominative.endsWith(u"er"_s) && stem == nominative.chopped(2) + u'r') {
        if (!masculine)
            return PlacementProblem{u"Wörter auf -er der o-Deklination sind Maskulina"_s};
        return Placement{CourseSet::OErAger, stem,
                         u"Genitiv auf -i, das e des Nominativs fällt aus (wie ager)"_s};
    }
    return notFitting(entry);
}

// The order of the tests is the rule: refusals first, then the neuters, then the listed
// exceptions, and only then the general rules on syllables and stem endings. An exception moved
// below the general rules would no longer be reached. The lists are searched by ruleKey, while the
// stem keeps the spelling of the entry.
Result placeThird(const VocabularyEntry &entry, const QString &stem)
{
    const QString &nominative = entry.nominative;
    const QString lower = ruleKey(nominative);
    // Catches a genitive that belongs to another word; whether it is merely too short is tested
    // next, since orator and or- agree in their first two letters.
    if (!sharesBeginning(nominative, stem))
        return notFitting(entry);
    // No stem of the third declension is more than two letters shorter than its nominative
    // (senex, senis): "orator, oris" is an abbreviation written without its dash.
    if (stem.size() + 2 < nominative.size())
        return PlacementProblem{u"der Genitiv "_s + quoted(entry.genitive) +
                                u" ist zu kurz für den Nominativ "_s + quoted(nominative) +
                                u"; ist er abgekürzt, dann bitte mit Bindestrich: -"_s +
                                entry.genitive};
    // Must precede the rules that would decide for one form: parens has the stem parent- and would
    // become mixed, mus with mur- a consonant stem.
    if (genitivePluralWavers.contains(lower))
        return PlacementProblem{u"der Genitiv Plural schwankt zwischen -um und -ium; kein Satz "
                                u"des Kurses ist eindeutig richtig"_s};

    // Neuters are settled completely in this block, so the lists and rules after it see masculine,
    // feminine and common nouns only.
    if (entry.gender == GenderCode::Neuter) {
        const bool iStemEnd =
            lower.endsWith(u'e') || lower.endsWith(u"al"_s) || lower.endsWith(u"ar"_s);
        // mare, animal and exemplar are placed here; sal, salis ends alike but is listed, and
        // falls through to the consonant stems.
        if (iStemEnd && !consonantNeutersInArAl.contains(lower))
            return Placement{CourseSet::IStemN, stem,
                             u"Genitiv auf -is, Neutrum auf -e, -al oder -ar: i-Stamm"_s};
        if (endsInTwoConsonants(stem))
            return PlacementProblem{u"Neutrum mit Stamm auf zwei Konsonanten (wie os, ossium): "
                                    u"kein Satz des Kurses passt"_s};
        return Placement{CourseSet::ConsonantN, stem,
                         u"Genitiv auf -is, Neutrum mit konsonantischem Stamm"_s};
    }
    // pater has the stem patr- and canis has as many syllables as its genitive, so both would
    // otherwise be taken for the mixed declension.
    if (genitivePluralUm.contains(lower))
        return Placement{CourseSet::ConsonantMf, stem,
                         u"Genitiv auf -is; Ausnahme mit Genitiv Plural auf -um (wie pater, "
                         u"canis, senex)"_s};
    if (pureIStems.contains(lower)) {
        if (entry.gender != GenderCode::Feminine)
            return PlacementProblem{u"reine i-Stämme wie turris sind Feminina"_s};
        return Placement{CourseSet::IStemF, stem,
                         u"Genitiv auf -is; reiner i-Stamm (Akk. -im, Abl. -i) wie turris"_s};
    }
    // civis, civis has two vowel groups in both forms and nubes, nubis as well, so they are mixed.
    // miles, militis has two against three and goes on to the stem tests.
    const bool parisyllabic = (lower.endsWith(u"is"_s) || lower.endsWith(u"es"_s)) &&
                              vowelGroupCount(nominative) == vowelGroupCount(entry.genitive);
    if (parisyllabic)
        return Placement{CourseSet::Mixed, stem,
                         u"Genitiv auf -is, gleichsilbig auf -is/-es: Mischdeklination"_s};
    // urbs, urbis is not equal in syllables but has the stem urb-, which makes it mixed.
    if (endsInTwoConsonants(stem))
        return Placement{CourseSet::Mixed, stem,
                         u"Genitiv auf -is, Stamm auf zwei Konsonanten: Mischdeklination"_s};
    // Needed because niv- ends in a single consonant, so nix would otherwise reach the last line
    // and get a genitive plural in -um.
    if (genitivePluralIum.contains(lower))
        return Placement{CourseSet::Mixed, stem,
                         u"Genitiv auf -is; Genitiv Plural auf -ium (wie nix, nivium)"_s};
    // What no rule above has claimed, such as rex, regis or miles, militis.
    return Placement{CourseSet::ConsonantMf, stem, u"Genitiv auf -is, konsonantischer Stamm"_s};
}

// Takes the genitive less its -us: manus gives man- and cornus gives corn-. The nominative then
// decides between -us and -u, and the gender has to agree with it. Nouns with -ubus have already
// been turned away by irregular().
Result placeFourth(const VocabularyEntry &entry, const QString &stem)
{
    if (entry.nominative == stem + u"us"_s) {
        if (entry.gender == GenderCode::Neuter)
            return PlacementProblem{u"Neutra der u-Deklination enden auf -u (wie cornu)"_s};
        return Placement{CourseSet::UMf, stem, u"Genitiv auf -us: u-Deklination"_s};
    }
    if (entry.nominative == stem + u"u"_s) {
        if (entry.gender != GenderCode::Neuter)
            return PlacementProblem{u"Wörter auf -u der u-Deklination sind Neutra"_s};
        return Placement{CourseSet::UN, stem,
                         u"Genitiv auf -us, Neutrum auf -u (wie cornu, genu)"_s};
    }
    return notFitting(entry);
}

} // namespace

// The genitive's ending picks the declension, and what remains of it is the stem that the
// nominative is checked against. Before that come the refusals: irregular nouns, plural genitives,
// names and Greek nouns. The entry needs a nominative with at least one letter, because its first
// one is read, and the genitive must be written out in full. A Placement carries the set, the stem
// and the German rule that decided.
std::variant<Placement, PlacementProblem> placeNoun(const VocabularyEntry &entry)
{
    const QString &genitive = entry.genitive;
    const QString &nominative = entry.nominative;
    // Asked before the test for capitals, so Iuppiter is explained by its forms and not merely
    // refused as a name.
    if (std::optional<PlacementProblem> problem = irregular(entry))
        return *problem;
    static const QStringList pluralEndings{u"arum"_s, u"orum"_s, u"erum"_s, u"uum"_s, u"um"_s};
    // arma, armorum ends here. No later branch takes a genitive in -um, but the user would only
    // read of an unknown ending. A genitive that is nothing but the ending does not count as a
    // plural.
    for (const QString &ending : pluralEndings) {
        if (genitive.endsWith(ending) && genitive.size() > ending.size())
            return PlacementProblem{u"der Genitiv "_s + quoted(genitive) +
                                    u" ist ein Plural: ein Wort nur im Plural (wie arma) hat im "
                                    u"Kurs keinen Platz"_s};
    }
    // Every set asks the plural too, which a name does not have.
    QStringList apart;
    // The reasons are gathered, not returned at once: Aeneas, Aeneae is both a name and Greek, and
    // the message gives both, joined by a semicolon.
    if (nominative.front().isUpper())
        apart << quoted(nominative) +
                     u" ist großgeschrieben, also ein Name: ein Name hat keinen Plural, jeder Satz "
                     u"des Kurses fragt ihn aber"_s;
    if (const std::optional<QString> greekForms = greek(entry))
        apart << *greekForms;
    if (!apart.isEmpty())
        return PlacementProblem{apart.join(u"; "_s)};
    // Cuts the ending off the genitive. The size tests in the branches below make sure that a stem
    // of at least one letter remains.
    auto stemBefore = [&](qsizetype endingSize) { return genitive.chopped(endingSize); };
    if (genitive.endsWith(u"ae"_s) && genitive.size() > 2) {
        if (nominative != stemBefore(2) + u'a')
            return notFitting(entry);
        return Placement{CourseSet::A, stemBefore(2), u"Genitiv auf -ae: a-Deklination"_s};
    }
    // Must stand before the branch for -i, which would take these genitives too. The test on the
    // nominative lets deus, dei pass on to it, where the stem de- plus -us fits the o-declension;
    // dies, diei stays here with the stem di-.
    if (genitive.endsWith(u"ei"_s) && nominative.endsWith(u"es"_s) && genitive.size() > 2) {
        if (nominative != stemBefore(2) + u"es"_s)
            return notFitting(entry);
        static const QStringList fullPlural{u"res"_s, u"dies"_s};
        // The check against the stem comes first, so a mistyped genitive is reported as such and
        // only a well-formed noun like spes, spei is refused for its plural.
        if (!fullPlural.contains(nominative.toLower()))
            return PlacementProblem{u"von der e-Deklination haben nur res und dies alle Formen des "
                                    u"Plurals; Wörter wie spes oder facies haben höchstens den "
                                    u"Nominativ und Akkusativ Plural"_s};
        return Placement{CourseSet::E, stemBefore(2), u"Genitiv auf -ei: e-Deklination"_s};
    }
    if (genitive.endsWith(u"is"_s) && genitive.size() > 2)
        return placeThird(entry, stemBefore(2));
    if (genitive.endsWith(u"us"_s) && genitive.size() > 2)
        return placeFourth(entry, stemBefore(2));
    // The shortest ending comes last and leaves a stem of one letter less than the genitive.
    if (genitive.endsWith(u'i') && genitive.size() > 1)
        return placeSecond(entry, stemBefore(1));
    // Reached by a genitive with none of the known endings, and by one that consists of the ending
    // alone, such as "is".
    return PlacementProblem{u"unbekannte Genitivendung bei "_s + quoted(genitive) +
                            u" (erwartet -ae, -i, -is, -us oder -ei)"_s};
}

} // namespace beugung
