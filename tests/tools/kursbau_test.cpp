// SPDX-License-Identifier: GPL-3.0-or-later
// kursbau as a teacher runs it: a textbook chapter's vocabulary becomes a course that the trainer
// loads without a warning and whose every form is the one the grammar gives; files it did not
// write stay untouched; the lexicon check finds what a list gets wrong.
#include "tools/tool_process.h"

#include "support/temp_files.h"

#include "data/expected_form.h"
#include "data/load_index_file.h"
#include "data/memory_file_source.h"
#include "kursbau/course_files.h"
#include "kursbau/course_plan.h"
#include "kursbau/course_writer.h"
#include "tools/shared/course_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QString kursbau = QStringLiteral(KURSBAU_EXE);
const QString deklinationstabelle = QStringLiteral(DEKLINATIONSTABELLE_EXE);
const QString chapter = QStringLiteral(KURSBAU_FIXTURES) + u"/lektion-12.txt"_s;
const QString courseFolder = QStringLiteral(BEUGUNG_COURSE_DIR);
// Course files held in memory under an absolute folder of this system ("C:/k/" on Windows).
const QString memoryFolder = QDir::rootPath() + u"k/"_s;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The only messages of a list the lexicon agrees with: where it follows school grammar against
// a known slip of the lexicon.
void expectOnlySchoolGrammarNotes(const QByteArray &err)
{
    for (const QString &line : QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(u"Hinweis: Bei „"_s) &&
                    line.contains(u"“ folgt der Kurs der Schulgrammatik, das Lexikon von "
                                  u"Collatinus ist dort falsch: "_s))
            << line.toStdString();
}

std::optional<WordEntry> findWord(const DeclensionSets &sets, const QString &nominative,
                                  const DeclensionSet **inSet)
{
    for (const DeclensionSet &set : sets) {
        for (const WordEntry &word : set.words) {
            if (word.nominative == nominative) {
                *inSet = &set;
                return word;
            }
        }
    }
    return std::nullopt;
}

class Kursbau : public ::testing::Test {
protected:
    TempFolder folder;

    ToolRun run(const QStringList &arguments) { return runTool(kursbau, arguments, folder.path()); }
};

