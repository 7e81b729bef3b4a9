// SPDX-License-Identifier: GPL-3.0-or-later
// Loading an index file and the sets it names: formats, limits and every failure.
#include "data/load_index_file.h"

#include "support/temp_files.h"

#include <QDir>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Ten endings, one to a line, as many as a set needs: the failure table shows that nine end in
// error 62. The fourth is "am" and the tenth "is", which the tests read back as ending(4) and
// ending(10).
const QByteArray aEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});

QByteArray wordLines(int count, const char *last = nullptr)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "w" + QByteArray::number(i) + ",s" + QByteArray::number(i) + ",f\r\n";
    if (last)
        bytes += QByteArray(last) + "\r\n";
    return bytes;
}

// GoogleTest builds a new fixture for each test, so the folder and the sets never carry over from
// one test to the next. Within a test, `sets` stays filled between loads, which the reload tests
// depend on.
class LoadIndexFile : public ::testing::Test {
protected:
    TempFolder folder;
    DeclensionSets sets;

    // Writes the index under the same name each time, so a second call in a test replaces the
    // first index and loads into sets that are already filled. Expected messages name kurs.ind for
    // this reason.
    LoadResult load(const QByteArray &index)
    {
        return loadIndexFile(folder.write(u"kurs.ind"_s, index), sets);
    }
    // The ASSERT guards the two dereferences below it, but it leaves only this helper: the calling
    // test goes on after a missing failure.
    void expectFailure(const LoadResult &result, int number, const QString &description)
    {
        ASSERT_TRUE(result.failure.has_value());
        EXPECT_EQ(result.failure->number, number);
        EXPECT_EQ(result.failure->description, description);
    }
};

TEST_F(LoadIndexFile, LoadsSetsInFileOrderAndCountsTheirWords)
{
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"w3.txt"_s, wordLines(3));
    folder.write(u"w4.txt"_s, wordLines(4, "# Ende"));
    // Quotes protect the comma inside the second name. Blanks outside the quotes are dropped,
    // while the one before the closing quote belongs to the name.
    const LoadResult result =
        load(crlfLines({"a.txt,Erste,w3.txt", "a.txt, \"Zweite, mit Komma \" ,w4.txt"}));
    ASSERT_FALSE(result.failure.has_value());
    // 3 + 4 words; the closing "# Ende" of w4.txt adds nothing.
    EXPECT_EQ(result.wordTotal, 7);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, u"Erste"_s);
    EXPECT_EQ(sets[1].name, u"Zweite, mit Komma "_s);
    EXPECT_EQ(sets[0].wordCount(), 3);
    EXPECT_EQ(sets[1].wordCount(), 4);
    // Endings are counted from 1 but words from 0, so words[2] is the third entry, "w2,s2,f".
    EXPECT_EQ(sets[1].ending(4), u"am"_s);
    EXPECT_EQ(sets[1].words[2].nominative, u"w2"_s);
    EXPECT_EQ(sets[1].words[2].stem, u"s2"_s);
    EXPECT_EQ(sets[1].words[2].gender, GenderCode::Feminine);
}

TEST_F(LoadIndexFile, EmptyIndexFileGivesNoSets)
{
    // Starts with two leftover sets, so the empty result proves that a load discards what was
    // there.
    sets.resize(2);
    const LoadResult result = load(QByteArray());
    EXPECT_FALSE(result.failure.has_value());
    EXPECT_EQ(result.wordTotal, 0);
    EXPECT_TRUE(sets.empty());
}

TEST_F(LoadIndexFile, LoadingTwiceGivesOneCopy)
{
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"w.txt"_s, wordLines(2));
    const QByteArray index = crlfLines({"a.txt,A,w.txt"});
    // If a load appended instead of replacing, the second one would leave two sets.
    load(index);
    const LoadResult second = load(index);
    EXPECT_EQ(second.wordTotal, 2);
    EXPECT_EQ(sets.size(), 1u);
}

