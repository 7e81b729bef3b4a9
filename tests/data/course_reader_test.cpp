// SPDX-License-Identifier: GPL-3.0-or-later
// The reader on files served from memory: paths resolve against the index file's folder, and the
// bounds on one item and on one whole load hold with or without diagnostics, however often the
// index names a file.
#include "data/course_reader.h"
#include "data/load_diagnostics.h"
#include "data/memory_file_source.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QByteArray aEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});
const QByteArray words = crlfLines({"rosa,ros,f", "nauta,naut,m"});

class CourseReaderTest : public ::testing::Test {
protected:
    MemoryFileSource files;
    DeclensionSets sets;

    CourseReaderTest()
    {
        files.put(u"/kurs/a.txt"_s, aEndings);
        files.put(u"/kurs/sub/w.txt"_s, words);
    }

    LoadResult load(const QByteArray &index, LoadLimits limits, LoadDiagnostics *diagnostics)
    {
        files.put(u"/kurs/kurs.ind"_s, index);
        return CourseReader(files, u"/kurs/kurs.ind"_s, diagnostics, limits).load(sets);
    }
};

TEST_F(CourseReaderTest, ReadsEverySetFileThroughTheSource)
{
    const LoadResult result =
        load(crlfLines({"a.txt,A,sub\\w.txt", "a.txt,B,/kurs/sub/w.txt"}), LoadLimits{}, nullptr);
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    EXPECT_EQ(result.wordTotal, 4);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].words[1].nominative, u"nauta"_s);
    EXPECT_EQ(sets[1].ending(7), u"arum"_s);
}

TEST_F(CourseReaderTest, AFileTheSourceDoesNotHoldIsNotFound)
{
    const LoadResult result = load(crlfLines({"a.txt,A,fehlt.txt"}), LoadLimits{}, nullptr);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->number, 53);
    EXPECT_EQ(result.failure->description, u"Datei nicht gefunden (Datei fehlt.txt)"_s);
}

// Each naming of a file counts towards the load's bound, as if it were read again; the load fails
// at the index line that crosses it, keeping the sets before. With diagnostics every naming is
// read again, and the load ends the same.
TEST_F(CourseReaderTest, EveryNamingOfAFileCountsTowardsTheLoadBound)
{
    const QByteArray index = crlfLines(
        {"a.txt,A,sub/w.txt", "a.txt,B,sub/w.txt", "a.txt,C,sub/w.txt", "a.txt,D,sub/w.txt"});
    LoadLimits limits;
    // The index and three sets fit, the fourth set does not.
    limits.loadBytes = index.size() + 3 * (aEndings.size() + words.size()) + 1;
    for (const bool withDiagnostics : {false, true}) {
        SCOPED_TRACE(withDiagnostics ? "with diagnostics" : "without");
        LoadDiagnostics diagnostics;
        const LoadResult result = load(index, limits, withDiagnostics ? &diagnostics : nullptr);
        ASSERT_TRUE(result.failure.has_value());
        EXPECT_EQ(result.failure->number, 6);
        EXPECT_EQ(result.failure->description, u"Überlauf (Datei kurs.ind, Zeile 4)"_s);
        ASSERT_EQ(sets.size(), 3u);
        EXPECT_EQ(sets[2].name, u"C"_s);
    }
}

// A file named again is recalled from the set that kept it, not read again. A set that failed
// after reading a file leaves nothing to recall, so the set that takes its place on the list
// does not lend its files to a later naming of that file.
TEST_F(CourseReaderTest, AFileNamedAgainComesFromTheSetThatKeptIt)
{
    const QByteArray bEndings =
        crlfLines({"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "b10"});
    files.put(u"/kurs/b.txt"_s, bEndings);
    files.put(u"/kurs/kurs.ind"_s, {});
    CourseReader reader(files, u"/kurs/kurs.ind"_s);
    const auto entry = [](const QString &endings, const QString &name, const QString &words) {
        return IndexLine{endings, name, words, 1};
    };
    EXPECT_THROW(reader.loadDeclensionSet(entry(u"a.txt"_s, u"A"_s, u"fehlt.txt"_s), sets),
                 LoadError);
    reader.loadDeclensionSet(entry(u"b.txt"_s, u"B"_s, u"sub/w.txt"_s), sets);
    reader.loadDeclensionSet(entry(u"a.txt"_s, u"C"_s, u"sub/w.txt"_s), sets);
    // Changed on disk after it was read: the load keeps what it read.
    files.put(u"/kurs/b.txt"_s, QByteArray(bEndings).replace('b', 'x'));
    files.put(u"/kurs/sub/w.txt"_s, "servus,serv,m\r\n");
    reader.loadDeclensionSet(entry(u"b.txt"_s, u"D"_s, u"sub/w.txt"_s), sets);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].ending(1), u"b1"_s);
    EXPECT_EQ(sets[1].ending(1), u"a"_s);
    EXPECT_EQ(sets[1].ending(7), u"arum"_s);
    EXPECT_EQ(sets[2].endings, sets[0].endings);
    EXPECT_EQ(sets[2].words, sets[0].words);
    EXPECT_EQ(sets[2].words[1].nominative, u"nauta"_s);
}

