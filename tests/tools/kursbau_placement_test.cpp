// SPDX-License-Identifier: GPL-3.0-or-later
// kursbau's reading of dictionary lines and its placement by the school rules: each noun must land
// in the set whose endings give its forms, with the stem of its genitive.
#include "data/code_page_1252.h"
#include "kursbau/course_plan.h"
#include "kursbau/placement.h"
#include "kursbau/vocabulary_line.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// One dictionary line together with what reading and placing it must give. The line may carry
// macrons, tabs, a meaning and a comment, while stem and genitive are written without macrons
// because they are compared exactly: "fīlius, fīliī m." has to come out as genitive "filii" and
// stem "fili".
struct PlacementCase {
    const char16_t *line;
    // Decides between nouns that look alike: "canis, canis m/f" belongs to ConsonantMf, "cīvis,
    // -is m./f." to Mixed and "turris, -is f." to IStemF, so the endings of nominative and
    // genitive alone do not settle the set.
    CourseSet set;
    // The genitive without its ending, not the nominative without its own: "ager, agrī" has the
    // stem "agr", and "iter, itineris" has "itiner".
    const char16_t *stem;
    const char16_t *genitive; // as completed
    GenderCode gender;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter of a failed
// case; without it the struct would be printed as raw bytes. Tabs are written as \t so that they
// stay visible in the output.
void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.line).replace(u'\t', u"\\t"_s).toStdString();
}

// Has no state of its own; TEST_P needs a class derived from TestWithParam to hand each case over
// through GetParam.
class Placing : public ::testing::TestWithParam<PlacementCase> {};

// Runs the two steps a line goes through: readVocabularyLine makes an entry with the genitive
// already completed, then placeNoun picks set and stem from that entry. Genitive and gender are
// checked before placing, so a reading error shows up as such and not only as a wrong set.
TEST_P(Placing, GivesTheSetStemGenitiveAndGender)
{
    const PlacementCase &c = GetParam();
    const VocabularyLine read = readVocabularyLine(QString::fromUtf16(c.line));
    // The result of reading is a variant, and get_if gives null when it holds something other than
    // an entry. The ASSERT has to stop the test there, since the lines after it dereference the
    // pointer.
    const auto *entry = std::get_if<VocabularyEntry>(&read);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->genitive, QString::fromUtf16(c.genitive));
    EXPECT_EQ(entry->gender, c.gender);
    const auto placed = placeNoun(*entry);
    const auto *placement = std::get_if<Placement>(&placed);
    // The text after << is evaluated only when the assertion fails. That matters here: std::get
    // would throw on a variant that holds a Placement, so it may run only after get_if has found
    // none.
    ASSERT_NE(placement, nullptr) << std::get<PlacementProblem>(placed).text.toStdString();
    // Sets are compared by the name courseSetInfo gives them, so this check relies on each set
    // having a name of its own.
    EXPECT_EQ(courseSetInfo(placement->set).name, courseSetInfo(c.set).name);
    EXPECT_EQ(placement->stem, QString::fromUtf16(c.stem));
    // Only the presence of a reason is required for these cases; the full wording of one is
    // compared in the list test below, for nauta.
    EXPECT_FALSE(placement->rule.isEmpty());
}

using G = GenderCode;
using S = CourseSet;

