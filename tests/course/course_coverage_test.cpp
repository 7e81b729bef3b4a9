// SPDX-License-Identifier: GPL-3.0-or-later
// The course's one list, course/Wortschatz.txt, against what the build made of it, against the
// frequency bands its README lists, and against the frequency count of Debian's collatinus
// lexicon: each of the 500 most frequent common nouns there is in the course or named in the
// README with the reason it is left out, and every form agrees with the lexicon's. The check of
// the 500 prints how many are in the course.
#include "data/load_index_file.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QString courseDir = QString::fromUtf8(BEUGUNG_COURSE_DIR);
const QString sourceDir = QString::fromUtf8(BEUGUNG_COURSE_SOURCE_DIR);
const QString lexiconDir = u"/usr/share/collatinus/data"_s;

const int bands[] = {100, 250, 500};
constexpr int unranked = 0; // "-": outside the 500

QString readText(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// One line of Wortschatz.txt: "rosa, rosae f. | Rose | 500".
struct ListedNoun {
    int line = 0;
    QString dictionary; // "rosa, rosae f."
    QString nominative;
    QString meaning;
    int band = unranked;
};

std::vector<ListedNoun> readList()
{
    std::vector<ListedNoun> nouns;
    const QStringList lines = readText(sourceDir + u"/Wortschatz.txt"_s).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList columns = line.split(u'|');
        EXPECT_EQ(columns.size(), 3) << "Wortschatz.txt line " << i + 1;
        if (columns.size() != 3)
            continue;
        ListedNoun noun;
        noun.line = i + 1;
        noun.dictionary = columns[0].trimmed();
        noun.nominative = noun.dictionary.section(u',', 0, 0);
        noun.meaning = columns[1].trimmed();
        const QString band = columns[2].trimmed();
        noun.band = band == u"-"_s ? unranked : band.toInt();
        nouns.push_back(noun);
    }
    return nouns;
}

// Letters as the lexicon and the course both can be compared: no length marks, i for j, u for v.
QString plain(const QString &text)
{
    QString folded;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded += c == u'j' ? u'i' : c == u'v' ? u'u' : c;
    }
    return folded;
}

// The nominatives of every word an index file loads.
std::set<QString> nominativesOf(const QString &indexName)
{
    DeclensionSets sets;
    const LoadResult result = loadIndexFile(QDir(courseDir).filePath(indexName), sets);
    EXPECT_FALSE(result.failure.has_value()) << indexName.toStdString();
    std::set<QString> nominatives;
    for (const DeclensionSet &set : sets) {
        for (const WordEntry &word : set.words.entries())
            nominatives.insert(word.nominative);
    }
    return nominatives;
}

// The built course holds every noun of the list, and each band exactly the nouns of its band
// and of the bands before it.
TEST(CourseList, TheBuiltCourseAndItsBandsHoldExactlyTheListedNouns)
{
    const std::vector<ListedNoun> nouns = readList();
    ASSERT_GE(nouns.size(), 500u);
    std::set<QString> all;
    for (const ListedNoun &noun : nouns)
        EXPECT_TRUE(all.insert(noun.nominative).second)
            << noun.nominative.toStdString() << " listed twice (line " << noun.line << ")";
    EXPECT_EQ(nominativesOf(u"Latein.ind"_s), all);

    std::size_t previous = 0;
    for (const int band : bands) {
        SCOPED_TRACE(band);
        std::set<QString> listed;
        for (const ListedNoun &noun : nouns) {
            if (noun.band != unranked && noun.band <= band)
                listed.insert(noun.nominative);
        }
        EXPECT_GT(listed.size(), previous);
        previous = listed.size();
        EXPECT_EQ(nominativesOf(u"Grundwortschatz-"_s + QString::number(band) + u".ind"_s), listed);
    }
}

TEST(CourseList, EveryLineHasAMeaningAndAKnownBand)
{
    for (const ListedNoun &noun : readList()) {
        SCOPED_TRACE("Wortschatz.txt line " + std::to_string(noun.line));
        EXPECT_FALSE(noun.meaning.isEmpty());
        EXPECT_TRUE(noun.band == unranked ||
                    std::count(std::begin(bands), std::end(bands), noun.band) == 1)
            << noun.band;
    }
}