TEST_F(CourseReaderTest, AFileAboveTheBoundOnOneFileKeepsTheAccessFailure)
{
    LoadLimits limits;
    limits.fileBytes = words.size() - 1;
    files.put(u"/kurs/a.txt"_s, "a,b,c,d,e,f,g,h,i,j");
    const LoadResult result = load("a.txt,A,sub/w.txt\r\n", limits, nullptr);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->number, 75);
    EXPECT_EQ(result.failure->description,
              u"Fehler beim Zugriff auf Pfad/Datei (Datei sub/w.txt)"_s);
}

TEST_F(CourseReaderTest, TheItemBoundCountsCharactersAndSparesTheEndOfListLine)
{
    LoadLimits limits;
    limits.itemLength = 5;
    files.put(u"/kurs/w.txt"_s, crlfLines({"rosae,ros,f", "# a comment longer than five"}));
    EXPECT_FALSE(load("a.txt,A,w.txt\r\n", limits, nullptr).failure.has_value());
    files.put(u"/kurs/w.txt"_s, crlfLines({"rosae,ros,f", "Mühen,Müh,f", "nautae,naut,m"}));
    const LoadResult result = load("a.txt,A,w.txt\r\n", limits, nullptr);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->description, u"Überlauf (Datei w.txt, Zeile 3)"_s);
}

// A set keeps its word file's bytes and reads each word again from its place when looked at: every
// layout of the items must come back as it was read.
struct WordsCase {
    const char *name;
    QByteArray bytes;
    std::vector<WordEntry> words;
};

// Named in failure messages instead of its bytes.
void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << c.name;
}

class WordsReadAgain : public CourseReaderTest, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(WordsReadAgain, FromTheirPlacesInTheFile)
{
    files.put(u"/kurs/w.txt"_s, GetParam().bytes);
    const LoadResult result = load("a.txt,A,w.txt\r\n", LoadLimits{}, nullptr);
    ASSERT_FALSE(result.failure.has_value()) << result.failure->description.toStdString();
    ASSERT_EQ(sets.size(), 1u);
    const std::vector<WordEntry> words = sets[0].words.entries();
    ASSERT_EQ(words.size(), GetParam().words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].nominative, GetParam().words[i].nominative) << i;
        EXPECT_EQ(words[i].stem, GetParam().words[i].stem) << i;
        EXPECT_EQ(words[i].gender, GetParam().words[i].gender) << i;
    }
}

using G = GenderCode;

INSTANTIATE_TEST_SUITE_P(
    Cases, WordsReadAgain,
    ::testing::Values(
        WordsCase{"blanks_and_quotes",
                  QByteArray(" rosa , ros\t,\"f\"\r\n\"a, b\",\" c \"x, n \r\n"),
                  {{u"rosa"_s, u"ros"_s, G::Feminine}, {u"a, b"_s, u" c "_s, G::Neuter}}},
        WordsCase{"entries_over_lines_and_on_one_line",
                  QByteArray("rosa\nros\rf,via,vi,f\r\n"),
                  {{u"rosa"_s, u"ros"_s, G::Feminine}, {u"via"_s, u"vi"_s, G::Feminine}}},
        WordsCase{"empty_gender_at_the_very_end",
                  QByteArray("rosa,ros,"),
                  {{u"rosa"_s, u"ros"_s, G::Masculine}}},
        WordsCase{"code_page_1252",
                  QByteArray("M\xFChe,M\xFCh,f\r\n\x80,\x80,n\r\n"),
                  {{u"Mühe"_s, u"Müh"_s, G::Feminine}, {u"€"_s, u"€"_s, G::Neuter}}},
        WordsCase{"utf8_with_a_mark",
                  QByteArray("\xEF\xBB\xBFM\xC3\xBChe,M\xC3\xBCh,m/f\n"),
                  {{u"Mühe"_s, u"Müh"_s, G::Common}}},
        WordsCase{"long_comment_after_the_hash_line",
                  QByteArray("rosa,ros,f\r\n# Ende\r\n") + QByteArray(20000, 'x'),
                  {{u"rosa"_s, u"ros"_s, G::Feminine}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CourseReaderTest, WordListsAreEqualByTheirWordsWhereverTheBytesStand)
{
    files.put(u"/kurs/w1.txt"_s, crlfLines({"rosa,ros,f", "nauta,naut,m"}));
    files.put(u"/kurs/w2.txt"_s, QByteArray(" rosa , ros , f\nnauta,naut,m"));
    files.put(u"/kurs/w3.txt"_s, crlfLines({"rosa,ros,f", "nauta,naut,n"}));
    ASSERT_FALSE(load(crlfLines({"a.txt,A,w1.txt", "a.txt,B,w2.txt", "a.txt,C,w3.txt"}),
                      LoadLimits{}, nullptr)
                     .failure.has_value());
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_TRUE(sets[0].words == sets[1].words);
    EXPECT_FALSE(sets[0].words == sets[2].words);
}

} // namespace