// Several nouns appear both written out and abbreviated, such as puer with "puerī" and "-ī" or
// urbs with "urbis" and "-is", and both spellings must give the same result. Common gender is
// reached from "m./f.", "m/f", "c." and from "m. f." with a blank between. A change to one rule
// can move a noun of another group, so the whole table has to hold together.
INSTANTIATE_TEST_SUITE_P(
    DictionaryLines, Placing,
    ::testing::Values(
        // a-declension, written out and abbreviated, masculine too
        PlacementCase{u"rosa, rosae f.", S::A, u"ros", u"rosae", G::Feminine},
        PlacementCase{u"agricola, -ae m. Bauer", S::A, u"agricol", u"agricolae", G::Masculine},
        PlacementCase{u"puella, -ae f", S::A, u"puell", u"puellae", G::Feminine},
        // o-declension: -us, -ius, -er keeping and dropping its e, vir, -um
        PlacementCase{u"dominus, -ī m. Herr", S::OUs, u"domin", u"domini", G::Masculine},
        PlacementCase{u"fīlius, fīliī m.", S::OUs, u"fili", u"filii", G::Masculine},
        PlacementCase{u"populus, -ī m.", S::OUs, u"popul", u"populi", G::Masculine},
        PlacementCase{u"puer, puerī m. Junge", S::OErPuer, u"puer", u"pueri", G::Masculine},
        PlacementCase{u"puer, -ī m.", S::OErPuer, u"puer", u"pueri", G::Masculine},
        PlacementCase{u"vir, -ī m.", S::OErPuer, u"vir", u"viri", G::Masculine},
        PlacementCase{u"gener, -erī m.", S::OErPuer, u"gener", u"generi", G::Masculine},
        PlacementCase{u"ager, agrī m.", S::OErAger, u"agr", u"agri", G::Masculine},
        PlacementCase{u"liber, -brī m. Buch", S::OErAger, u"libr", u"libri", G::Masculine},
        PlacementCase{u"magister, -trī m.", S::OErAger, u"magistr", u"magistri", G::Masculine},
        PlacementCase{u"templum, -ī n.", S::OUm, u"templ", u"templi", G::Neuter},
        PlacementCase{u"gaudium, gaudiī n", S::OUm, u"gaudi", u"gaudii", G::Neuter},
        // consonant stems, masculine and feminine, with the -um exceptions
        PlacementCase{u"rēx, rēgis m. König", S::ConsonantMf, u"reg", u"regis", G::Masculine},
        PlacementCase{u"rex, regis m", S::ConsonantMf, u"reg", u"regis", G::Masculine},
        PlacementCase{u"consul, -is m.", S::ConsonantMf, u"consul", u"consulis", G::Masculine},
        PlacementCase{u"mīles, mīlitis m.", S::ConsonantMf, u"milit", u"militis", G::Masculine},
        PlacementCase{u"homō, -inis m.", S::ConsonantMf, u"homin", u"hominis", G::Masculine},
        PlacementCase{u"virtūs, -ūtis f.", S::ConsonantMf, u"virtut", u"virtutis", G::Feminine},
        PlacementCase{u"coniunx, -iugis m./f.", S::ConsonantMf, u"coniug", u"coniugis", G::Common},
        PlacementCase{u"sanguis, -inis m.", S::ConsonantMf, u"sanguin", u"sanguinis", G::Masculine},
        PlacementCase{u"dux, ducis c.", S::ConsonantMf, u"duc", u"ducis", G::Common},
        PlacementCase{u"comes, comitis m. f. Begleiter", S::ConsonantMf, u"comit", u"comitis",
                      G::Common},
        PlacementCase{u"pater, -tris m.", S::ConsonantMf, u"patr", u"patris", G::Masculine},
        PlacementCase{u"māter, mātris f.", S::ConsonantMf, u"matr", u"matris", G::Feminine},
        PlacementCase{u"canis, canis m/f", S::ConsonantMf, u"can", u"canis", G::Common},
        PlacementCase{u"iuvenis, -is m.", S::ConsonantMf, u"iuven", u"iuvenis", G::Masculine},
        PlacementCase{u"senex, senis m.", S::ConsonantMf, u"sen", u"senis", G::Masculine},
        PlacementCase{u"vātēs, -is m./f.", S::ConsonantMf, u"vat", u"vatis", G::Common},
        PlacementCase{u"hiems, hiemis f.", S::ConsonantMf, u"hiem", u"hiemis", G::Feminine},
        // consonant stems, neuter
        PlacementCase{u"corpus, -oris n.", S::ConsonantN, u"corpor", u"corporis", G::Neuter},
        PlacementCase{u"nōmen, -inis n.", S::ConsonantN, u"nomin", u"nominis", G::Neuter},
        PlacementCase{u"caput, capitis n.", S::ConsonantN, u"capit", u"capitis", G::Neuter},
        PlacementCase{u"iter, itineris n.", S::ConsonantN, u"itiner", u"itineris", G::Neuter},
        // mixed: parisyllabic in -is and -es, stems ending in two consonants, nix
        PlacementCase{u"cīvis, -is m./f.", S::Mixed, u"civ", u"civis", G::Common},
        PlacementCase{u"nāvis, nāvis f.", S::Mixed, u"nav", u"navis", G::Feminine},
        PlacementCase{u"nūbēs, -is f.", S::Mixed, u"nub", u"nubis", G::Feminine},
        PlacementCase{u"urbs, urbis f.", S::Mixed, u"urb", u"urbis", G::Feminine},
        PlacementCase{u"urbs, -is f.", S::Mixed, u"urb", u"urbis", G::Feminine},
        PlacementCase{u"mōns, -ntis m.", S::Mixed, u"mont", u"montis", G::Masculine},
        PlacementCase{u"nox, noctis f.", S::Mixed, u"noct", u"noctis", G::Feminine},
        PlacementCase{u"pars, -rtis f.", S::Mixed, u"part", u"partis", G::Feminine},
        PlacementCase{u"venter, -tris m.", S::Mixed, u"ventr", u"ventris", G::Masculine},
        PlacementCase{u"nix, nivis f.", S::Mixed, u"niv", u"nivis", G::Feminine},
        // pure i-stems, feminine
        PlacementCase{u"turris, -is f.", S::IStemF, u"turr", u"turris", G::Feminine},
        PlacementCase{u"puppis, puppis f.", S::IStemF, u"pupp", u"puppis", G::Feminine},
        PlacementCase{u"secūris, -is f.", S::IStemF, u"secur", u"securis", G::Feminine},
        PlacementCase{u"sitis, -is f.", S::IStemF, u"sit", u"sitis", G::Feminine},
        // i-stems, neuter, in -e, -al, -ar
        PlacementCase{u"mare, -is n. Meer", S::IStemN, u"mar", u"maris", G::Neuter},
        PlacementCase{u"animal, -ālis n.", S::IStemN, u"animal", u"animalis", G::Neuter},
        PlacementCase{u"exemplar, -āris n.", S::IStemN, u"exemplar", u"exemplaris", G::Neuter},
        PlacementCase{u"pulvīnar, pulvīnāris n.", S::IStemN, u"pulvinar", u"pulvinaris", G::Neuter},
        // u-declension, the neuters cornu and genu apart
        PlacementCase{u"manus, -ūs f.", S::UMf, u"man", u"manus", G::Feminine},
        PlacementCase{u"senātus, senātūs m.", S::UMf, u"senat", u"senatus", G::Masculine},
        PlacementCase{u"cornū, -ūs n.", S::UN, u"corn", u"cornus", G::Neuter},
        PlacementCase{u"genū, genūs n.", S::UN, u"gen", u"genus", G::Neuter},
        // e-declension
        PlacementCase{u"rēs, reī f.", S::E, u"r", u"rei", G::Feminine},
        PlacementCase{u"diēs, -ēī m.", S::E, u"di", u"diei", G::Masculine},
        // blanks and tabs anywhere, a comment behind the line
        PlacementCase{u"\t lex ,\tlegis\tf.  Gesetz # Lektion 3", S::ConsonantMf, u"leg", u"legis",
                      G::Feminine},
        // no-break spaces, as lists copied from a PDF or a web dictionary hold them
        PlacementCase{u"rex,\u00a0regis\u00a0m.", S::ConsonantMf, u"reg", u"regis", G::Masculine},
        PlacementCase{u"ager,\u00a0-grī\u202fm.", S::OErAger, u"agr", u"agri", G::Masculine}));