// The lines of the README's table rows "| rosa, rosae f. | Rose |" under the heading of a band.
std::map<int, std::set<QString>> readmeBandRows()
{
    std::map<int, std::set<QString>> rows;
    static const QRegularExpression heading(u"^### Grundwortschatz-(\\d+)"_s);
    // A noun's row, not the table's heading: "nominative, genitive gender" in the first cell.
    static const QRegularExpression row(u"^\\| ([^|,]+, [^|]*[^| ]) +\\| ([^|]*[^| ]) +\\|$"_s);
    int band = 0;
    for (const QString &line : readText(sourceDir + u"/README.md"_s).split(u'\n')) {
        if (line.startsWith(u"#"_s))
            band = 0;
        if (const auto match = heading.match(line); match.hasMatch())
            band = match.captured(1).toInt();
        else if (const auto match = row.match(line); band && match.hasMatch())
            rows[band].insert(match.captured(1) + u" = "_s + match.captured(2));
    }
    return rows;
}

// The README lists each band's own nouns with their meanings, as the list has them.
TEST(CourseList, TheReadmeListsEachBandsNounsWithTheListsMeanings)
{
    std::map<int, std::set<QString>> listed;
    for (const ListedNoun &noun : readList()) {
        if (noun.band != unranked)
            listed[noun.band].insert(noun.dictionary + u" = "_s + noun.meaning);
    }
    const std::map<int, std::set<QString>> readme = readmeBandRows();
    ASSERT_EQ(readme.size(), std::size(bands));
    for (const int band : bands) {
        SCOPED_TRACE(band);
        std::vector<QString> missing, extra;
        std::set_difference(listed[band].begin(), listed[band].end(), readme.at(band).begin(),
                            readme.at(band).end(), std::back_inserter(missing));
        std::set_difference(readme.at(band).begin(), readme.at(band).end(), listed[band].begin(),
                            listed[band].end(), std::back_inserter(extra));
        for (const QString &row : missing)
            ADD_FAILURE() << "not in the README: " << row.toStdString();
        for (const QString &row : extra)
            ADD_FAILURE() << "not in Wortschatz.txt: " << row.toStdString();
    }
}

// --- the lexicon's frequency count ----------------------------------------------------------

struct Lemma {
    QString name;  // plain, without the homonym's number
    QString stems; // radical 1 where the lexicon gives it ("ōr"), alternatives by commas
    int count = 0;
};

// The models that decline nouns: "pos:n" on the model or on one it inherits from ("pere:").
std::set<QString> nounModels(const QString &models)
{
    QHash<QString, QString> parent;
    QHash<QString, QString> pos;
    QString current;
    for (const QString &line : models.split(u'\n')) {
        if (line.startsWith(u"modele:"_s))
            current = line.mid(7).trimmed();
        else if (line.startsWith(u"pere:"_s))
            parent.insert(current, line.mid(5).trimmed());
        else if (line.startsWith(u"pos:"_s))
            pos.insert(current, line.mid(4).trimmed());
    }
    std::set<QString> nouns;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        QString model = it.key();
        for (int depth = 0; depth < 16 && !pos.contains(model) && parent.contains(model); ++depth)
            model = parent.value(model);
        if (pos.value(model) == u"n"_s)
            nouns.insert(it.key());
    }
    for (auto it = pos.cbegin(); it != pos.cend(); ++it) {
        if (it.value() == u"n"_s)
            nouns.insert(it.key());
    }
    return nouns;
}