// Forms written out by hand from the grammar, one noun of each set and the exceptions.
TEST_F(Kursbau, AChapterBecomesACourseWithEveryFormAndGenderOfTheGrammar)
{
    const ToolRun result = run({chapter, u"-o"_s, u"kurs"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QByteArray());
    EXPECT_TRUE(result.out.contains("Kurs geschrieben: kurs/lektion-12.ind (62 Vokabeln in 13 "
                                    "S\xC3\xA4tzen)"))
        << result.out.toStdString();

    DeclensionSets sets;
    const LoadResult load = loadIndexFile(folder.filePath(u"kurs/lektion-12.ind"_s), sets);
    ASSERT_FALSE(load.failure) << load.failure->description.toStdString();
    EXPECT_EQ(load.wordTotal, 62);
    ASSERT_EQ(sets.size(), 13u);

    const std::map<QString, std::pair<GenderCode, QStringList>> paradigms{
        {u"rosa"_s,
         {GenderCode::Feminine,
          {u"rosa"_s, u"rosae"_s, u"rosae"_s, u"rosam"_s, u"rosa"_s, u"rosae"_s, u"rosarum"_s,
           u"rosis"_s, u"rosas"_s, u"rosis"_s}}},
        {u"dominus"_s,
         {GenderCode::Masculine,
          {u"dominus"_s, u"domini"_s, u"domino"_s, u"dominum"_s, u"domino"_s, u"domini"_s,
           u"dominorum"_s, u"dominis"_s, u"dominos"_s, u"dominis"_s}}},
        {u"puer"_s,
         {GenderCode::Masculine,
          {u"puer"_s, u"pueri"_s, u"puero"_s, u"puerum"_s, u"puero"_s, u"pueri"_s, u"puerorum"_s,
           u"pueris"_s, u"pueros"_s, u"pueris"_s}}},
        {u"ager"_s,
         {GenderCode::Masculine,
          {u"ager"_s, u"agri"_s, u"agro"_s, u"agrum"_s, u"agro"_s, u"agri"_s, u"agrorum"_s,
           u"agris"_s, u"agros"_s, u"agris"_s}}},
        {u"templum"_s,
         {GenderCode::Neuter,
          {u"templum"_s, u"templi"_s, u"templo"_s, u"templum"_s, u"templo"_s, u"templa"_s,
           u"templorum"_s, u"templis"_s, u"templa"_s, u"templis"_s}}},
        {u"rex"_s,
         {GenderCode::Masculine,
          {u"rex"_s, u"regis"_s, u"regi"_s, u"regem"_s, u"rege"_s, u"reges"_s, u"regum"_s,
           u"regibus"_s, u"reges"_s, u"regibus"_s}}},
        {u"pater"_s,
         {GenderCode::Masculine,
          {u"pater"_s, u"patris"_s, u"patri"_s, u"patrem"_s, u"patre"_s, u"patres"_s, u"patrum"_s,
           u"patribus"_s, u"patres"_s, u"patribus"_s}}},
        {u"corpus"_s,
         {GenderCode::Neuter,
          {u"corpus"_s, u"corporis"_s, u"corpori"_s, u"corpus"_s, u"corpore"_s, u"corpora"_s,
           u"corporum"_s, u"corporibus"_s, u"corpora"_s, u"corporibus"_s}}},
        {u"civis"_s,
         {GenderCode::Common,
          {u"civis"_s, u"civis"_s, u"civi"_s, u"civem"_s, u"cive"_s, u"cives"_s, u"civium"_s,
           u"civibus"_s, u"cives"_s, u"civibus"_s}}},
        {u"urbs"_s,
         {GenderCode::Feminine,
          {u"urbs"_s, u"urbis"_s, u"urbi"_s, u"urbem"_s, u"urbe"_s, u"urbes"_s, u"urbium"_s,
           u"urbibus"_s, u"urbes"_s, u"urbibus"_s}}},
        {u"turris"_s,
         {GenderCode::Feminine,
          {u"turris"_s, u"turris"_s, u"turri"_s, u"turrim"_s, u"turri"_s, u"turres"_s, u"turrium"_s,
           u"turribus"_s, u"turres"_s, u"turribus"_s}}},
        {u"mare"_s,
         {GenderCode::Neuter,
          {u"mare"_s, u"maris"_s, u"mari"_s, u"mare"_s, u"mari"_s, u"maria"_s, u"marium"_s,
           u"maribus"_s, u"maria"_s, u"maribus"_s}}},
        {u"animal"_s,
         {GenderCode::Neuter,
          {u"animal"_s, u"animalis"_s, u"animali"_s, u"animal"_s, u"animali"_s, u"animalia"_s,
           u"animalium"_s, u"animalibus"_s, u"animalia"_s, u"animalibus"_s}}},
        {u"manus"_s,
         {GenderCode::Feminine,
          {u"manus"_s, u"manus"_s, u"manui"_s, u"manum"_s, u"manu"_s, u"manus"_s, u"manuum"_s,
           u"manibus"_s, u"manus"_s, u"manibus"_s}}},
        {u"cornu"_s,
         {GenderCode::Neuter,
          {u"cornu"_s, u"cornus"_s, u"cornu"_s, u"cornu"_s, u"cornu"_s, u"cornua"_s, u"cornuum"_s,
           u"cornibus"_s, u"cornua"_s, u"cornibus"_s}}},
        {u"res"_s,
         {GenderCode::Feminine,
          {u"res"_s, u"rei"_s, u"rei"_s, u"rem"_s, u"re"_s, u"res"_s, u"rerum"_s, u"rebus"_s,
           u"res"_s, u"rebus"_s}}},
    };
    for (const auto &[nominative, paradigm] : paradigms) {
        const DeclensionSet *set = nullptr;
        const std::optional<WordEntry> word = findWord(sets, nominative, &set);
        ASSERT_TRUE(word.has_value()) << nominative.toStdString();
        EXPECT_EQ(word->gender, paradigm.first) << nominative.toStdString();
        QStringList forms;
        for (int k = 1; k <= 10; ++k)
            forms << expectedForm(set->endings, *word, k);
        EXPECT_EQ(forms, paradigm.second) << nominative.toStdString();
    }

    const ToolRun table = runTool(deklinationstabelle, {folder.filePath(u"kurs/lektion-12.ind"_s)});
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_EQ(table.err, QByteArray());
}

// The set names, endings and file names are the bundled course's, in its order.
TEST_F(Kursbau, WritesTheBundledCoursesSetsInCodePage1252WithCrLf)
{
    ASSERT_EQ(run({chapter, u"-o"_s, u"kurs"_s}).exitCode, 0);
    const QByteArray index = readFile(folder.filePath(u"kurs/lektion-12.ind"_s));
    EXPECT_EQ(index, readFile(courseFolder + u"/Latein.ind"_s));
    for (const QString &name : QDir(courseFolder).entryList({u"*-Endungen.txt"_s}))
        EXPECT_EQ(readFile(folder.filePath(u"kurs/"_s + name)),
                  readFile(courseFolder + u'/' + name))
            << name.toStdString();
    EXPECT_EQ(readFile(folder.filePath(u"kurs/3-misch-Woerter.txt"_s)),
              crlfLines({"civis,civ,m/f", "navis,nav,f", "nubes,nub,f", "hostis,host,m",
                         "urbs,urb,f", "mons,mont,m", "nox,noct,f", "pars,part,f", "ars,art,f",
                         "gens,gent,f", "arx,arc,f", "# Ende"}));
}

// The bundled course's 590 nouns, written as dictionary lines (nominative, genitive, gender), come
// out as the bundled course itself: every set, stem and gender the same, byte for byte.
TEST_F(Kursbau, TheBundledCoursesNounsAsDictionaryLinesGiveTheBundledCourse)
{
    DeclensionSets sets;
    ASSERT_FALSE(loadIndexFile(courseFolder + u"/Latein.ind"_s, sets).failure);
    QString list;
    for (const DeclensionSet &set : sets) {
        for (const WordEntry &word : set.words.entries())
            list += word.nominative + u", "_s + word.stem + set.ending(2) + u' ' +
                    genderToken(word.gender) + u'\n';
    }
    folder.write(u"Latein.txt"_s, list.toUtf8());
    const ToolRun result = run({u"Latein.txt"_s, u"-o"_s, u"kurs"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList written = QDir(folder.filePath(u"kurs"_s)).entryList(QDir::Files);
    EXPECT_EQ(written.size(), 27); // the index file and 13 pairs of set files
    for (const QString &name : written) {
        EXPECT_EQ(folder.read(u"kurs/"_s + name), readFile(courseFolder + u'/' + name))
            << name.toStdString();
    }
    if (QFileInfo::exists(u"/usr/share/collatinus/data/lemmes.la"_s)) {
        // The installed lexicon agrees with every form and gender of the bundled course.
        const ToolRun checked = run({u"--lexikon"_s, u"Latein.txt"_s, u"-o"_s, u"kurs"_s});
        EXPECT_EQ(checked.exitCode, 0);
        expectOnlySchoolGrammarNotes(checked.err);
    }
}

// Only the sets that get words are written.
TEST_F(Kursbau, WritesOnlyTheSetsThatGetWordsAndAnswersInTheListsCodePage)
{
    // Code page 1252 with lone CR line ends, a German meaning with ö and a Latin ë.
    folder.write(u"liste.txt"_s,
                 QByteArray("rosa, rosae f. R\xF6schen\ra\xEBr, a\xEBris m. Luft\r"));
    const ToolRun result = run({u"liste.txt"_s, u"-o"_s, u"."_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(folder.read(u"liste.ind"_s),
              crlfLines({"a-Dekl-Endungen.txt,\"a-Deklination\",a-Dekl-Woerter.txt",
                         "3-kons-mf-Endungen.txt,\"3. Deklination: konsonantische St\xE4mme "
                         "(Maskulina und Feminina)\",3-kons-mf-Woerter.txt"}));
    EXPECT_EQ(folder.read(u"3-kons-mf-Woerter.txt"_s), crlfLines({"a\xEBr,a\xEBr,m", "# Ende"}));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"o-Dekl-us-Woerter.txt"_s)));
}

// Distinct consonant-stem nominatives with their genitives: labaaor, labaaoris; labaabor, ...
QByteArray consonantStems(int count)
{
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        QByteArray letters; // aa, ab, ..., zz
        letters += char('a' + i / 26 % 26);
        letters += char('a' + i % 26);
        list += "lab" + letters + "or, lab" + letters + "oris m.\n";
    }
    return list;
}

// The trainer reads at most 255 words of a set, and after the 255th not even a "#" line: a full
// set ends without one, and the course loads with every set.
TEST_F(Kursbau, AFullSetEndsWithoutAHashLineAndTheCourseLoads)
{
    const struct {
        int nouns;
        int exitCode;
        qsizetype lines; // of the word file
        bool hashLine;
    } cases[] = {{254, 0, 255, true}, {255, 0, 255, false}, {300, 2, 255, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nouns);
        const QString name = u"liste-"_s + QString::number(c.nouns);
        folder.write(name + u".txt"_s, consonantStems(c.nouns) + "rosa, -ae f.\n");
        const ToolRun result = run({name + u".txt"_s, u"-o"_s, name});
        ASSERT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_EQ(result.err.count("hat schon 255 W\xC3\xB6rter"),
                  c.nouns - 255 > 0 ? c.nouns - 255 : 0);
        const QByteArray words = folder.read(name + u"/3-kons-mf-Woerter.txt"_s);
        EXPECT_EQ(words.count("\r\n"), c.lines);
        EXPECT_EQ(words.contains("# Ende"), c.hashLine);

        DeclensionSets sets;
        const LoadResult load =
            loadIndexFile(folder.filePath(name + u'/' + name + u".ind"_s), sets);
        ASSERT_FALSE(load.failure) << load.failure->description.toStdString();
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[0].words.size(), 1u);
        EXPECT_EQ(sets[1].words.size(), std::min(c.nouns, 255));
        EXPECT_EQ(load.wordTotal, std::min(c.nouns, 255) + 1);
    }
}