// Lines kursbau leaves out, each with its reason; empty lines and comments are no entries.
TEST(VocabularyList, LeavesOutWhatItCannotReadOrDecideAndNamesTheLine)
{
    const QString list = u"# Lektion 4\r\n"
                         u"\r\n"
                         u"rosa\r\n"
                         u"rosa, rosae\r\n"
                         u"rosa, rosae x.\r\n"
                         u"arma, -ōrum n. pl.\r\n"
                         u"rosa, regis f.\r\n"
                         u"rex, -is m.\r\n"
                         u"lupus, lupo m.\r\n"
                         u"res publica, rei publicae f.\r\n"
                         u"vis, vis f.\r\n"
                         u"templum, -i m.\r\n"
                         u"parens, parentis m./f.\r\n"
                         u"portus, -ūs m.\r\n"
                         u"rosa, rosae f.\n"
                         u"rosa, -ae f.\r"
                         u"nauta, -ae m."_s;
    const CoursePlan plan = planCourse(u"lektion.txt"_s, list);
    const QStringList expected{
        u"Warnung: Zeile ausgelassen: kein Genitiv: erwartet wird „Nominativ, Genitiv "
        u"Geschlecht“ oder eine Tabelle „Nominativ;Genitiv;Geschlecht;Bedeutung“ (Datei "
        u"lektion.txt, Zeile 3)"_s,
        u"Warnung: Zeile ausgelassen: kein Geschlecht bei „rosa“ (Datei lektion.txt, Zeile 4)"_s,
        u"Warnung: Zeile ausgelassen: unbekanntes Geschlecht „x.“ (erwartet m, f, n, m/f oder c.) "
        u"(Datei lektion.txt, Zeile 5)"_s,
        u"Warnung: „arma“ ausgelassen: der Genitiv „armorum“ ist ein Plural: ein Wort nur im "
        u"Plural (wie arma) hat im Kurs keinen Platz (Datei lektion.txt, Zeile 6)"_s,
        u"Warnung: „rosa“ ausgelassen: der Genitiv „regis“ passt nicht zum Nominativ „rosa“: "
        u"ein Tippfehler oder ein unregelmäßiges Wort, dessen Formen kein Satz des Kurses hat "
        u"(Datei lektion.txt, Zeile 7)"_s,
        u"Warnung: Zeile ausgelassen: der abgekürzte Genitiv „-is“ lässt sich aus „rex“ nicht "
        u"ergänzen; bitte ausschreiben (Datei lektion.txt, Zeile 8)"_s,
        u"Warnung: „lupus“ ausgelassen: unbekannte Genitivendung bei „lupo“ (erwartet -ae, -i, "
        u"-is, -us oder -ei) (Datei lektion.txt, Zeile 9)"_s,
        u"Warnung: Zeile ausgelassen: Nominativ „res publica“ ist kein einzelnes Wort (Datei "
        u"lektion.txt, Zeile 10)"_s,
        u"Warnung: „vis“ ausgelassen: unregelmäßig: Akk. vim, Abl. vi, Plural von einem anderen "
        u"Stamm: vires, virium – kein Satz des Kurses hat diese Formen (Datei lektion.txt, "
        u"Zeile 11)"_s,
        u"Warnung: „templum“ ausgelassen: Wörter auf -um der o-Deklination sind Neutra, "
        u"angegeben ist ein anderes Geschlecht (Datei lektion.txt, Zeile 12)"_s,
        u"Warnung: „parens“ ausgelassen: der Genitiv Plural schwankt zwischen -um und -ium; kein "
        u"Satz des Kurses ist eindeutig richtig (Datei lektion.txt, Zeile 13)"_s,
        u"Warnung: „portus“ ausgelassen: unregelmäßig: Dat./Abl. Pl. portubus – kein Satz des "
        u"Kurses hat diese Formen (Datei lektion.txt, Zeile 14)"_s,
        u"Warnung: „rosa“ ausgelassen: steht schon in Zeile 15 (Datei lektion.txt, Zeile 16)"_s,
    };
    EXPECT_EQ(plan.warnings, expected);
    ASSERT_EQ(plan.nouns.size(), 2u);
    EXPECT_EQ(plan.nouns[0].line, 15);
    EXPECT_EQ(plan.nouns[1].line, 17); // a lone CR ends a line too
    // The second text belongs to the second placed noun. It shows how the placement came about:
    // the line number, the completed genitive with the abbreviation it came from, the gender, the
    // set, the stem and last the rule that decided.
    EXPECT_EQ(plan.placementTexts.at(1),
              u"Zeile 17: nauta, nautae (ergänzt aus -ae) m → a-Deklination, Stamm naut-: Genitiv "
              u"auf -ae: a-Deklination"_s);
}

