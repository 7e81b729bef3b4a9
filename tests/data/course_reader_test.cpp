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
    const LoadResult result = load(crlfLines({"a.txt,A,sub\\w.txt", "a.txt,B,/kurs/sub/w.txt"}),
                                   LoadLimits{}, nullptr);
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
    const QByteArray index = crlfLines({"a.txt,A,sub/w.txt", "a.txt,B,sub/w.txt",
                                        "a.txt,C,sub/w.txt", "a.txt,D,sub/w.txt"});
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

} // namespace