// Notepad's "Unicode" is UTF-16 with a byte-order mark; the course is the same as from UTF-8.
TEST_F(Kursbau, ReadsAListSavedAsUtf16AndASpreadsheetExport)
{
    const QString list = u"# Lektion 3\r\nrēx, rēgis m. König\r\nrosa;rosae;f;Rose\r\n"
                         u"lupus\tlupī\tm.\tWolf\r\n"_s;
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    folder.write(u"utf16.txt"_s, utf16.encode(list));
    folder.write(u"utf8.txt"_s, list.toUtf8());
    const ToolRun fromUtf16 = run({u"utf16.txt"_s, u"-o"_s, u"a"_s});
    const ToolRun fromUtf8 = run({u"utf8.txt"_s, u"-o"_s, u"b"_s});
    EXPECT_EQ(fromUtf16.exitCode, 0) << fromUtf16.err.toStdString();
    EXPECT_EQ(fromUtf16.err, QByteArray());
    EXPECT_TRUE(fromUtf16.out.contains("(3 Vokabeln in 3 S\xC3\xA4tzen)"))
        << fromUtf16.out.toStdString();
    for (const char16_t *name :
         {u"a-Dekl-Woerter.txt", u"o-Dekl-us-Woerter.txt", u"3-kons-mf-Woerter.txt"})
        EXPECT_EQ(folder.read(u"a/"_s + QString::fromUtf16(name)),
                  folder.read(u"b/"_s + QString::fromUtf16(name)));
    EXPECT_EQ(folder.read(u"a/3-kons-mf-Woerter.txt"_s), crlfLines({"rex,reg,m", "# Ende"}));
}