// The trainer reads at most 255 words of a set; the 256th is left out, not silently cut.
TEST(VocabularyList, ASetTakesAtMost255Words)
{
    QString list;
    // One noun more than a set takes. All of them are feminines with a genitive in -ae, so they
    // compete for the same set and the limit must strike exactly once.
    for (int i = 0; i < 256; ++i) {
        QString letters; // distinct nominatives: rosaa, rosab, ...
        // Writes i as two digits to base 26, lowest digit first, each put in front of the last: 0
        // gives "aa", 26 gives "ba" and 255 gives "jv", as 255 = 9 * 26 + 21. Two digits reach 676
        // different values, so no nominative repeats and the check for duplicates cannot be what
        // leaves a noun out.
        for (int n = i, d = 0; d < 2; ++d, n /= 26)
            letters.prepend(QChar(u'a' + n % 26));
        // The genitive is written out, so completing an abbreviation plays no part here; i = 255
        // gives the line "rosjva, rosjvae f.".
        list += u"ros"_s + letters + u"a, ros"_s + letters + u"ae f.\n"_s;
    }
    const CoursePlan plan = planCourse(u"viele.txt"_s, list);
    EXPECT_EQ(plan.nouns.size(), 255u);
    ASSERT_EQ(plan.warnings.size(), 1);
    EXPECT_TRUE(plan.warnings[0].contains(u"hat schon 255 Wörter"_s))
        << plan.warnings[0].toStdString();
    EXPECT_TRUE(plan.warnings[0].endsWith(u"(Datei viele.txt, Zeile 256)"_s));
}

// A noun the trainer's code page cannot hold would be written as "?" and asked wrongly.
TEST(VocabularyList, LeavesOutLettersOutsideCodePage1252)
{
    // The letter ŝ is not in code page 1252, but ë is, so the two lines differ in just what is
    // tested. Macrons do not count against a noun, although the code page lacks those letters too:
    // they are gone from the entry by then, as the placement cases show.
    const CoursePlan plan = planCourse(u"l.txt"_s, u"ŝola, ŝolae f.\naër, aëris m.\n"_s);
    ASSERT_EQ(plan.nouns.size(), 1u);
    // The diaeresis has to survive reading. Only the length marks are dropped, so "aër" must not
    // turn into "aer".
    EXPECT_EQ(plan.nouns[0].entry.nominative, u"aër"_s);
    ASSERT_EQ(plan.warnings.size(), 1);
    EXPECT_TRUE(plan.warnings[0].contains(u"Codepage 1252"_s));
}