TEST_F(LoadIndexFile, AReloadWritesNoStringItDoesNotOwn)
{
    // A reload reuses the strings of the discarded words; a copy taken before must keep its text.
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"lang.txt"_s, crlfLines({"agricola,agricol,m", "puella,puell,f", "x,x,n"}));
    folder.write(u"kurz.txt"_s, crlfLines({"via,vi,f", "terra,terr,f", "a,b,m/f", "d,e,n"}));
    load(crlfLines({"a.txt,A,lang.txt", "a.txt,B,lang.txt"}));
    // QString copies share one buffer until one of them is changed, so overwriting the text in
    // place during the reload would alter this copy too.
    const WordEntry asked = sets[0].words[0];
    // The new set has four words where each discarded set had three, so the reload has to both
    // replace old entries and add one.
    const LoadResult result = load(crlfLines({"a.txt,K,kurz.txt"}));
    ASSERT_FALSE(result.failure.has_value());
    EXPECT_EQ(asked.nominative, u"agricola"_s);
    EXPECT_EQ(asked.stem, u"agricol"_s);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].wordCount(), 4);
    const std::vector<std::pair<QString, QString>> expected = {
        {u"via"_s, u"vi"_s}, {u"terra"_s, u"terr"_s}, {u"a"_s, u"b"_s}, {u"d"_s, u"e"_s}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sets[0].words[i].nominative, expected[i].first);
        EXPECT_EQ(sets[0].words[i].stem, expected[i].second);
    }
    EXPECT_EQ(sets[0].words[3].gender, GenderCode::Neuter);
    // Going back from four words to three checks that no entry of the longer list is left at the
    // end.
    load(crlfLines({"a.txt,A,lang.txt"}));
    EXPECT_EQ(sets[0].words[1].nominative, u"puella"_s);
    EXPECT_EQ(sets[0].wordCount(), 3);
}

TEST_F(LoadIndexFile, GenderTokensAreExact)
{
    folder.write(u"a.txt"_s, aEndings);
    // "F" is the telling case for capitals: if case were ignored it would come out feminine, not
    // masculine. Unknown and empty tokens also give masculine, and blanks around "n" are dropped
    // before comparing.
    folder.write(u"w.txt"_s, crlfLines({"a,a,m", "b,b,f", "c,c,m/f", "d,d,n", "e,e,M", "f,f,F",
                                        "g,g,m/n", "h,h,", "i,i, n "}));
    load(crlfLines({"a.txt,A,w.txt"}));
    ASSERT_EQ(sets.size(), 1u);
    std::vector<GenderCode> genders;
    for (const WordEntry &word : sets[0].words)
        genders.push_back(word.gender);
    using G = GenderCode;
    EXPECT_EQ(genders,
              (std::vector<G>{G::Masculine, G::Feminine, G::Common, G::Neuter, G::Masculine,
                              G::Masculine, G::Masculine, G::Masculine, G::Neuter}));
}

TEST_F(LoadIndexFile, WordListEndsAtAHashLine)
{
    folder.write(u"a.txt"_s, aEndings);
    // The lines after "#Ende" would make an incomplete entry and fail with error 62 if they were
    // read, so a successful load shows that reading stops at the hash.
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f", "#Ende, egal", "", "nauta,naut", "x"}));
    // A word file without any entry is a valid, empty set, not a failure.
    folder.write(u"leer.txt"_s, QByteArray());
    folder.write(u"hash.txt"_s, crlfLines({"# nichts", "rosa,ros,f"}));
    const LoadResult result =
        load(crlfLines({"a.txt,A,w.txt", "a.txt,B,leer.txt", "a.txt,C,hash.txt"}));
    ASSERT_FALSE(result.failure.has_value());
    EXPECT_EQ(sets[0].wordCount(), 1);
    EXPECT_EQ(sets[1].wordCount(), 0);
    EXPECT_TRUE(sets[1].words.empty());
    EXPECT_EQ(sets[2].wordCount(), 0);
    EXPECT_EQ(result.wordTotal, 1);
}

TEST_F(LoadIndexFile, EntriesMayBeSpreadOverLinesOrShareThem)
{
    // All ten endings share one line here; the eleventh field is left unread and causes no error.
    folder.write(u"a.txt"_s, QByteArray("a,ae,ae,am,a,ae,arum,is,as,is,und mehr\r\n"));
    // A comma and a line break both end a field. The first entry takes three lines and the fourth
    // line holds two entries, which makes three words; the last line ends in a bare line feed.
    folder.write(u"w.txt"_s, QByteArray("rosa\r\nros\r\nf\r\nnauta,naut,m,via,vi,f\n"));
    const LoadResult result = load(crlfLines({"a.txt,A,w.txt"}));
    ASSERT_FALSE(result.failure.has_value());
    ASSERT_EQ(sets[0].wordCount(), 3);
    EXPECT_EQ(sets[0].words[0].stem, u"ros"_s);
    EXPECT_EQ(sets[0].words[2].nominative, u"via"_s);
    EXPECT_EQ(sets[0].ending(10), u"is"_s);
}