// Code page 1252 letters whose bytes happen to be valid UTF-8 ("Ãµ" is C3 B5, "õ" in UTF-8) would
// be read as UTF-8 by the trainer: that word file goes as UTF-8 with its mark, and reads right.
TEST_F(Kursbau, AWordFileTheTrainerWouldReadAsUtf8IsWrittenAsUtf8)
{
    folder.write(u"l.txt"_s, u"r\u00c3\u00b5a, r\u00c3\u00b5ae f.\nrosa, -ae f.\n"_s.toUtf8());
    const ToolRun result = run({u"l.txt"_s, u"-o"_s, u"k"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(folder.read(u"k/a-Dekl-Woerter.txt"_s),
              "\xEF\xBB\xBFr\xC3\x83\xC2\xB5"
              "a,r\xC3\x83\xC2\xB5,f\r\nrosa,ros,f\r\n# Ende\r\n");
    DeclensionSets sets;
    ASSERT_FALSE(loadIndexFile(folder.filePath(u"k/l.ind"_s), sets).failure);
    EXPECT_EQ(sets.at(0).words.at(0).nominative, u"r\u00c3\u00b5a"_s);
}

// The trainer's own load of the files kursbau makes gives back every planned word with its gender
// and its ten forms: for every one of the bundled course's nouns and for a textbook chapter.
TEST(CourseRoundTrip, HoldsForTheBundledCoursesNounsAndTheChapter)
{
    DeclensionSets bundled;
    ASSERT_FALSE(loadIndexFile(courseFolder + u"/Latein.ind"_s, bundled).failure);
    QString bundledList;
    std::size_t bundledWords = 0;
    for (const DeclensionSet &set : bundled) {
        for (const WordEntry &word : set.words.entries()) {
            bundledList += word.nominative + u", "_s + word.stem + set.ending(2) + u' ' +
                           genderToken(word.gender) + u'\n';
            ++bundledWords;
        }
    }
    const struct {
        const char *name;
        QString list;
        std::size_t nouns;
    } lists[] = {
        {"bundled course", bundledList, bundledWords},
        {"chapter", vocabularyText(readFile(chapter)), 62},
    };
    for (const auto &[name, list, nouns] : lists) {
        SCOPED_TRACE(name);
        const CoursePlan plan = planCourse(u"l.txt"_s, list);
        EXPECT_EQ(plan.warnings, QStringList());
        ASSERT_EQ(plan.nouns.size(), nouns);
        MemoryFileSource files;
        for (const CourseFile &file : courseFiles(plan, u"l.ind"_s))
            files.put(memoryFolder + file.name, file.bytes);
        DeclensionSets sets;
        const LoadResult load = CourseReader(files, memoryFolder + u"l.ind"_s).load(sets);
        EXPECT_EQ(load.wordTotal, static_cast<int>(plan.nouns.size()));
        EXPECT_EQ(courseDifference(plan, load, sets).value_or(QString()).toStdString(), "");
    }
}

// The check kursbau makes before a course goes into place: the trainer's load of the files must
// give the planned sets, every word with its gender and its ten forms. Each damage to the files
// is found and named.
TEST(CourseRoundTrip, FindsEveryWayTheTrainerWouldReadTheCourseOtherwise)
{
    const CoursePlan plan =
        planCourse(u"l.txt"_s, u"rosa, -ae f.\nrex, regis m.\ntemplum, -i n.\n"_s);
    ASSERT_EQ(plan.nouns.size(), 3u);
    auto load = [&](auto damage) {
        MemoryFileSource files;
        for (CourseFile &file : courseFiles(plan, u"l.ind"_s)) {
            damage(file);
            files.put(memoryFolder + file.name, file.bytes);
        }
        DeclensionSets sets;
        const LoadResult result = CourseReader(files, memoryFolder + u"l.ind"_s).load(sets);
        return courseDifference(plan, result, sets);
    };
    EXPECT_EQ(load([](CourseFile &) {}), std::nullopt);

    const struct {
        const char *what;
        std::function<void(CourseFile &)> damage;
        const char16_t *named;
    } cases[] = {
        {"a word file the trainer refuses",
         [](CourseFile &f) {
             if (f.name == u"a-Dekl-Woerter.txt")
                 f.bytes = "rosa,ros";
         },
         u"der Trainer lädt ihn nicht: Fehler Nr. 62"},
        {"another stem",
         [](CourseFile &f) {
             if (f.name == u"3-kons-mf-Woerter.txt")
                 f.bytes.replace("rex,reg,", "rex,rec,");
         },
         u"der Trainer fragt im Genitiv Singular von „rex“ „recis“ statt „regis“"},
        {"another ending",
         [](CourseFile &f) {
             if (f.name == u"o-Dekl-um-Endungen.txt")
                 f.bytes.replace("orum", "uorum");
         },
         u"der Trainer fragt im Genitiv Plural von „templum“ „templuorum“ statt „templorum“"},
        {"another gender",
         [](CourseFile &f) {
             if (f.name == u"a-Dekl-Woerter.txt")
                 f.bytes.replace("ros,f", "ros,m");
         },
         u"„rosa“ (m) statt „rosa“ (f)"},
        {"a word more",
         [](CourseFile &f) {
             if (f.name == u"a-Dekl-Woerter.txt")
                 f.bytes.replace("# Ende", "via,vi,f");
         },
         u"der Trainer lädt im Satz „a-Deklination“ 2 statt 1 Wörter"},
        {"a set less",
         [](CourseFile &f) {
             if (f.name == u"l.ind")
                 f.bytes = f.bytes.left(f.bytes.lastIndexOf("o-Dekl-um-Endungen"));
         },
         u"der Trainer lädt den Satz „o-Deklination (Neutra auf -um)“ nicht"},
    };
    for (const auto &c : cases) {
        const std::optional<QString> difference = load(c.damage);
        ASSERT_TRUE(difference.has_value()) << c.what;
        EXPECT_TRUE(difference->contains(QString::fromUtf16(c.named)))
            << c.what << ": " << difference->toStdString();
    }
}

// A course the trainer would read otherwise than planned is never put in place: here a nominative
// with a blank at its end, which no list line gives and the trainer's reader drops. The earlier
// course stays as it was and no staging folder is left behind.
TEST_F(Kursbau, ACourseTheTrainerReadsOtherwiseIsNeverPutInPlace)
{
    const CoursePlan earlier = planCourse(u"l.txt"_s, u"rosa, -ae f.\n"_s);
    ASSERT_EQ(writeCourse(earlier, folder.filePath(u"k"_s), u"l.ind"_s), std::nullopt);
    const QStringList names = QDir(folder.filePath(u"k"_s)).entryList(QDir::Files | QDir::Hidden);
    std::map<QString, QByteArray> bytes;
    for (const QString &name : names)
        bytes[name] = folder.read(u"k/"_s + name);

    CoursePlan damaged = planCourse(u"l.txt"_s, u"via, -ae f.\nrex, regis m.\n"_s);
    ASSERT_EQ(damaged.nouns.size(), 2u);
    damaged.nouns[0].entry.nominative = u"via "_s;
    const std::optional<QString> refused =
        writeCourse(damaged, folder.filePath(u"k"_s), u"l.ind"_s);
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(
        refused->startsWith(u"Fehler: Der geschriebene Kurs ist nicht der geplante: der "
                            u"Trainer liest im Satz „a-Deklination“ „via“ (f) statt „via “ (f)"_s))
        << refused->toStdString();
    EXPECT_TRUE(refused->endsWith(u"Nichts wurde geschrieben."_s)) << refused->toStdString();
    EXPECT_EQ(QDir(folder.filePath(u"k"_s)).entryList(QDir::Files | QDir::Hidden), names);
    for (const auto &[name, content] : bytes)
        EXPECT_EQ(folder.read(u"k/"_s + name), content) << name.toStdString();
    EXPECT_EQ(
        QDir(folder.filePath(u"k"_s)).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
}

// A new file goes only to a free name: a file or a link that is there, also one that appeared
// after the folder was checked, is never replaced.
TEST_F(Kursbau, ANewFileNeverReplacesWhatAppearedAtItsName)
{
    folder.write(u"neu"_s, "kursbau");
    folder.write(u"fremd"_s, "jemand anders");
    ASSERT_TRUE(QFile::link(folder.filePath(u"ziel-fehlt"_s), folder.filePath(u"link"_s)));
    [[maybe_unused]] const QByteArray linkBytes = folder.read(u"link"_s);
    for (const char16_t *taken : {u"fremd", u"link"}) {
        std::error_code failure;
        EXPECT_FALSE(moveToFreeName(folder.filePath(u"neu"_s),
                                    folder.filePath(QString::fromUtf16(taken)), failure));
        EXPECT_EQ(failure, std::errc::file_exists);
    }
    EXPECT_EQ(folder.read(u"fremd"_s), "jemand anders");
#ifdef Q_OS_WIN
    // QFile::link makes a shortcut file there, whose bytes stay as they were.
    EXPECT_EQ(folder.read(u"link"_s), linkBytes);
#else
    EXPECT_EQ(QFileInfo(folder.filePath(u"link"_s)).symLinkTarget(),
              folder.filePath(u"ziel-fehlt"_s));
#endif
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"ziel-fehlt"_s)));

    std::error_code failure;
    EXPECT_TRUE(moveToFreeName(folder.filePath(u"neu"_s), folder.filePath(u"frei"_s), failure));
    EXPECT_FALSE(failure);
    EXPECT_EQ(folder.read(u"frei"_s), "kursbau");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"neu"_s)));
}