// The irregular nouns of school grammar, names and Greek nouns: no set has their forms, so each is
// left out with the real forms or the reason; a regular noun written alike is placed.
struct IrregularCase {
    const char16_t *line;
    // An empty value means that the noun must be left out with a warning; a value means that it
    // must be placed in that set.
    std::optional<CourseSet> set;           // placed here, or left out
    // Each of these must occur somewhere in the one warning. The list is empty for nouns that are
    // placed, where it is not looked at.
    std::vector<const char16_t *> keyWords; // of the reason
};

void PrintTo(const IrregularCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.line).toStdString();
}

class Irregulars : public ::testing::TestWithParam<IrregularCase> {};

// Each line is planned as a list of its own, so neither duplicates nor a full set can affect the
// result, and the line number in the warning is 1.
TEST_P(Irregulars, AreLeftOutWithTheirRealFormsOrPlacedWhenRegular)
{
    const IrregularCase &c = GetParam();
    const CoursePlan plan = planCourse(u"l.txt"_s, QString::fromUtf16(c.line));
    // The set is the expectation for regular nouns. The warnings go into the failure message
    // because they tell why a noun that should have been placed was not.
    if (c.set) {
        ASSERT_EQ(plan.nouns.size(), 1u) << plan.warnings.join(u'\n').toStdString();
        EXPECT_EQ(courseSetInfo(plan.nouns[0].placement.set).name, courseSetInfo(*c.set).name);
        // The checks below hold only for nouns left out; a placed one has no warning to look into.
        return;
    }
    EXPECT_TRUE(plan.nouns.empty());
    // Exactly one warning is demanded, so a noun is not reported a second time for another reason.
    // The ASSERT also protects the access to the first element.
    ASSERT_EQ(plan.warnings.size(), 1);
    const QString &warning = plan.warnings[0];
    EXPECT_TRUE(warning.endsWith(u"(Datei l.txt, Zeile 1)"_s)) << warning.toStdString();
    for (const char16_t *word : c.keyWords)
        EXPECT_TRUE(warning.contains(QString::fromUtf16(word))) << warning.toStdString();
    // A known irregular is never taken for a typo.
    if (!warning.contains(u"Tippfehler"_s))
        return;
    // Reached only when the warning speaks of a typo. Just the one line of the table that fits no
    // rule may get there; any other noun fails here, even if its key words were found. The
    // comparison uses the line exactly as it stands in the table, so changing the iecur case means
    // changing this text as well.
    EXPECT_EQ(QString::fromUtf16(c.line), u"iecur, iocineris n."_s);
}