TEST_F(LoadIndexFile, SetPathsAreTakenFromTheIndexFolderWithEitherSeparator)
{
    folder.write(u"sub/a.txt"_s, aEndings);
    folder.write(u"sub/w.txt"_s, wordLines(1));
    // write() returns the path of the new file, which goes into the index to show that an absolute
    // path is taken as it is. Its two words and the single one of sub/w.txt make the total of 3.
    const QString absoluteWords = folder.write(u"anderswo/w.txt"_s, wordLines(2));
    const QByteArray absoluteLine = "sub/a.txt,B," + absoluteWords.toUtf8();
    const LoadResult result = load(crlfLines({"sub\\a.txt,A,sub/w.txt", absoluteLine.constData()}));
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    EXPECT_EQ(result.wordTotal, 3);
}

// The largest list that fits, ended by the end of the file. With a "#" line after the 255th word
// the load overflows instead, as the failure table shows.
TEST_F(LoadIndexFile, TwoHundredFiftyFiveWordsFit)
{
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"w.txt"_s, wordLines(255));
    const LoadResult result = load(crlfLines({"a.txt,A,w.txt"}));
    ASSERT_FALSE(result.failure.has_value());
    EXPECT_EQ(result.wordTotal, 255);
}

struct FailureCase {
    const char *name;
    QByteArray index;
    QByteArray endings;
    QByteArray words;
    int number;
    const char16_t *description;
    // Includes the good first set, so 1 means that the set under test was dropped.
    int setsKept;
};

// Named in failure messages instead of its bytes.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LoadFailures : public LoadIndexFile, public ::testing::WithParamInterface<FailureCase> {};

// Every index below names a good first set (gut.txt) and then the set under test.
TEST_P(LoadFailures, EndTheLoadKeepingTheSetsReadBefore)
{
    const FailureCase &c = GetParam();
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"gut.txt"_s, wordLines(2));
    folder.write(u"e.txt"_s, c.endings);
    folder.write(u"w.txt"_s, c.words);
    // A folder under a file's name exists but can't be read as a file, which gives error 75
    // instead of the 53 for a missing one.
    QDir(folder.path()).mkdir(u"ordner.txt"_s);
    const LoadResult result = load(crlfLines({"a.txt,Gut,gut.txt"}) + c.index);
    expectFailure(result, c.number, QString::fromUtf16(c.description));
    EXPECT_EQ(static_cast<int>(sets.size()), c.setsKept);
}

const QByteArray goodWords = wordLines(1);
const QByteArray testLine = crlfLines({"e.txt,Test,w.txt"});

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailures,
    ::testing::Values(
        FailureCase{"missing_endings_file", crlfLines({"fehlt.txt,T,w.txt"}), aEndings, goodWords,
                    53, u"Datei nicht gefunden (Datei fehlt.txt)", 1},
        FailureCase{"missing_word_file", crlfLines({"e.txt,T,fehlt.txt"}), aEndings, goodWords, 53,
                    u"Datei nicht gefunden (Datei fehlt.txt)", 1},
        FailureCase{"folder_as_word_file", crlfLines({"e.txt,T,ordner.txt"}), aEndings, goodWords,
                    75, u"Fehler beim Zugriff auf Pfad/Datei (Datei ordner.txt)", 1},
        FailureCase{"nine_endings", testLine,
                    crlfLines({"a", "b", "c", "d", "e", "f", "g", "h", "i"}), goodWords, 62,
                    u"Einlesen hinter Dateiende (Datei e.txt, Zeile 9)", 1},
        FailureCase{"word_entry_cut_short", testLine, aEndings,
                    QByteArray("rosa,ros,f\r\nnauta,naut"), 62,
                    u"Einlesen hinter Dateiende (Datei w.txt, Zeile 2)", 1},
        FailureCase{"empty_line_after_the_last_word", testLine, aEndings,
                    QByteArray("rosa,ros,f\r\n\r\n"), 62,
                    u"Einlesen hinter Dateiende (Datei w.txt, Zeile 2)", 1},
        FailureCase{"index_line_cut_short", QByteArray("e.txt,Test\r\n"), aEndings, goodWords, 62,
                    u"Einlesen hinter Dateiende (Datei kurs.ind, Zeile 2)", 1},
        FailureCase{"empty_line_after_the_last_index_line", testLine + "\r\n", aEndings, goodWords,
                    62, u"Einlesen hinter Dateiende (Datei kurs.ind, Zeile 3)", 2},
        FailureCase{"word_256", testLine, aEndings, wordLines(256), 6,
                    u"Überlauf (Datei w.txt, Zeile 256)", 1},
        FailureCase{"hash_line_after_255_words", testLine, aEndings, wordLines(255, "# Ende"), 6,
                    u"Überlauf (Datei w.txt, Zeile 256)", 1},
        // Notepad's "Unicode": three lines, named as the editor shows them, not as bytes.
        FailureCase{"utf16_word_file", testLine, aEndings,
                    QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)
                        .encode(u"rosa,ros,f\r\nnauta,naut,m\r\nvia,vi,f\r\n"_s),
                    62, u"Einlesen hinter Dateiende (Datei w.txt, Zeile 3)", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoadIndexFile, MissingIndexFileIsNotFound)
{
    // filePath() only forms the path and nothing is written there, so the index itself is what
    // can't be found.
    expectFailure(loadIndexFile(folder.filePath(u"nichts.ind"_s), sets), 53,
                  u"Datei nicht gefunden (Datei nichts.ind)"_s);
}