TEST_F(Kursbau, WarningsNameFileAndLineAndGiveExitCodeTwo)
{
    folder.write(u"lektion.txt"_s, "rosa, rosae f.\nlupus m.\narma, -\xC5\x8Drum n.\n");
    const ToolRun result = run({u"lektion.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(result.err),
              u"Warnung: Zeile ausgelassen: kein Genitiv: erwartet wird „Nominativ, Genitiv "
              u"Geschlecht“ oder eine Tabelle „Nominativ;Genitiv;Geschlecht;Bedeutung“ (Datei "
              u"lektion.txt, Zeile 2)\n"
              u"Warnung: „arma“ ausgelassen: der Genitiv „armorum“ ist ein Plural: ein Wort nur im "
              u"Plural (wie arma) hat im Kurs keinen Platz (Datei lektion.txt, Zeile 3)\n"_s);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(u"kurs/lektion.ind"_s)));
}

TEST_F(Kursbau, RefusesToOverwriteFilesItDidNotWrite)
{
    folder.write(u"l.txt"_s, "rosa, rosae f.\n");
    folder.write(u"kurs/a-Dekl-Woerter.txt"_s, "meine eigenen W\xF6rter\r\n");
    const ToolRun refused = run({u"l.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(refused.err)
                    .startsWith(u"Fehler: kurs/a-Dekl-Woerter.txt gibt es schon, und kursbau hat "
                                u"die Datei nicht geschrieben"_s))
        << refused.err.toStdString();
    EXPECT_EQ(folder.read(u"kurs/a-Dekl-Woerter.txt"_s), "meine eigenen W\xF6rter\r\n");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"kurs/l.ind"_s))); // nothing written at all

    // Its own files it writes again; once a teacher has edited one, that one is theirs.
    ASSERT_EQ(run({u"l.txt"_s, u"-o"_s, u"neu"_s}).exitCode, 0);
    folder.write(u"l.txt"_s, "rosa, rosae f.\nvia, viae f.\n");
    ASSERT_EQ(run({u"l.txt"_s, u"-o"_s, u"neu"_s}).exitCode, 0);
    EXPECT_EQ(folder.read(u"neu/a-Dekl-Woerter.txt"_s),
              crlfLines({"rosa,ros,f", "via,vi,f", "# Ende"}));
    folder.write(u"neu/l.ind"_s, folder.read(u"neu/l.ind"_s) + "e.txt,Eigenes,w.txt\r\n");
    EXPECT_EQ(run({u"l.txt"_s, u"-o"_s, u"neu"_s}).exitCode, 1);
    EXPECT_TRUE(folder.read(u"neu/l.ind"_s).endsWith("e.txt,Eigenes,w.txt\r\n"));
}