// Nouns written alike stand side by side on purpose: "vās, vāsis" is left out but "vas, vadis" is
// placed, and "acus, -ūs" is left out but "acus, aceris" is placed. Once the macrons are dropped
// the nominatives are equal, so an exception must be tied to the genitive too. In the same way
// manus is placed although acus, with the same endings, is not.
INSTANTIATE_TEST_SUITE_P(
    SchoolGrammar, Irregulars,
    ::testing::Values(
        IrregularCase{u"bōs, bovis m./f.", {}, {u"Gen. Pl. boum, Dat./Abl. Pl. bobus/bubus"}},
        IrregularCase{u"sūs, suis m./f.", {}, {u"suibus/subus"}},
        IrregularCase{u"vās, vāsis n. Gefäß", {}, {u"vasa, vasorum, vasis"}},
        IrregularCase{u"vas, vadis m. Bürge", S::ConsonantMf, {}},
        IrregularCase{u"nēmō, nēminis m./f.", {}, {u"nullius", u"kein Plural"}},
        IrregularCase{u"Iuppiter, Iovis m.", {}, {u"Iovis, Iovi, Iovem, Iove", u"kein Plural"}},
        IrregularCase{u"domus, -ūs f.", {}, {u"domo", u"domos", u"domuum/domorum"}},
        IrregularCase{u"vīs, vīs f.", {}, {u"vim", u"vires, virium"}},
        IrregularCase{u"acus, -ūs f.", {}, {u"Dat./Abl. Pl. acubus"}},
        IrregularCase{u"acus, aceris n. Spreu", S::ConsonantN, {}},
        IrregularCase{u"arcus, -ūs m.", {}, {u"arcubus"}},
        IrregularCase{u"lacus, -ūs m.", {}, {u"lacubus"}},
        IrregularCase{u"tribus, -ūs f.", {}, {u"tribubus"}},
        IrregularCase{u"veru, -ūs n.", {}, {u"verubus"}},
        IrregularCase{u"manus, -ūs f.", S::UMf, {}},
        IrregularCase{u"res publica, rei publicae f.", {}, {u"kein einzelnes Wort"}},
        IrregularCase{u"respublica, reipublicae f.", {}, {u"rei publicae, rem publicam"}},
        // caro has the stem carn-: the mixed declension, carnium
        IrregularCase{u"carō, carnis f.", S::Mixed, {}},
        // written with j, the rules' exceptions still hold: iuvenis has iuvenum
        IrregularCase{u"juvenis, -is m.", S::ConsonantMf, {}},
        IrregularCase{u"jubar, -aris n.", S::ConsonantN, {}},
        // names have no plural
        IrregularCase{u"Tiberis, -is m.", {}, {u"„Tiberis“ ist großgeschrieben", u"keinen Plural"}},
        IrregularCase{u"Neāpolis, -is f.", {}, {u"Name", u"keinen Plural"}},
        IrregularCase{u"Rōma, -ae f.", {}, {u"Name"}},
        // Greek nouns say so
        IrregularCase{u"Aenēās, Aenēae m.", {}, {u"Name", u"griechisch dekliniert"}},
        IrregularCase{u"comētēs, -ae m.", {}, {u"griechisch dekliniert"}},
        IrregularCase{u"epitomē, epitomae f.", {}, {u"griechisch dekliniert"}},
        IrregularCase{u"dēlos, dēlī f.", {}, {u"griechisch dekliniert wie Delos"}},
        IrregularCase{u"lampas, lampados f.", {}, {u"griechischer Genitiv auf -os"}},
        // of the e-declension only res and dies have a whole plural
        IrregularCase{u"spēs, speī f.", {}, {u"nur res und dies"}},
        IrregularCase{u"faciēs, -ēī f.", {}, {u"nur res und dies"}},
        IrregularCase{u"diēs, diēī m.", S::E, {}},
        // an abbreviation without its dash would give a stem "or"
        IrregularCase{u"orator, oris m.", {}, {u"zu kurz", u"-oris"}},
        IrregularCase{u"senex, senis m.", S::ConsonantMf, {}},
        // a genitive that fits no rule may be either
        IrregularCase{u"iecur, iocineris n.", {}, {u"Tippfehler oder ein unregelmäßiges Wort"}}));

// Lists as teachers save them: Notepad's "Unicode" (UTF-16 with a mark), UTF-8, code page 1252,
// and spreadsheet exports with semicolons or tabs, quoted or not.
TEST(VocabularyList, IsReadInEveryEncodingAndAsASpreadsheetExport)
{
    // Six rows, each of which must give a noun. The meaning in row 2 holds a comma and the one in
    // row 6 a semicolon, so a separator must not be taken from the meaning. Row 5 has no meaning
    // at all, and row 6 has genitive and gender in one cell. There are no macrons because the same
    // text must also fit into code page 1252, while ö, ë and ä make the encodings differ: ö is F6
    // there but C3 B6 in UTF-8.
    const QString list = u"rex, regis m. König\r\n"
                         u"rosa;rosae;f;Rose, Blume\r\n"
                         u"a\u00ebr\ta\u00ebris\tm\tLuft\r\n"
                         u"\"vox\";\"vocis\";\"f\";\"Stimme\"\r\n"
                         u"nauta;-ae;m.\r\n"
                         u"lupus\tlupi m.\tWolf; Räuber\r\n"_s;
    // Turns the list into the bytes a file would hold, with the byte order mark only if asked for.
    auto encoded = [&](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom
                                              : QStringConverter::Flag::Default);
        // encode returns a proxy that does its work when converted. Building the QByteArray here
        // finishes the encoding while the encoder still exists; returning the proxy itself would
        // refer to an encoder that is gone.
        return QByteArray(encoder.encode(list));
    };
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"UTF-16 LE with mark", encoded(QStringConverter::Utf16LE, true)},
        {"UTF-16 BE with mark", encoded(QStringConverter::Utf16BE, true)},
        {"UTF-16 LE without mark", encoded(QStringConverter::Utf16LE, false)},
        {"UTF-8 with mark", encoded(QStringConverter::Utf8, true)},
        {"UTF-8", encoded(QStringConverter::Utf8, false)},
        {"code page 1252", encodeCodePage1252(list)},
    };
    for (const auto &file : files) {
        // Adds the name of the encoding to each failure inside the loop, as the same checks run
        // for all of them. A failed ASSERT ends the whole test, so the encodings after it are then
        // not tried.
        SCOPED_TRACE(file.name);
        // vocabularyText is given nothing but the bytes, so it must recognise the encoding from
        // them alone.
        const CoursePlan plan = planCourse(u"l.txt"_s, vocabularyText(file.bytes));
        // An empty list of warnings is part of the result: a misread letter or separator would
        // mostly show up here first.
        EXPECT_EQ(plan.warnings, QStringList()) << plan.warnings.join(u'\n').toStdString();
        ASSERT_EQ(plan.nouns.size(), 6u);
        const std::pair<const char16_t *, GenderCode> nouns[] = {
            {u"rex", GenderCode::Masculine},      {u"rosa", GenderCode::Feminine},
            {u"a\u00ebr", GenderCode::Masculine}, {u"vox", GenderCode::Feminine},
            {u"nauta", GenderCode::Masculine},    {u"lupus", GenderCode::Masculine}};
        // The size was asserted to be 6 before, which keeps the index within the table of expected
        // nouns.
        for (std::size_t i = 0; i < plan.nouns.size(); ++i) {
            EXPECT_EQ(plan.nouns[i].entry.nominative, QString::fromUtf16(nouns[i].first));
            EXPECT_EQ(plan.nouns[i].entry.gender, nouns[i].second);
            // No row is skipped, so the noun at index i comes from line i + 1.
            EXPECT_EQ(plan.nouns[i].line, static_cast<int>(i + 1));
        }
    }
}