TEST_F(LoadIndexFile, SetsAfterAFailingOneAreNotRead)
{
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"w.txt"_s, wordLines(1));
    // The third line is valid and would load on its own; its absence shows that the load stops at
    // the first failure.
    const LoadResult result =
        load(crlfLines({"a.txt,Eins,w.txt", "a.txt,Zwei,fehlt.txt", "a.txt,Drei,w.txt"}));
    ASSERT_TRUE(result.failure.has_value());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, u"Eins"_s);
}

TEST_F(LoadIndexFile, SetTwoHundredFiftySixOverflowsAndTheFirst255Stay)
{
    folder.write(u"a.txt"_s, aEndings);
    // Empty word lists keep the word total at 0, so only the number of sets can overflow.
    folder.write(u"w.txt"_s, QByteArray());
    QByteArray index;
    for (int i = 0; i < 256; ++i)
        index += "a.txt,S" + QByteArray::number(i) + ",w.txt\r\n";
    expectFailure(load(index), 6, u"Überlauf (Datei kurs.ind, Zeile 256)"_s);
    EXPECT_EQ(sets.size(), 255u);
}

TEST_F(LoadIndexFile, WordTotalAbove32767OverflowsWithAllSetsKept)
{
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"w.txt"_s, wordLines(255));
    QByteArray index;
    for (int i = 0; i < 129; ++i) // 129 * 255 = 32895
        index += "a.txt,S,w.txt\r\n";
    // The message names no line, and all 129 sets stay, including the one that takes the total
    // past 32767.
    expectFailure(load(index), 6, u"Überlauf (Datei kurs.ind)"_s);
    EXPECT_EQ(sets.size(), 129u);

    // 32640 is 127 below the limit, so one more full set of 255 would cross it. This load also has
    // to replace the 129 sets left by the failed one.
    index.clear();
    for (int i = 0; i < 128; ++i) // 128 * 255 = 32640 still fits
        index += "a.txt,S,w.txt\r\n";
    const LoadResult largest = load(index);
    EXPECT_FALSE(largest.failure.has_value());
    EXPECT_EQ(largest.wordTotal, 32640);
}

TEST_F(LoadIndexFile, Utf8AndCodePage1252FilesReadAlike)
{
    folder.write(u"a.txt"_s, aEndings);
    // 0xFC can't occur in valid UTF-8, so these bytes can only be read as code page 1252. A hex
    // escape takes in every hex digit after it; "h" ends it here, but a letter from a to f would
    // need a split literal.
    folder.write(u"w1252.txt"_s, QByteArray("M\xFChe,M\xFCh,f\r\n"));
    folder.write(u"wutf8.txt"_s, QByteArray("M\xC3\xBChe,M\xC3\xBCh,f\n"));
    // The index holds a code page 1252 byte while wutf8.txt is UTF-8, so the encoding has to be
    // settled for each file, not once for the course.
    load(crlfLines({"a.txt,\"Dekl\xE4nation\",w1252.txt", "a.txt,B,wutf8.txt"}));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, u"Deklänation"_s);
    EXPECT_EQ(sets[0].words[0].nominative, u"Mühe"_s);
    EXPECT_EQ(sets[1].words[0].stem, u"Müh"_s);
}

} // namespace
