// SPDX-License-Identifier: GPL-3.0-or-later
// The bundled Latin course, read through the trainer's own loader and answer rule.
#include "data/expected_form.h"
#include "data/item_reader.h"
#include "data/load_index_file.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// BEUGUNG_COURSE_DIR must be defined as a string when this file is compiled. The folder is read as
// UTF-8, so a path with letters outside ASCII still reaches Qt correctly.
QString courseDir()
{
    return QString::fromUtf8(BEUGUNG_COURSE_DIR);
}

// QDir::filePath only joins the two parts. It doesn't look whether the file exists, so a wrong
// name first shows when the loader or courseBytes opens it.
QString coursePath(const QString &name)
{
    return QDir(courseDir()).filePath(name);
}

// loadIndexFile returns its result and fills the sets through a reference, so both are kept
// together here. A test must look at result.failure before it draws conclusions from sets.
struct LoadedCourse {
    LoadResult result;
    DeclensionSets sets;
};

// Nothing is expected here, because a gtest ASSERT can't be used in a function that returns a
// value. Each caller therefore asserts that result.failure is empty before it goes through the
// sets.
LoadedCourse loadCourse(const QString &indexName)
{
    LoadedCourse course;
    course.result = loadIndexFile(coursePath(indexName), course.sets);
    return course;
}

// Gives an empty string when there is no failure, so the optional is never dereferenced while
// empty.
std::string failureText(const LoadResult &result)
{
    return result.failure ? result.failure->description.toStdString() : std::string();
}

// Keeps the order of loading and any repeated name. Comparing two of these vectors therefore
// checks the order and number of the sets as well as their names.
std::vector<std::string> namesOf(const DeclensionSets &sets)
{
    std::vector<std::string> names;
    for (const DeclensionSet &set : sets)
        names.push_back(set.name.toStdString());
    return names;
}