// UTF-16 without its mark is told by its NULs, also where a letter such as Ā (U+0100) has one on
// the other side; code page 1252 has none.
TEST(VocabularyList, TellsUtf16WithoutItsMarkByItsNuls)
{
    // In little-endian order an r is 72 00, with its NUL second, but Ā is 00 01, with its NUL
    // first. One such letter must not tip the decision about the byte order.
    const QString list = u"rex, regis m.\nĀfrica, -ae f.\n"_s;
    for (const QStringConverter::Encoding encoding :
         {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(encoding);
        // The text is compared whole, so a wrong byte order or a lost character at either end
        // would show.
        EXPECT_EQ(vocabularyText(QByteArray(encoder.encode(list))), list);
    }
    // The byte EA is ê in code page 1252. In UTF-8 it would open a sequence of three bytes, but x
    // and g cannot continue one, so the text is not valid UTF-8. Those letters also end the hex
    // escape in the literal; a letter from a to f behind it would be read as part of the number.
    EXPECT_EQ(vocabularyText("r\xEAx, r\xEAgis m.\n"), u"rêx, rêgis m.\n"_s);
}

// A noun listed twice with two genders names both lines and both genders, also where the second
// gender would put it in another set (nomen as a masculine and as a neuter); m/f is offered only
// for masculine and feminine. A noun of one gender in two declensions (laurus) stays in both.
TEST(VocabularyList, ANounListedTwiceWithTwoGendersNamesBoth)
{
    // The second rosa repeats the gender and gets the short message. For aqua the repeat is
    // reported as a duplicate with both genders, not as a neuter that does not suit its
    // declension. The two lines of laurus share the gender but have the genitives lauri and
    // laurus, so they are two different entries.
    const CoursePlan plan = planCourse(u"l.txt"_s, u"dux, ducis m.\n"
                                                   u"rosa, -ae f.\n"
                                                   u"dux, ducis f.\n"
                                                   u"rosa, -ae f.\n"
                                                   u"nomen, nominis m.\n"
                                                   u"nomen, nominis n.\n"
                                                   u"aqua, -ae f.\n"
                                                   u"aqua, -ae n.\n"
                                                   u"laurus, -i f.\n"
                                                   u"laurus, -us f.\n"_s);
    EXPECT_EQ(plan.warnings,
              QStringList({u"Warnung: „dux“ ausgelassen: steht schon in Zeile 1, dort als m, hier "
                           u"als f; hat das Wort beide Geschlechter, dann einmal mit m/f (Datei "
                           u"l.txt, Zeile 3)"_s,
                           u"Warnung: „rosa“ ausgelassen: steht schon in Zeile 2 (Datei l.txt, "
                           u"Zeile 4)"_s,
                           u"Warnung: „nomen“ ausgelassen: steht schon in Zeile 5, dort als m, "
                           u"hier als n (Datei l.txt, Zeile 6)"_s,
                           u"Warnung: „aqua“ ausgelassen: steht schon in Zeile 7, dort als f, hier "
                           u"als n (Datei l.txt, Zeile 8)"_s}));
    std::vector<int> lines;
    for (const PlacedNoun &noun : plan.nouns)
        lines.push_back(noun.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 5, 7, 9, 10}));
}