// The common nouns of lemmes.la, most frequent first (equal counts alphabetically): lemmas
// declined by a noun's model, in lower case, not marked as a proper name ("npr.").
std::vector<Lemma> rankedCommonNouns()
{
    const std::set<QString> models = nounModels(readText(lexiconDir + u"/modeles.la"_s));
    std::vector<Lemma> nouns;
    static const QRegularExpression homonymNumber(u"\\d+$"_s);
    for (const QString &line : readText(lexiconDir + u"/lemmes.la"_s).split(u'\n')) {
        if (line.startsWith(u'!'))
            continue;
        const QStringList fields = line.trimmed().split(u'|');
        if (fields.size() < 6 || !models.count(fields[1]))
            continue;
        const QString name = plain(fields[0].section(u'=', 0, 0)).remove(homonymNumber);
        if (name.isEmpty() || !name[0].isLower() || fields[4].contains(u"npr"_s))
            continue;
        nouns.push_back({name, plain(fields[2]), fields[5].trimmed().toInt()});
    }
    std::stable_sort(nouns.begin(), nouns.end(), [](const Lemma &a, const Lemma &b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    return nouns;
}

// The course's nouns by plain nominative, with their stems.
QHash<QString, QStringList> courseStems()
{
    DeclensionSets sets;
    EXPECT_FALSE(loadIndexFile(QDir(courseDir).filePath(u"Latein.ind"_s), sets).failure);
    QHash<QString, QStringList> stems;
    for (const DeclensionSet &set : sets) {
        for (const WordEntry &word : set.words.entries())
            stems[plain(word.nominative)] << plain(word.stem);
    }
    return stems;
}

// The course noun a lemma is: same nominative, and the same stem where the lexicon gives one
// (os, oris is not os, ossis).
QString courseNounOf(const Lemma &lemma, const QHash<QString, QStringList> &course)
{
    const auto found = course.constFind(lemma.name);
    if (found == course.cend())
        return {};
    if (lemma.stems.isEmpty())
        return lemma.name;
    for (const QString &stem : lemma.stems.split(u','))
        if (found->contains(stem))
            return lemma.name;
    return {};
}

// The nouns the README's section on the nouns left out names, in plain letters: the words of its
// list items outside the bold reason and the parentheses, which give forms ("vis (vim, vi)"), so
// a word that is only one of those forms is not taken as named.
std::set<QString> wordsNamedAsLeftOut(const QString &readme)
{
    QString items;
    bool inSection = false;
    bool inItem = false;
    for (const QString &line : readme.split(u'\n')) {
        if (line.startsWith(u"## "_s))
            inSection = line.startsWith(u"## Weggelassene Substantive"_s);
        inItem = inSection && (line.startsWith(u"- "_s) || (inItem && line.startsWith(u"  "_s)));
        if (inItem)
            items += line + u'\n';
    }
    static const QRegularExpression reason(u"\\*\\*[^*]*\\*\\*|\\([^()]*\\)"_s);
    items.remove(reason);
    std::set<QString> words;
    static const QRegularExpression word(u"\\p{L}+"_s);
    for (auto it = word.globalMatch(items); it.hasNext();)
        words.insert(plain(it.next().captured().toLower()));
    return words;
}

// A form in parentheses or a word of the bold reason does not name a noun; the words of a list
// item, also on its following lines, do.
TEST(CourseCoverage, OnlyTheListItemsNamesCountAsLeftOut)
{
    const std::set<QString> named = wordsNamedAsLeftOut(
        u"## Weggelassene Substantive\n\nEin Wort fehlt, wenn es selten ist.\n\n"
        u"- **Formen au\u00DFerhalb des Musters:** domus (domi, domo\n  neben u-Formen); bos,\n"
        u"  iecur (zwei St\u00E4mme).\n\n## Danach\n\n- vulgus\n"_s);
    for (const QString &noun : {u"domus"_s, u"bos"_s, u"iecur"_s})
        EXPECT_TRUE(named.count(noun)) << noun.toStdString();
    for (const QString &other : {u"domi"_s, u"domo"_s, u"formen"_s, u"zwei"_s, u"selten"_s,
                                 u"uulgus"_s, u"musters"_s, u"ormen"_s})
        EXPECT_FALSE(named.count(other)) << other.toStdString();
}

// The README's other spellings of nouns in the course, "servos (servus)": the lexicon counts
// the reading under the spelling it names, which then ranks the course's noun. In plain letters.
std::map<QString, QString> otherSpellings(const QString &readme)
{
    QString item;
    for (const QString &line : readme.split(u'\n')) {
        if (line.startsWith(u"- **Alte oder andere Schreibung"_s))
            item = line;
        else if (!item.isEmpty() && line.startsWith(u"  "_s))
            item += u' ' + line;
        else if (!item.isEmpty())
            break;
    }
    std::map<QString, QString> spellings;
    static const QRegularExpression pair(u"(\\p{L}+)\\s+\\((\\p{L}+)\\)"_s);
    for (auto it = pair.globalMatch(item); it.hasNext();) {
        const auto match = it.next();
        spellings.emplace(plain(match.captured(1)), plain(match.captured(2)));
    }
    return spellings;
}

TEST(CourseCoverage, OtherSpellingsPairTheLexiconsWordWithTheCourses)
{
    const std::map<QString, QString> spellings = otherSpellings(
        u"- **Nur im Plural:** arma (armorum).\n"
        u"- **Alte oder andere Schreibung eines Wortes im Kurs:** servos (servus), exilium\n"
        u"  (exsilium); plebes (plebs).\n- vis (vim)\n"_s);
    const std::map<QString, QString> expected{
        {u"seruos"_s, u"seruus"_s}, {u"exilium"_s, u"exsilium"_s}, {u"plebes"_s, u"plebs"_s}};
    EXPECT_EQ(spellings, expected);
}

int bandOfRank(int rank)
{
    for (const int band : bands) {
        if (rank <= band)
            return band;
    }
    return unranked;
}

TEST(CourseCoverage, TheLexiconsMostFrequentNounsAreInTheCourseOrNamedWithTheirReason)
{
    if (!QFile::exists(lexiconDir + u"/lemmes.la"_s))
        GTEST_SKIP() << "collatinus is not installed (apt install collatinus)";
    const std::vector<Lemma> ranked = rankedCommonNouns();
    ASSERT_GE(ranked.size(), 500u);
    const QHash<QString, QStringList> course = courseStems();
    const QString readme = readText(sourceDir + u"/README.md"_s);
    const std::set<QString> leftOut = wordsNamedAsLeftOut(readme);
    const std::map<QString, QString> spellings = otherSpellings(readme);

    std::map<int, int> inCourse;
    std::map<QString, int> bandOfNoun; // by plain nominative
    int named = 0;
    for (int rank = 1; rank <= 500; ++rank) {
        const Lemma &lemma = ranked[rank - 1];
        if (const QString noun = courseNounOf(lemma, course); !noun.isEmpty()) {
            ++inCourse[bandOfRank(rank)];
            bandOfNoun.emplace(noun, bandOfRank(rank));
        } else if (leftOut.count(lemma.name)) {
            ++named;
            // The course's noun under another spelling takes this rank's band.
            if (const auto other = spellings.find(lemma.name);
                other != spellings.end() && course.contains(other->second))
                bandOfNoun.emplace(other->second, bandOfRank(rank));
        } else {
            ADD_FAILURE() << "rank " << rank << ": " << lemma.name.toStdString() << " ("
                          << lemma.count
                          << ") is neither in the course nor named in course/README.md";
        }
    }

    // The bands of the list are the lexicon's ranks, of the noun or of its other spelling.
    for (const ListedNoun &noun : readList()) {
        const auto found = bandOfNoun.find(plain(noun.nominative));
        const int band = found == bandOfNoun.end() ? unranked : found->second;
        EXPECT_EQ(noun.band, band)
            << "Wortschatz.txt line " << noun.line << ": " << noun.nominative.toStdString();
    }

    const int total = inCourse[100] + inCourse[250] + inCourse[500];
    std::cout << "Collatinus' 500 most frequent common nouns: " << total
              << " in the course (of the first 100: " << inCourse[100]
              << ", of the first 250: " << inCourse[100] + inCourse[250] << "), " << named
              << " named in course/README.md with the reason they are left out\n";
    RecordProperty("top500_in_course", total);
    RecordProperty("top500_named_in_readme", named);
}

// Every form the trainer will ask of every noun, and its gender, agree with the lexicon, or with
// school grammar where kursbau knows the lexicon to err: kursbau --lexikon on the whole list.
TEST(CourseCoverage, EveryFormOfEveryNounAgreesWithTheLexicon)
{
    if (!QFile::exists(lexiconDir + u"/lemmes.la"_s))
        GTEST_SKIP() << "collatinus is not installed (apt install collatinus)";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Line for line as Wortschatz.txt, so a warning names the line there.
    QStringList lines;
    for (const ListedNoun &noun : readList()) {
        while (lines.size() < noun.line - 1)
            lines << u"#"_s;
        lines << noun.dictionary;
    }
    const QString list = lines.join(u'\n') + u'\n';
    QFile listFile(folder.filePath(u"Wortschatz.txt"_s));
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write(list.toUtf8());
    listFile.close();

    QProcess kursbau;
    kursbau.start(QString::fromUtf8(BEUGUNG_KURSBAU),
                  {u"--lexikon"_s, listFile.fileName(), u"-o"_s, folder.filePath(u"kurs"_s)});
    ASSERT_TRUE(kursbau.waitForFinished(60000));
    EXPECT_EQ(kursbau.exitCode(), 0);
    // The only words allowed: the notes where the course follows school grammar over a known slip.
    const QStringList said =
        QString::fromUtf8(kursbau.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : said)
        EXPECT_TRUE(line.startsWith(u"Hinweis: Bei „"_s) &&
                    line.contains(u"folgt der Kurs der Schulgrammatik, das Lexikon von Collatinus "
                                  u"ist dort falsch"_s))
            << line.toStdString();
}

} // namespace