// Two chapters in one folder share the bundled course's set file names: the second may not put
// its words under the first one's index. Sets the first does not use are free.
TEST_F(Kursbau, TwoListsInOneFolderNeverReplaceTheOtherCoursesWords)
{
    folder.write(u"lektion1.txt"_s, "rosa, -ae f.\nservus, -i m.\n");
    folder.write(u"lektion2.txt"_s, "aqua, -ae f.\n");
    folder.write(u"lektion3.txt"_s, "rex, regis m.\n");
    ASSERT_EQ(run({u"lektion1.txt"_s, u"-o"_s, u"k"_s}).exitCode, 0);
    const QByteArray firstWords = crlfLines({"rosa,ros,f", "# Ende"});

    const ToolRun refused = run({u"lektion2.txt"_s, u"-o"_s, u"k"_s});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(refused.err)
                    .startsWith(u"Fehler: k/a-Dekl-Woerter.txt gehört zum Kurs lektion1.ind in "
                                u"diesem Ordner"_s))
        << refused.err.toStdString();
    EXPECT_EQ(folder.read(u"k/a-Dekl-Woerter.txt"_s), firstWords);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"k/lektion2.ind"_s)));

    // The same list again, and a list of other sets, are fine.
    EXPECT_EQ(run({u"lektion1.txt"_s, u"-o"_s, u"k"_s}).exitCode, 0);
    EXPECT_EQ(run({u"lektion3.txt"_s, u"-o"_s, u"k"_s}).exitCode, 0);
    EXPECT_EQ(folder.read(u"k/a-Dekl-Woerter.txt"_s), firstWords);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(u"k/lektion3.ind"_s)));
    // ... and the first course may grow once the third is there.
    folder.write(u"lektion1.txt"_s, "rosa, -ae f.\nservus, -i m.\nvia, -ae f.\n");
    EXPECT_EQ(run({u"lektion1.txt"_s, u"-o"_s, u"k"_s}).exitCode, 0);
    EXPECT_EQ(folder.read(u"k/a-Dekl-Woerter.txt"_s),
              crlfLines({"rosa,ros,f", "via,vi,f", "# Ende"}));
}