// Input for completedGenitive alone, without the reading of a line around it. The words therefore
// come without macrons and the abbreviation without its dash.
struct AbbreviationCase {
    const char16_t *nominative;
    const char16_t *abbreviation;
    const char16_t *genitive; // empty: cannot be completed
};

// Puts the dash back, so that a failed case reads as it would in a dictionary: "ager, -gri".
void PrintTo(const AbbreviationCase &c, std::ostream *os)
{
    *os << QString::fromUtf16(c.nominative).toStdString() << ", -"
        << QString::fromUtf16(c.abbreviation).toStdString();
}

class Abbreviations : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(Abbreviations, AreCompletedByTheDictionaryConvention)
{
    const AbbreviationCase &c = GetParam();
    const std::optional<QString> genitive =
        completedGenitive(QString::fromUtf16(c.nominative), QString::fromUtf16(c.abbreviation));
    // An empty text in the table stands for no result at all, so it is checked as a missing value
    // and not compared as a string. In the other branch a missing value becomes "(keiner)", which
    // matches no genitive and reads clearly in the failure.
    if (QString::fromUtf16(c.genitive).isEmpty())
        EXPECT_FALSE(genitive.has_value()) << genitive->toStdString();
    else
        EXPECT_EQ(genitive.value_or(u"(keiner)"_s), QString::fromUtf16(c.genitive));
}

// An ending may join where its first letter occurs in the nominative, as g does in "ager" with
// "gri", giving "agri". Where the nominative does not tell the stem, nothing may be guessed: "rex"
// with "is" gives no genitive, as the g of regis is nowhere to be seen. With "i", "puer" and
// "socer" give "pueri" and "soceri", but "ager" and "liber" are refused, since a final -er does
// not show whether the e stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Abbreviations,
    ::testing::Values(
        AbbreviationCase{u"templum", u"i", u"templi"}, AbbreviationCase{u"puer", u"i", u"pueri"},
        AbbreviationCase{u"corpus", u"oris", u"corporis"},
        AbbreviationCase{u"nomen", u"inis", u"nominis"},
        AbbreviationCase{u"manus", u"us", u"manus"}, AbbreviationCase{u"cornu", u"us", u"cornus"},
        AbbreviationCase{u"dies", u"ei", u"diei"}, AbbreviationCase{u"mare", u"is", u"maris"},
        AbbreviationCase{u"animal", u"is", u"animalis"},
        AbbreviationCase{u"virgo", u"inis", u"virginis"},
        AbbreviationCase{u"frater", u"tris", u"fratris"},
        AbbreviationCase{u"ager", u"gri", u"agri"}, AbbreviationCase{u"ager", u"ri", u""},
        AbbreviationCase{u"ager", u"i", u""}, AbbreviationCase{u"liber", u"i", u""},
        AbbreviationCase{u"gener", u"eri", u"generi"}, AbbreviationCase{u"socer", u"i", u"soceri"},
        AbbreviationCase{u"signifer", u"i", u"signiferi"}, AbbreviationCase{u"vir", u"i", u"viri"},
        AbbreviationCase{u"coniunx", u"iugis", u"coniugis"}, AbbreviationCase{u"rex", u"is", u""},
        AbbreviationCase{u"eques", u"itis", u"equitis"}, AbbreviationCase{u"pax", u"cis", u""},
        AbbreviationCase{u"rosa", u"i", u""}));

// The tokens are tried with and without their full stop, and the common gender also with only one
// of the two stops, "m/f.".
TEST(GenderTokens, AreTheDictionaryAbbreviations)
{
    for (const char16_t *token : {u"m", u"m."})
        EXPECT_EQ(genderOfToken(QString::fromUtf16(token)), GenderCode::Masculine);
    for (const char16_t *token : {u"f", u"f."})
        EXPECT_EQ(genderOfToken(QString::fromUtf16(token)), GenderCode::Feminine);
    for (const char16_t *token : {u"n", u"n."})
        EXPECT_EQ(genderOfToken(QString::fromUtf16(token)), GenderCode::Neuter);
    for (const char16_t *token : {u"m/f", u"m./f.", u"c", u"c.", u"m/f."})
        EXPECT_EQ(genderOfToken(QString::fromUtf16(token)), GenderCode::Common);
    // Near misses must give no gender instead of the nearest one: "mf" lacks the slash, "m/n"
    // pairs genders that have no common code, and an empty token is not taken as a default.
    for (const char16_t *token : {u"x", u"mf", u"", u"m/n"})
        EXPECT_FALSE(genderOfToken(QString::fromUtf16(token)).has_value());
}

} // namespace