// An empty text passes, since all_of is true for an empty range. Endings may be empty and rely on
// that; for a nominative or a stem, the caller checks isEmpty() separately. Capitals, spaces,
// digits and vowels with length marks fail.
bool isPlainLowerLatin(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

// A course file's bytes, which the item reader reads as the loader does.
QByteArray courseBytes(const QString &name)
{
    // Opened without QIODevice::Text, so CR LF reaches the item reader unchanged. If the file
    // can't be opened, the expectation fails but the function goes on and returns an empty array,
    // which the caller then sees as a file without items.
    QFile file(coursePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The next item, which the test expects to be there.
Item nextItem(ItemReader &reader)
{
    // A missing item is recorded as a failure and replaced by a default Item, so the calling test
    // goes on to its other checks instead of reading an empty optional.
    std::optional<Item> item = reader.next();
    EXPECT_TRUE(item.has_value()) << "input past end at line " << reader.lineAtEnd();
    return item.value_or(Item{});
}

// The three set-file items of every line of an index file, as written.
std::vector<std::array<QString, 3>> indexLines(const QString &indexName)
{
    // Items are grouped by count, three at a time, and not by the line they stand on. With four
    // items in the file, the second group gets one real item, and nextItem reports a failure for
    // each of the two that are missing. The tests below take element 0 as the endings file and
    // element 2 as the word file.
    ItemReader reader(courseBytes(indexName));
    std::vector<std::array<QString, 3>> lines;
    while (!reader.atEnd()) {
        std::array<QString, 3> line;
        // The loop variable must stay a reference: the items are written straight into the array,
        // in file order.
        for (QString &item : line)
            item = nextItem(reader).text;
        lines.push_back(line);
    }
    return lines;
}

// These names must equal the set names in Latein.ind character for character, as
// FormsMatchHandWrittenParadigms finds a set by comparing them with the loaded name in UTF-8.
// Renaming a set in the course means changing its constant here too. There are 13 of them.
constexpr std::string_view aDecl = "a-Deklination";
constexpr std::string_view oUs = "o-Deklination (Maskulina auf -us)";
constexpr std::string_view oPuer = "o-Deklination (Maskulina auf -er, Typ puer)";
constexpr std::string_view oAger = "o-Deklination (Maskulina auf -er, Typ ager)";
constexpr std::string_view oUm = "o-Deklination (Neutra auf -um)";
constexpr std::string_view consMf =
    "3. Deklination: konsonantische Stämme (Maskulina und Feminina)";
constexpr std::string_view consN = "3. Deklination: konsonantische Stämme (Neutra)";
constexpr std::string_view mixed = "3. Deklination: Mischdeklination";
constexpr std::string_view pureI = "3. Deklination: reine i-Stämme (Feminina)";
constexpr std::string_view iN = "3. Deklination: i-Stämme (Neutra)";
constexpr std::string_view uMf = "u-Deklination";
constexpr std::string_view uN = "u-Deklination (Neutra)";
constexpr std::string_view eDecl = "e-Deklination";

// Short names that keep the rows of the table narrow. The gender is compared for equality, so a
// noun of common gender such as dux, civis or infans needs mf; writing m for it would fail even
// though its forms are right.
constexpr GenderCode m = GenderCode::Masculine;
constexpr GenderCode f = GenderCode::Feminine;
constexpr GenderCode mf = GenderCode::Common;
constexpr GenderCode n = GenderCode::Neuter;

// A noun's ten forms in case order (Nom., Gen., Dat., Akk., Abl. Singular, then Plural), written
// out from the grammar, so that a wrong stem, ending or gender in the course files shows.
struct Paradigm {
    // The full name of the set the noun is in, not just a prefix of it.
    std::string_view set;
    GenderCode gender;
    // Element k - 1 is the form with number k: for rosa, form 4 is "rosam" at index 3 and form 7
    // is "rosarum" at index 6. Element 0 is also the key by which the word is looked up in its
    // set. A row with fewer than ten strings still compiles; the rest are empty and don't match
    // the forms the course yields.
    std::array<std::string_view, 10> forms;
};

// clang-format off
const Paradigm paradigms[] = {
    {aDecl, f, {"rosa", "rosae", "rosae", "rosam", "rosa",
                "rosae", "rosarum", "rosis", "rosas", "rosis"}},
    {aDecl, m, {"agricola", "agricolae", "agricolae", "agricolam", "agricola",
                "agricolae", "agricolarum", "agricolis", "agricolas", "agricolis"}},
    {aDecl, f, {"insula", "insulae", "insulae", "insulam", "insula",
                "insulae", "insularum", "insulis", "insulas", "insulis"}},
    {aDecl, f, {"via", "viae", "viae", "viam", "via",
                "viae", "viarum", "viis", "vias", "viis"}},
    {aDecl, f, {"patria", "patriae", "patriae", "patriam", "patria",
                "patriae", "patriarum", "patriis", "patrias", "patriis"}},
    {aDecl, f, {"memoria", "memoriae", "memoriae", "memoriam", "memoria",
                "memoriae", "memoriarum", "memoriis", "memorias", "memoriis"}},
    // School grammar gives anima the plain -is, not the -abus of filia and dea.
    {aDecl, f, {"anima", "animae", "animae", "animam", "anima",
                "animae", "animarum", "animis", "animas", "animis"}},

    {oUs, m, {"servus", "servi", "servo", "servum", "servo",
              "servi", "servorum", "servis", "servos", "servis"}},
    {oUs, m, {"filius", "filii", "filio", "filium", "filio",
              "filii", "filiorum", "filiis", "filios", "filiis"}},
    {oUs, m, {"dominus", "domini", "domino", "dominum", "domino",
              "domini", "dominorum", "dominis", "dominos", "dominis"}},
    {oUs, m, {"populus", "populi", "populo", "populum", "populo",
              "populi", "populorum", "populis", "populos", "populis"}},
    {oUs, m, {"reus", "rei", "reo", "reum", "reo",
              "rei", "reorum", "reis", "reos", "reis"}},
    {oUs, m, {"adversarius", "adversarii", "adversario", "adversarium", "adversario",
              "adversarii", "adversariorum", "adversariis", "adversarios", "adversariis"}},
    {oUs, m, {"nummus", "nummi", "nummo", "nummum", "nummo",
              "nummi", "nummorum", "nummis", "nummos", "nummis"}},

    {oPuer, m, {"puer", "pueri", "puero", "puerum", "puero",
                "pueri", "puerorum", "pueris", "pueros", "pueris"}},
    {oPuer, m, {"vir", "viri", "viro", "virum", "viro",
                "viri", "virorum", "viris", "viros", "viris"}},
    {oPuer, m, {"gener", "generi", "genero", "generum", "genero",
                "generi", "generorum", "generis", "generos", "generis"}},

    {oAger, m, {"ager", "agri", "agro", "agrum", "agro",
                "agri", "agrorum", "agris", "agros", "agris"}},
    {oAger, m, {"liber", "libri", "libro", "librum", "libro",
                "libri", "librorum", "libris", "libros", "libris"}},
    {oAger, m, {"magister", "magistri", "magistro", "magistrum", "magistro",
                "magistri", "magistrorum", "magistris", "magistros", "magistris"}},

    {oUm, n, {"templum", "templi", "templo", "templum", "templo",
              "templa", "templorum", "templis", "templa", "templis"}},
    {oUm, n, {"consilium", "consilii", "consilio", "consilium", "consilio",
              "consilia", "consiliorum", "consiliis", "consilia", "consiliis"}},
    {oUm, n, {"bellum", "belli", "bello", "bellum", "bello",
              "bella", "bellorum", "bellis", "bella", "bellis"}},
    {oUm, n, {"iudicium", "iudicii", "iudicio", "iudicium", "iudicio",
              "iudicia", "iudiciorum", "iudiciis", "iudicia", "iudiciis"}},
    {oUm, n, {"sacrum", "sacri", "sacro", "sacrum", "sacro",
              "sacra", "sacrorum", "sacris", "sacra", "sacris"}},

    {consMf, m, {"rex", "regis", "regi", "regem", "rege",
                 "reges", "regum", "regibus", "reges", "regibus"}},
    {consMf, f, {"lex", "legis", "legi", "legem", "lege",
                 "leges", "legum", "legibus", "leges", "legibus"}},
    {consMf, m, {"pater", "patris", "patri", "patrem", "patre",
                 "patres", "patrum", "patribus", "patres", "patribus"}},
    {consMf, f, {"mater", "matris", "matri", "matrem", "matre",
                 "matres", "matrum", "matribus", "matres", "matribus"}},
    {consMf, m, {"homo", "hominis", "homini", "hominem", "homine",
                 "homines", "hominum", "hominibus", "homines", "hominibus"}},
    {consMf, f, {"virgo", "virginis", "virgini", "virginem", "virgine",
                 "virgines", "virginum", "virginibus", "virgines", "virginibus"}},
    {consMf, f, {"legio", "legionis", "legioni", "legionem", "legione",
                 "legiones", "legionum", "legionibus", "legiones", "legionibus"}},
    {consMf, f, {"civitas", "civitatis", "civitati", "civitatem", "civitate",
                 "civitates", "civitatum", "civitatibus", "civitates", "civitatibus"}},
    {consMf, m, {"miles", "militis", "militi", "militem", "milite",
                 "milites", "militum", "militibus", "milites", "militibus"}},
    {consMf, mf, {"dux", "ducis", "duci", "ducem", "duce",
                  "duces", "ducum", "ducibus", "duces", "ducibus"}},
    {consMf, m, {"mos", "moris", "mori", "morem", "more",
                 "mores", "morum", "moribus", "mores", "moribus"}},
    {consMf, m, {"senex", "senis", "seni", "senem", "sene",
                 "senes", "senum", "senibus", "senes", "senibus"}},
    {consMf, mf, {"canis", "canis", "cani", "canem", "cane",
                  "canes", "canum", "canibus", "canes", "canibus"}},
    {consMf, mf, {"iuvenis", "iuvenis", "iuveni", "iuvenem", "iuvene",
                  "iuvenes", "iuvenum", "iuvenibus", "iuvenes", "iuvenibus"}},
    {consMf, f, {"lux", "lucis", "luci", "lucem", "luce",
                 "luces", "lucum", "lucibus", "luces", "lucibus"}},
    {consMf, f, {"ops", "opis", "opi", "opem", "ope",
                 "opes", "opum", "opibus", "opes", "opibus"}},
    {consMf, f, {"voluptas", "voluptatis", "voluptati", "voluptatem", "voluptate",
                 "voluptates", "voluptatum", "voluptatibus", "voluptates", "voluptatibus"}},
    {consMf, m, {"sol", "solis", "soli", "solem", "sole",
                 "soles", "solum", "solibus", "soles", "solibus"}},
    {consMf, f, {"tellus", "telluris", "telluri", "tellurem", "tellure",
                 "tellures", "tellurum", "telluribus", "tellures", "telluribus"}},
    {consMf, f, {"fax", "facis", "faci", "facem", "face",
                 "faces", "facum", "facibus", "faces", "facibus"}},
    {consMf, f, {"quies", "quietis", "quieti", "quietem", "quiete",
                 "quietes", "quietum", "quietibus", "quietes", "quietibus"}},
    {consMf, f, {"cupido", "cupidinis", "cupidini", "cupidinem", "cupidine",
                 "cupidines", "cupidinum", "cupidinibus", "cupidines", "cupidinibus"}},
    {consMf, m, {"vertex", "verticis", "vertici", "verticem", "vertice",
                 "vertices", "verticum", "verticibus", "vertices", "verticibus"}},
    {consMf, m, {"centurio", "centurionis", "centurioni", "centurionem", "centurione",
                 "centuriones", "centurionum", "centurionibus", "centuriones", "centurionibus"}},

    {consN, n, {"nomen", "nominis", "nomini", "nomen", "nomine",
                "nomina", "nominum", "nominibus", "nomina", "nominibus"}},
    {consN, n, {"corpus", "corporis", "corpori", "corpus", "corpore",
                "corpora", "corporum", "corporibus", "corpora", "corporibus"}},
    {consN, n, {"tempus", "temporis", "tempori", "tempus", "tempore",
                "tempora", "temporum", "temporibus", "tempora", "temporibus"}},
    {consN, n, {"genus", "generis", "generi", "genus", "genere",
                "genera", "generum", "generibus", "genera", "generibus"}},
    {consN, n, {"caput", "capitis", "capiti", "caput", "capite",
                "capita", "capitum", "capitibus", "capita", "capitibus"}},
    {consN, n, {"iter", "itineris", "itineri", "iter", "itinere",
                "itinera", "itinerum", "itineribus", "itinera", "itineribus"}},
    {consN, n, {"ius", "iuris", "iuri", "ius", "iure",
                "iura", "iurum", "iuribus", "iura", "iuribus"}},
    {consN, n, {"os", "oris", "ori", "os", "ore",
                "ora", "orum", "oribus", "ora", "oribus"}},
    {consN, n, {"discrimen", "discriminis", "discrimini", "discrimen", "discrimine",
                "discrimina", "discriminum", "discriminibus", "discrimina", "discriminibus"}},

    {mixed, f, {"urbs", "urbis", "urbi", "urbem", "urbe",
                "urbes", "urbium", "urbibus", "urbes", "urbibus"}},
    {mixed, m, {"mons", "montis", "monti", "montem", "monte",
                "montes", "montium", "montibus", "montes", "montibus"}},
    {mixed, f, {"pars", "partis", "parti", "partem", "parte",
                "partes", "partium", "partibus", "partes", "partibus"}},
    {mixed, f, {"nox", "noctis", "nocti", "noctem", "nocte",
                "noctes", "noctium", "noctibus", "noctes", "noctibus"}},
    {mixed, f, {"nix", "nivis", "nivi", "nivem", "nive",
                "nives", "nivium", "nivibus", "nives", "nivibus"}},
    {mixed, f, {"caro", "carnis", "carni", "carnem", "carne",
                "carnes", "carnium", "carnibus", "carnes", "carnibus"}},
    {mixed, mf, {"civis", "civis", "civi", "civem", "cive",
                 "cives", "civium", "civibus", "cives", "civibus"}},
    {mixed, m, {"hostis", "hostis", "hosti", "hostem", "hoste",
                "hostes", "hostium", "hostibus", "hostes", "hostibus"}},
    {mixed, f, {"navis", "navis", "navi", "navem", "nave",
                "naves", "navium", "navibus", "naves", "navibus"}},
    {mixed, f, {"nubes", "nubis", "nubi", "nubem", "nube",
                "nubes", "nubium", "nubibus", "nubes", "nubibus"}},
    {mixed, mf, {"infans", "infantis", "infanti", "infantem", "infante",
                 "infantes", "infantium", "infantibus", "infantes", "infantibus"}},
    {mixed, m, {"amnis", "amnis", "amni", "amnem", "amne",
                "amnes", "amnium", "amnibus", "amnes", "amnibus"}},
    {mixed, m, {"imber", "imbris", "imbri", "imbrem", "imbre",
                "imbres", "imbrium", "imbribus", "imbres", "imbribus"}},
    {mixed, f, {"ratis", "ratis", "rati", "ratem", "rate",
                "rates", "ratium", "ratibus", "rates", "ratibus"}},

    {pureI, f, {"turris", "turris", "turri", "turrim", "turri",
                "turres", "turrium", "turribus", "turres", "turribus"}},
    {pureI, f, {"securis", "securis", "securi", "securim", "securi",
                "secures", "securium", "securibus", "secures", "securibus"}},
    {pureI, f, {"puppis", "puppis", "puppi", "puppim", "puppi",
                "puppes", "puppium", "puppibus", "puppes", "puppibus"}},

    {iN, n, {"mare", "maris", "mari", "mare", "mari",
             "maria", "marium", "maribus", "maria", "maribus"}},
    {iN, n, {"cubile", "cubilis", "cubili", "cubile", "cubili",
             "cubilia", "cubilium", "cubilibus", "cubilia", "cubilibus"}},
    {iN, n, {"animal", "animalis", "animali", "animal", "animali",
             "animalia", "animalium", "animalibus", "animalia", "animalibus"}},
    {iN, n, {"exemplar", "exemplaris", "exemplari", "exemplar", "exemplari",
             "exemplaria", "exemplarium", "exemplaribus", "exemplaria", "exemplaribus"}},

    {uMf, m, {"fructus", "fructus", "fructui", "fructum", "fructu",
              "fructus", "fructuum", "fructibus", "fructus", "fructibus"}},
    {uMf, m, {"senatus", "senatus", "senatui", "senatum", "senatu",
              "senatus", "senatuum", "senatibus", "senatus", "senatibus"}},
    {uMf, m, {"exercitus", "exercitus", "exercitui", "exercitum", "exercitu",
              "exercitus", "exercituum", "exercitibus", "exercitus", "exercitibus"}},
    {uMf, f, {"manus", "manus", "manui", "manum", "manu",
              "manus", "manuum", "manibus", "manus", "manibus"}},
    {uMf, f, {"porticus", "porticus", "porticui", "porticum", "porticu",
              "porticus", "porticuum", "porticibus", "porticus", "porticibus"}},
    {uMf, m, {"metus", "metus", "metui", "metum", "metu",
              "metus", "metuum", "metibus", "metus", "metibus"}},
    {uMf, m, {"impetus", "impetus", "impetui", "impetum", "impetu",
              "impetus", "impetuum", "impetibus", "impetus", "impetibus"}},
    {uMf, m, {"consulatus", "consulatus", "consulatui", "consulatum", "consulatu",
              "consulatus", "consulatuum", "consulatibus", "consulatus", "consulatibus"}},

    {uN, n, {"cornu", "cornus", "cornu", "cornu", "cornu",
             "cornua", "cornuum", "cornibus", "cornua", "cornibus"}},
    {uN, n, {"genu", "genus", "genu", "genu", "genu",
             "genua", "genuum", "genibus", "genua", "genibus"}},

    {eDecl, f, {"res", "rei", "rei", "rem", "re",
                "res", "rerum", "rebus", "res", "rebus"}},
    {eDecl, m, {"dies", "diei", "diei", "diem", "die",
                "dies", "dierum", "diebus", "dies", "diebus"}},
};
// clang-format on

// Each per-declension index file and the name prefix its sets carry in Latein.ind.
struct DeclensionIndex {
    // Relative to the course folder, as loadCourse expects it.
    const char *file;
    // Compared with the start of a set's name. No prefix may begin another one, or a set would be
    // counted under two declensions and the sums in DeclensionIndexFilesSplitTheWholeCourse would
    // no longer come out.
    std::string_view namePrefix;
};

// The size of this table also enters the number of .ind files that
// FilesAreCodePage1252WithCrLfLines expects, and each frequency band must have a set for each
// prefix. A new entry therefore needs its file, its sets in Latein.ind and words in the bands.
const DeclensionIndex declensionIndexes[] = {
    {"1-a-Deklination.ind", "a-Deklination"},       {"2-o-Deklination.ind", "o-Deklination"},
    {"3-Dritte-Deklination.ind", "3. Deklination"}, {"4-u-Deklination.ind", "u-Deklination"},
    {"5-e-Deklination.ind", "e-Deklination"},
};

// The frequency bands, from the most frequent nouns on; each holds the one before it.
const char *const bandIndexes[] = {"Grundwortschatz-100.ind", "Grundwortschatz-250.ind",
                                   "Grundwortschatz-500.ind"};

// A word as the loader gave it, for comparing sets of words across index files.
std::string wordKey(const DeclensionSet &set, const WordEntry &word)
{
    // The set's name is part of the key, so equal nominatives in two sets stay apart. Stem and
    // gender are in it too, so a band that gives a word another stem or gender than the whole
    // course does yields a key the whole course lacks.
    return set.name.toStdString() + " / " + word.nominative.toStdString() + ", " +
           word.stem.toStdString() + ", " + std::to_string(static_cast<int>(word.gender));
}

// The result is an ordered set because std::includes needs both ranges sorted the same way. Words
// with equal keys collapse into one, which lets a caller find duplicates by comparing the size
// with the loader's total.
std::set<std::string> wordsOf(const DeclensionSets &sets)
{
    std::set<std::string> words;
    for (const DeclensionSet &set : sets) {
        for (const WordEntry &word : set.words.entries())
            words.insert(wordKey(set, word));
    }
    return words;
}

TEST(Course, LatinIndexLoadsEverySet)
{
    const LoadedCourse course = loadCourse(u"Latein.ind"_s);
    ASSERT_FALSE(course.result.failure.has_value()) << failureText(course.result);
    // Both numbers are lower bounds, so the course may grow without a change here. They catch an
    // index that loads without a failure but has lost much of its content.
    EXPECT_GE(course.sets.size(), 12u);
    EXPECT_GE(course.result.wordTotal, 250);

    // Counted again from the sets themselves, so that the total the loader reports is checked
    // against what it really delivered.
    int counted = 0;
    for (const DeclensionSet &set : course.sets)
        counted += static_cast<int>(set.words.size());
    EXPECT_EQ(course.result.wordTotal, counted);
}

// Looks at the loaded data, not at the raw files. Set names must be unique because other tests
// here find a set by its name and take the first match; a second set of the same name would go
// unchecked.
TEST(Course, EveryEntryIsPlainLatinAndUnique)
{
    const LoadedCourse course = loadCourse(u"Latein.ind"_s);
    ASSERT_FALSE(course.result.failure.has_value()) << failureText(course.result);

    std::set<QString> setNames;
    for (const DeclensionSet &set : course.sets) {
        SCOPED_TRACE(set.name.toStdString());
        EXPECT_FALSE(set.name.isEmpty());
        // insert() returns false in second when the name is already there, so one call both
        // records the name and tests it.
        EXPECT_TRUE(setNames.insert(set.name).second) << "set name used twice";
        EXPECT_FALSE(set.words.empty());
        // An empty ending is allowed and passes; UnusedEndingsAgreeWithTheNominatives skips such
        // endings as not written.
        for (const QString &ending : set.endings)
            EXPECT_TRUE(isPlainLowerLatin(ending)) << ending.toStdString();

        // The nominative is how a word is looked up, so it must be unique within its set.
        std::set<QString> nominatives;
        for (const WordEntry &word : set.words.entries()) {
            SCOPED_TRACE(word.nominative.toStdString());
            EXPECT_FALSE(word.nominative.isEmpty());
            EXPECT_FALSE(word.stem.isEmpty());
            EXPECT_TRUE(isPlainLowerLatin(word.nominative));
            EXPECT_TRUE(isPlainLowerLatin(word.stem)) << word.stem.toStdString();
            // Uniqueness is asked within one set only, since nominatives is made anew for each
            // set. FormsMatchHandWrittenParadigms depends on it when it takes the first word with
            // a given nominative.
            EXPECT_TRUE(nominatives.insert(word.nominative).second) << "nominative used twice";
        }
    }
}

// The loader reads an unknown gender token as masculine, so a typo would pass unseen there.
TEST(Course, WordFilesWriteOnlyTheFourGenderTokens)
{
    // The comparison is exact: "M" or "f/m" would fail here.
    const std::set<QString> tokens = {u"m"_s, u"f"_s, u"n"_s, u"m/f"_s};
    const auto lines = indexLines(u"Latein.ind"_s);
    // Without this lower bound, an index that yields no lines would let the loop below run zero
    // times and the test pass without having read a word file.
    ASSERT_GE(lines.size(), 12u);
    for (const auto &line : lines) {
        const QString &wordFile = line[2];
        SCOPED_TRACE(wordFile.toStdString());
        ItemReader reader(courseBytes(wordFile));
        int entries = 0;
        while (!reader.atEnd()) {
            const Item nominative = nextItem(reader);
            // An item starting with # in the place of a nominative ends the entries. Without the
            // break, whatever follows it would be cut into threes as well, and its words reported
            // as wrong gender tokens. The check stands before the other two reads because nothing
            // after the mark has to come in threes.
            if (nominative.text.startsWith(u'#'))
                break;
            // Read and dropped to stay in step: an entry is three items, and the gender is the
            // third. Leaving this out would test the second item as a gender and shift all that
            // follows.
            nextItem(reader);
            const Item gender = nextItem(reader);
            EXPECT_TRUE(tokens.count(gender.text))
                << "line " << gender.line << ": \"" << gender.text.toStdString() << '"';
            ++entries;
        }
        // A word file that is empty or begins with # would otherwise pass, as no token in it was
        // ever compared.
        EXPECT_GT(entries, 0);
    }
}

// Runs from the table to the course: each paradigm must find its set, then its word, then agree in
// gender and in ten forms. HandWrittenParadigmsCoverEverySet checks the other direction, so
// together they tie the set names in the table and in Latein.ind to each other.
TEST(Course, FormsMatchHandWrittenParadigms)
{
    const LoadedCourse course = loadCourse(u"Latein.ind"_s);
    ASSERT_FALSE(course.result.failure.has_value()) << failureText(course.result);

    for (const Paradigm &paradigm : paradigms) {
        SCOPED_TRACE(std::string(paradigm.set) + " / " + std::string(paradigm.forms[0]));
        const auto set = std::find_if(course.sets.begin(), course.sets.end(), [&](const auto &s) {
            return s.name.toStdString() == paradigm.set;
        });
        // Must be an ASSERT, since set is dereferenced next. It ends the whole test, so the
        // paradigms after a missing set aren't checked in that run.
        ASSERT_NE(set, course.sets.end()) << "no such set";
        // Kept in a local vector because the iterator found below points into it and is used until
        // the end of the loop body. Begin and end must also come from the same vector.
        const std::vector<WordEntry> words = set->words.entries();
        const auto word = std::find_if(words.begin(), words.end(), [&](const auto &w) {
            return w.nominative.toStdString() == paradigm.forms[0];
        });
        ASSERT_NE(word, words.end()) << "no such word";

        // Compared as numbers, so a failure prints two integers that can be looked up in
        // GenderCode.
        EXPECT_EQ(static_cast<int>(word->gender), static_cast<int>(paradigm.gender));
        std::vector<std::string> formed;
        // Forms are numbered from 1: 1 to 5 are the singular and 6 to 10 the plural, in the case
        // order of Paradigm. For rosa, k = 8 is the dative plural and must give "rosis", which is
        // forms[7].
        for (int k = 1; k <= 10; ++k)
            formed.push_back(expectedForm(set->endings, word->view(), k).toStdString());
        // The ten forms are compared as one vector, so a wrong stem shows at once across the whole
        // paradigm instead of as ten separate failures.
        const std::vector<std::string> written(paradigm.forms.begin(), paradigm.forms.end());
        EXPECT_EQ(formed, written);
    }
}

// A set added to Latein.ind fails here until the table has at least one noun for it. Without this,
// its endings could be wrong and no test with written-out forms would notice.
TEST(Course, HandWrittenParadigmsCoverEverySet)
{
    const LoadedCourse course = loadCourse(u"Latein.ind"_s);
    ASSERT_FALSE(course.result.failure.has_value()) << failureText(course.result);

    std::set<std::string> covered;
    for (const Paradigm &paradigm : paradigms)
        covered.insert(std::string(paradigm.set));
    for (const std::string &name : namesOf(course.sets))
        EXPECT_TRUE(covered.count(name)) << "no paradigm checks " << name;
    EXPECT_GE(std::size(paradigms), 40u);
}

// The trainer never asks ending 1, nor ending 4 of a neuter; where a set still writes them, they
// must not contradict the nominatives.
TEST(Course, UnusedEndingsAgreeWithTheNominatives)
{
    const LoadedCourse course = loadCourse(u"Latein.ind"_s);
    ASSERT_FALSE(course.result.failure.has_value()) << failureText(course.result);

    for (const DeclensionSet &set : course.sets) {
        SCOPED_TRACE(set.name.toStdString());
        for (const WordEntry &word : set.words.entries()) {
            const std::string nominative = word.nominative.toStdString();
            // An empty ending 1 means the set doesn't write it, and there is nothing to compare. A
            // set whose nominatives don't follow from the stem has to leave it empty: no ending
            // added to "corpor" gives "corpus".
            if (!set.ending(1).isEmpty()) {
                EXPECT_EQ(QString(word.stem + set.ending(1)).toStdString(), nominative);
            }
            // Neuters have the same form in nominative and accusative, so ending 4 is held against
            // the nominative. With the stem "templ", the ending "um" gives "templum" and passes,
            // while "o" would give "templo" and fail. For other genders the accusative is a form
            // of its own, and this check must not apply.
            if (word.gender == GenderCode::Neuter && !set.ending(4).isEmpty()) {
                EXPECT_EQ(QString(word.stem + set.ending(4)).toStdString(), nominative);
            }
        }
    }
}

TEST(Course, DeclensionIndexFilesSplitTheWholeCourse)
{
    const LoadedCourse whole = loadCourse(u"Latein.ind"_s);
    ASSERT_FALSE(whole.result.failure.has_value()) << failureText(whole.result);

    int total = 0;
    std::size_t setCount = 0;
    for (const DeclensionIndex &index : declensionIndexes) {
        SCOPED_TRACE(index.file);
        const LoadedCourse part = loadCourse(QString::fromUtf8(index.file));
        ASSERT_FALSE(part.result.failure.has_value()) << failureText(part.result);

        // Filtered from the whole course in its own order, so a declension file must list its sets
        // in the same order as Latein.ind, not just the same sets.
        DeclensionSets expected;
        for (const DeclensionSet &set : whole.sets) {
            if (set.name.toStdString().starts_with(index.namePrefix))
                expected.push_back(set);
        }
        // A prefix that matches nothing would otherwise compare as equal with an index that loads
        // no sets.
        ASSERT_FALSE(expected.empty());
        // Equal names also mean equal numbers of sets, which makes part.sets[i] valid in the loop
        // below. It has to be an ASSERT for that reason, as does the one on the word counts
        // further down.
        ASSERT_EQ(namesOf(part.sets), namesOf(expected));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name.toStdString());
            EXPECT_TRUE(part.sets[i].endings == expected[i].endings);
            ASSERT_EQ(part.sets[i].words.size(), expected[i].words.size());
            for (std::size_t w = 0; w < expected[i].words.size(); ++w) {
                // Words are compared by position, so their order must agree with the whole course
                // too.
                const WordEntry got = part.sets[i].words[w];
                const WordEntry want = expected[i].words[w];
                EXPECT_EQ(got.nominative.toStdString(), want.nominative.toStdString());
                EXPECT_EQ(got.stem.toStdString(), want.stem.toStdString());
                EXPECT_EQ(static_cast<int>(got.gender), static_cast<int>(want.gender));
            }
        }
        total += part.result.wordTotal;
        setCount += part.sets.size();
    }
    // Every set of the whole course belongs to exactly one declension file.
    EXPECT_EQ(setCount, whole.sets.size());
    EXPECT_EQ(total, whole.result.wordTotal);
}

// A band drills the whole course's sets, with the same names and endings, on the most frequent of
// their words, across all five declensions; a wider band keeps every word of a narrower one.
TEST(Course, FrequencyBandsDrillTheMostFrequentWordsOfTheWholeCourse)
{
    const LoadedCourse whole = loadCourse(u"Latein.ind"_s);
    ASSERT_FALSE(whole.result.failure.has_value()) << failureText(whole.result);
    const std::set<std::string> wholeWords = wordsOf(whole.sets);

    // Starts empty, so for the first band the inclusion test holds trivially and the size test
    // merely asks for at least one word. This works only while bandIndexes runs from the narrowest
    // band to the widest.
    std::set<std::string> narrower;
    for (const char *index : bandIndexes) {
        SCOPED_TRACE(index);
        const LoadedCourse band = loadCourse(QString::fromUtf8(index));
        ASSERT_FALSE(band.result.failure.has_value()) << failureText(band.result);
        for (const DeclensionSet &set : band.sets) {
            SCOPED_TRACE(set.name.toStdString());
            // Sets are matched by name because a band may leave out sets of the whole course, so
            // positions need not agree.
            const auto same = std::find_if(whole.sets.begin(), whole.sets.end(),
                                           [&](const auto &s) { return s.name == set.name; });
            ASSERT_NE(same, whole.sets.end()) << "no such set in Latein.ind";
            EXPECT_TRUE(set.endings == same->endings);
            EXPECT_FALSE(set.words.empty());
        }
        for (const DeclensionIndex &declension : declensionIndexes) {
            EXPECT_TRUE(std::any_of(band.sets.begin(), band.sets.end(),
                                    [&](const auto &s) {
                                        return s.name.toStdString().starts_with(
                                            declension.namePrefix);
                                    }))
                << "no set of the " << declension.namePrefix;
        }

        const std::set<std::string> words = wordsOf(band.sets);
        // The loader's total counts entries and the set counts distinct keys. They differ when a
        // band holds the same word twice in one set.
        EXPECT_EQ(static_cast<std::size_t>(band.result.wordTotal), words.size());
        EXPECT_TRUE(
            std::includes(wholeWords.begin(), wholeWords.end(), words.begin(), words.end()));
        // Both ranges come from std::set<std::string> and so are sorted alike, which std::includes
        // requires. The first range is the one that must contain the second.
        EXPECT_TRUE(std::includes(words.begin(), words.end(), narrower.begin(), narrower.end()));
        // Strictly greater: a band equal to the one before it would pass the inclusion test but
        // add no words. The next line likewise keeps even the widest band smaller than the whole
        // course.
        EXPECT_GT(words.size(), narrower.size());
        EXPECT_LT(words.size(), wholeWords.size());
        // Has to follow the checks. Set earlier, the band would be compared with itself and the
        // strict size test would fail.
        narrower = words;
    }
}

// The loader stops after the tenth ending, so a stray eleventh item would go unseen there.
TEST(Course, EndingsFilesHoldExactlyTenItems)
{
    for (const auto &line : indexLines(u"Latein.ind"_s)) {
        const QString &endingsFile = line[0];
        SCOPED_TRACE(endingsFile.toStdString());
        ItemReader reader(courseBytes(endingsFile));
        int items = 0;
        // The loop runs until next() gives an empty optional. An item whose text is empty still
        // counts, since the test is whether there is an item and not what it says; that way an
        // ending left blank keeps its place among the ten.
        while (reader.next())
            ++items;
        EXPECT_EQ(items, 10);
    }
}

// The trainer's native format: code page 1252, CR LF after every line, nothing after the last.
TEST(Course, FilesAreCodePage1252WithCrLfLines)
{
    const QDir dir(courseDir());
    QStringList named = dir.entryList({u"*.ind"_s}, QDir::Files);
    // One for Latein.ind, five for the declensions and three for the bands make nine. An index
    // file added to the folder without an entry in one of the two tables stops the test here.
    ASSERT_EQ(named.size(),
              1 + static_cast<qsizetype>(std::size(declensionIndexes) + std::size(bandIndexes)));
    QStringList setFiles;
    for (const QString &index : named) {
        for (const auto &line : indexLines(index))
            setFiles << line[0] << line[2];
    }
    // The same set file is named by several indexes, the whole course and its declension's for
    // one. The folder lists each file once, so the comparison below needs each name once too.
    setFiles.removeDuplicates();
    named << setFiles;

    // No set file lies in the folder unnamed, where no index would load it.
    QStringList present = dir.entryList({u"*.txt"_s}, QDir::Files);
    // Both lists are sorted by the same function, because the order of the indexes and the order
    // in which QDir lists files need not agree.
    setFiles.sort();
    present.sort();
    // Fails in both directions: for a file that an index names but the folder lacks, and for a
    // .txt file in the folder that no index names.
    EXPECT_EQ(setFiles.join(u'\n').toStdString(), present.join(u'\n').toStdString());

    for (const QString &name : named) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_FALSE(bytes.isEmpty());
        // These three bytes are the UTF-8 byte order mark; read as code page 1252, they would
        // become three stray characters before the first item.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_FALSE(bytes.endsWith("\r\n\r\n")) << "blank line at the end";
        // Equal counts mean that each CR is followed by LF, and the next line says the same of
        // each LF. For "a", CR LF, "b", LF there is one CR and one pair, but two LFs, so the
        // second check fails.
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        // Pure ASCII has the same bytes in both encodings and is valid UTF-8, so the check below
        // would wrongly fail for it. The mask finds bytes from 0x80 up whether char is signed or
        // not.
        const bool highBytes =
            std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
        if (highBytes) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString decoded = utf8.decode(bytes); // decode() only runs when converted
            // An error is what is wanted here. In code page 1252 the "ä" of "Stämme" is the single
            // byte E4, and the "m" after it can't continue a UTF-8 sequence, so decoding fails.
            // Saved as UTF-8 it would be C3 A4, decode without error and fail the test.
            EXPECT_TRUE(utf8.hasError()) << "written in UTF-8, not code page 1252";
        }
    }
}

} // namespace