// A disk that fills up part-way (here a file size limit) leaves the earlier course as it was, and
// no folder of unfinished files behind.
TEST_F(Kursbau, AWriteThatFailsPartWayLeavesTheFolderAsItWas)
{
    folder.write(u"l.txt"_s, "rosa, -ae f.\n");
    ASSERT_EQ(run({u"l.txt"_s, u"-o"_s, u"kurs"_s}).exitCode, 0);
    const QStringList before =
        QDir(folder.filePath(u"kurs"_s)).entryList(QDir::Files | QDir::Hidden);
    std::map<QString, QByteArray> bytes;
    for (const QString &name : before)
        bytes[name] = folder.read(u"kurs/"_s + name);

    // The a-declension's words change first; the long o-declension set is over the limit.
    QByteArray list = "rosa, -ae f.\nvia, -ae f.\n";
    for (char a = 'a'; a < 'a' + 10; ++a) {
        for (char b = 'a'; b < 'a' + 10; ++b)
            list += QByteArray("dom") + a + b + "us, dom" + a + b + "i m.\n";
    }
    folder.write(u"l.txt"_s, list);
    const ToolRun failed = runTool(u"/bin/bash"_s,
                                   {u"-c"_s, u"trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\""_s,
                                    kursbau, u"l.txt"_s, u"-o"_s, u"kurs"_s},
                                   folder.path());
    EXPECT_EQ(failed.exitCode, 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains("kann nicht geschrieben werden")) << failed.err.toStdString();
    EXPECT_EQ(QDir(folder.filePath(u"kurs"_s)).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(QDir(folder.filePath(u"kurs"_s))
                  .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    for (const auto &[name, content] : bytes)
        EXPECT_EQ(folder.read(u"kurs/"_s + name), content) << name.toStdString();
}

TEST_F(Kursbau, FailsWithExitCodeOneOnWhatItCannotDo)
{
    const ToolRun missing = run({u"fehlt.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("Fehler: Die Vokabelliste fehlt.txt kann nicht gelesen "
                                       "werden"))
        << missing.err.toStdString();

    folder.write(u"leer.txt"_s, "# noch nichts\n");
    const ToolRun empty = run({u"leer.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"kurs"_s)));

    const ToolRun noFolder = run({u"leer.txt"_s});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_TRUE(noFolder.err.contains("-o")) << noFolder.err.toStdString();

    folder.write(u"l.txt"_s, "rosa, rosae f.\n");
    folder.write(u"datei"_s, "kein Ordner");
    EXPECT_EQ(run({u"l.txt"_s, u"-o"_s, u"datei"_s}).exitCode, 1);
}

TEST_F(Kursbau, HelpAndVersion)
{
    const ToolRun help = run({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    EXPECT_TRUE(text.contains(u"--lexikon-ordner <ORDNER>"_s)) << help.out.toStdString();
    EXPECT_TRUE(text.contains(u"Rückgabewert: 0, wenn alles in Ordnung ist"_s));
    const ToolRun version = run({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("kursbau " BEUGUNGSTRAINING_VERSION "\n"));
}

// A terminal escape in a list is shown, never obeyed.
TEST_F(Kursbau, ShowsControlCharactersEscaped)
{
    folder.write(u"l.txt"_s, "\x1b]0;gehackt\x07, -ae f.\nrosa\x1b[2J, rosae\x1b[2J f.\n");
    const ToolRun result = run({u"l.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.err.contains('\x1b'));
    EXPECT_FALSE(result.err.contains('\x07'));
    EXPECT_TRUE(result.err.contains("\\x1b]0;gehackt\\x07")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("rosa\\x1b[2J")) << result.err.toStdString();
}

// A lexicon of a handful of lemmas in collatinus's own format: lemmes.la lines
// "lemma=quantities|model|stem||genitive, gender|frequency" and modeles.la paradigms.
class KursbauLexicon : public Kursbau {
protected:
    void SetUp() override
    {
        folder.write(u"lex/modeles.la"_s,
                     "! Modelle wie in Collatinus\n"
                     "$uita=\xC4\x83;\xC4\x83;\xC4\x83m;\xC4\x81"
                     "e;\xC4\x81"
                     "e;\xC4\x81;"
                     "\xC4\x81"
                     "e;\xC4\x81"
                     "e;\xC4\x81s;\xC4\x81r\xC5\xADm;\xC4\xABs;\xC4\xABs\n"
                     "\n"
                     "modele:uita\nR:1:1,0\ndes:1-12:1:$uita\npos:n\n\n"
                     "modele:miles\nR:2:K\ndes:1,2:2:-;-\n"
                     "des:3-12:1:em;is;i;e;es;es;es;um;ibus\npos:n\n\n"
                     "modele:corpus\npere:miles\ndes:3:2:-\ndes:7-9:1:a;a;a\n\n"
                     "modele:ciuis\npere:miles\ndes:10:1:ium\ndes+:9:1:is\n\n"
                     "modele:mare\npere:ciuis\ndes:1-3:2:-;-;-\ndes:6-9:1:i;ia;ia;ia\n\n"
                     "modele:animal\npere:mare\nR:2:K\ndes:1-3:2:-;-\ndes+:6:1:e\n");
        folder.write(u"lex/lemmes.la"_s,
                     "! ein paar Lemmata\n"
                     "r\xC5\x8Fsa|uita|||ae, f.|5\n"
                     "rex=r\xC4\x93x|miles|r\xC4\x93g||regis, m.|9\n"
                     "Rex2=R\xC4\x93x|miles|R\xC4\x93g||R\xC4\x93gis, f.|1\n"
                     "nox=n\xC5\x8Dx|ciuis|n\xC5\x8D"
                     "ct||noctis, f.|7\n"
                     "hiems=hi\xC4\x93ms|miles|hi\xC4\x95m||hiemis, m.|3\n"
                     "arx=\xC4\x81rx|miles|\xC4\x81rc||arcis, f.|4\n"
                     "pulvinar=p\xC5\xABlv\xC4\xABn\xC4\x83r|corpus|p\xC5\xABlv\xC4\xABn\xC4\x81r||"
                     "aris, n.|2\n"
                     "civis=c\xC4\xABv\xC4\xADs|ciuis|c\xC4\xABv||is, m.|8\n"
                     "urbs|ciuis|urb||urbis, f.|6\n"
                     "venter=v\xC4\x93nt\xC4\x95r|miles|v\xC4\x93ntr||tris, m.|2\n");
    }
};

TEST_F(KursbauLexicon, WarnsWhereTheLexiconGivesAnotherGenderOrOtherForms)
{
    folder.write(u"l.txt"_s, "rosa, -ae f.\n"
                             "rex, regis f.\n" // wrong gender
                             "nox, nocis f.\n" // a typo in the genitive
                             "urbs, urbis f.\n"
                             "civis, -is m/f\n"     // common gender beside the lexicon's m.
                             "hiems, hiemis f.\n"   // the lexicon's slip: masculine
                             "arx, arcis f.\n"      // the lexicon's slip: genitive plural arcum
                             "pulvinar, -aris n.\n" // the lexicon's slip: declined like corpus
                             "nauta, -ae m.\n");    // not in this lexicon
    const ToolRun result = run({u"--lexikon-ordner"_s, u"lex"_s, u"l.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(
        result.err.toStdString(),
        u"Hinweis: Bei „hiems“ folgt der Kurs der Schulgrammatik, das Lexikon von Collatinus ist "
        u"dort falsch: Der Kurs fragt das Geschlecht f, das Lexikon hat m (Datei l.txt, Zeile 6)\n"
        u"Hinweis: Bei „arx“ folgt der Kurs der Schulgrammatik, das Lexikon von Collatinus ist "
        u"dort falsch: Der Kurs fragt im Genitiv Plural „arcium“, das Lexikon hat „arcum“ (Datei "
        u"l.txt, Zeile 7)\n"
        u"Hinweis: Bei „pulvinar“ folgt der Kurs der Schulgrammatik, das Lexikon von Collatinus "
        u"ist dort falsch: Der Kurs fragt im Ablativ Singular „pulvinari“, das Lexikon hat "
        u"„pulvinare“; im Nominativ Plural „pulvinaria“, das Lexikon „pulvinara“; im Genitiv "
        u"Plural „pulvinarium“, das Lexikon „pulvinarum“; im Akkusativ Plural „pulvinaria“, das "
        u"Lexikon „pulvinara“ (Datei l.txt, Zeile 8)\n"
        u"Hinweis: „nauta“ steht nicht als Substantiv im Lexikon von Collatinus (Datei l.txt, "
        u"Zeile 9)\n"
        u"Warnung: „rex“, geprüft mit dem Lexikon von Collatinus: Der Kurs fragt das Geschlecht "
        u"f, das Lexikon hat m (Datei l.txt, Zeile 2)\n"
        u"Warnung: „nox“, geprüft mit dem Lexikon von Collatinus: Der Kurs fragt im Genitiv "
        u"Singular „nocis“, das Lexikon hat „noctis“; im Dativ Singular „noci“, das Lexikon "
        u"„nocti“; im Akkusativ Singular „nocem“, das Lexikon „noctem“; im Ablativ Singular "
        u"„noce“, das Lexikon „nocte“; im Nominativ Plural „noces“, das Lexikon „noctes“; im "
        u"Genitiv Plural „nocum“, das Lexikon „noctium“; im Dativ Plural „nocibus“, das Lexikon "
        u"„noctibus“; im Akkusativ Plural „noces“, das Lexikon „noctes“ oder „noctis“; im "
        u"Ablativ Plural „nocibus“, das Lexikon „noctibus“ (Datei l.txt, Zeile 3)\n"_s
            .toStdString());
}

// Where the lexicon itself strays, school grammar is the measure: hiems is feminine. The message
// says which is the course's, the school's and the lexicon's, and that the lexicon is wrong.
TEST_F(KursbauLexicon, ChecksTheLexiconsOwnSlipsAgainstSchoolGrammar)
{
    const struct {
        const char *list;
        int exitCode;
        const char16_t *messages;
    } cases[] = {
        {"hiems, hiemis m.\n", 2,
         u"Warnung: „hiems“, geprüft mit dem Lexikon von Collatinus: Der Kurs fragt das "
         u"Geschlecht m, die Schulgrammatik hat f (das Lexikon hat auch m, ist darin aber falsch) "
         u"(Datei l.txt, Zeile 1)\n"},
        {"hiems, hiemis m/f\n", 2,
         u"Warnung: „hiems“, geprüft mit dem Lexikon von Collatinus: Der Kurs fragt das "
         u"Geschlecht m/f, die Schulgrammatik hat f (das Lexikon hat m) (Datei l.txt, Zeile 1)\n"},
        {"hiems, hiemis f.\n", 0,
         u"Hinweis: Bei „hiems“ folgt der Kurs der Schulgrammatik, das Lexikon von Collatinus ist "
         u"dort falsch: Der Kurs fragt das Geschlecht f, das Lexikon hat m (Datei l.txt, Zeile "
         u"1)\n"},
        {"venter, ventris m.\n", 0,
         u"Hinweis: Bei „venter“ folgt der Kurs der Schulgrammatik, das Lexikon von Collatinus ist "
         u"dort falsch: Der Kurs fragt im Genitiv Plural „ventrium“, das Lexikon hat „ventrum“ "
         u"(Datei l.txt, Zeile 1)\n"},
    };
    for (const auto &c : cases) {
        folder.write(u"l.txt"_s, c.list);
        const ToolRun result =
            run({u"--lexikon-ordner"_s, u"lex"_s, u"l.txt"_s, u"-o"_s, u"kurs"_s});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.list;
        EXPECT_EQ(result.err.toStdString(), QString::fromUtf16(c.messages).toStdString());
    }
}

// irregs.la: a form marked "*" replaces the paradigm's, one without stands beside it (both made
// up here). The lexicon's forms are shown in the noun's own spelling, here with u for v.
TEST_F(KursbauLexicon, ReadsTheIrregularFormsAndShowsFormsInTheNounsSpelling)
{
    folder.write(u"lex/irregs.la"_s,
                 "! erfunden\nc\xC4\xABv\xC4\xABs*:civis:9\nurb\xC4\xADs:urbs:9\n");
    folder.write(u"lex/lemmes.la"_s, folder.read(u"lex/lemmes.la"_s) +
                                         "vox=v\xC5\x8Dx|miles|v\xC5\x8D"
                                         "c||vocis, f.|9\n");
    folder.write(u"l.txt"_s, "civis, -is m/f\nurbs, urbis f.\nuox, uogis f.\n");
    const ToolRun result = run({u"--lexikon-ordner"_s, u"lex"_s, u"l.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(result.exitCode, 2);
    const QString err = QString::fromUtf8(result.err);
    EXPECT_TRUE(err.contains(u"Warnung: „civis“, geprüft mit dem Lexikon von Collatinus: Der Kurs "
                             u"fragt im Akkusativ Plural „cives“, das Lexikon hat „civis“ (eine "
                             u"unregelmäßige Form) (Datei l.txt, Zeile 1)\n"_s))
        << err.toStdString();
    EXPECT_FALSE(err.contains(u"„urbs“"_s)) << err.toStdString();
    EXPECT_TRUE(err.contains(u"Warnung: „uox“, geprüft mit dem Lexikon von Collatinus: Der Kurs "
                             u"fragt im Genitiv Singular „uogis“, das Lexikon hat „uocis“; im "
                             u"Dativ Singular „uogi“, das Lexikon „uoci“;"_s))
        << err.toStdString();
}

TEST_F(KursbauLexicon, ANounTheLexiconLacksIsOnlyANote)
{
    folder.write(u"l.txt"_s, "nauta, -ae m.\n");
    const ToolRun result = run({u"--lexikon-ordner"_s, u"lex"_s, u"l.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.startsWith("Hinweis: ")) << result.err.toStdString();
}

TEST_F(Kursbau, WithoutTheLexiconSaysHowToGetItAndWritesNothing)
{
    folder.write(u"l.txt"_s, "rosa, -ae f.\n");
    const ToolRun result = run({u"--lexikon-ordner"_s, u"fehlt"_s, u"l.txt"_s, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("apt install collatinus")) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"kurs"_s)));
}

// The installed lexicon itself: the chapter agrees with it; a wrong placement does not.
TEST_F(Kursbau, TheChapterAgreesWithTheInstalledLexicon)
{
    if (!QFileInfo::exists(u"/usr/share/collatinus/data/lemmes.la"_s))
        GTEST_SKIP() << "collatinus is not installed";
    const ToolRun chapterRun = run({u"--lexikon"_s, chapter, u"-o"_s, u"kurs"_s});
    EXPECT_EQ(chapterRun.exitCode, 0) << chapterRun.err.toStdString();
    expectOnlySchoolGrammarNotes(chapterRun.err);

    // An i-stem written as a consonant stem, and a wrong gender.
    folder.write(u"falsch.txt"_s, "nubes, nubis f.\nturris, turris m.\nmons, montis f.\n");
    const ToolRun wrong = run({u"--lexikon"_s, u"falsch.txt"_s, u"-o"_s, u"falsch"_s});
    EXPECT_EQ(wrong.exitCode, 2);
    const QString err = QString::fromUtf8(wrong.err);
    EXPECT_TRUE(err.contains(u"„turris“ ausgelassen: reine i-Stämme wie turris sind Feminina"_s))
        << err.toStdString();
    EXPECT_TRUE(err.contains(u"„mons“, geprüft mit dem Lexikon von Collatinus: Der Kurs fragt "
                             u"das Geschlecht f, das Lexikon hat m (Datei falsch.txt, Zeile 3)"_s))
        << err.toStdString();
    EXPECT_FALSE(err.contains(u"nubes"_s));
}

} // namespace
