// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics a load collects on request: raw gender tokens, entry lines, quoted items and
// text after the tenth ending, with the load itself unchanged.
#include "data/load_diagnostics.h"
#include "data/load_index_file.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QByteArray aEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});

class LoadDiagnosticsTest : public ::testing::Test {
protected:
    TempFolder folder;
    DeclensionSets sets;
    LoadDiagnostics diagnostics;

    // Writes the index under the same name each time and loads it into the shared sets. The index
    // names the other files without a folder, so a test has to write them to this one first. A
    // null collect loads without diagnostics.
    LoadResult load(const QByteArray &index, LoadDiagnostics *collect)
    {
        return loadIndexFile(folder.write(u"kurs.ind"_s, index), sets, collect);
    }
};

std::vector<QString> tokens(const LoadDiagnostics::SetSource &set)
{
    std::vector<QString> result;
    for (const LoadDiagnostics::WordSource &word : set.words)
        result.push_back(word.genderToken);
    return result;
}

std::vector<int> lines(const LoadDiagnostics::SetSource &set)
{
    std::vector<int> result;
    for (const LoadDiagnostics::WordSource &word : set.words)
        result.push_back(word.line);
    return result;
}

TEST_F(LoadDiagnosticsTest, LoadsTheSameSetsWithAndWithoutDiagnostics)
{
    // The text after the tenth ending, the quoted items and the capital M give the collecting load
    // something to note, so a side effect on the sets would show.
    folder.write(u"a.txt"_s, aEndings + "vocativ\r\n");
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,M", "\"nauta \",naut,m", "templum,templ,n"}));
    // Two endings where the other file has ten and more: the third entry, which names this file,
    // is there to make the load fail after two good sets.
    folder.write(u"kurz.txt"_s, crlfLines({"a", "b"}));
    const QByteArray good = crlfLines({"a.txt,\"Erste \",w.txt", "a.txt,Zweite,w.txt"});
    const QByteArray failing = good + crlfLines({"kurz.txt,Dritte,w.txt"});
    for (const QByteArray &index : {good, failing}) {
        const LoadResult plain = load(index, nullptr);
        // The next load fills the same member, so the sets of the first have to be copied before
        // it.
        const DeclensionSets plainSets = sets;
        const LoadResult collected = load(index, &diagnostics);
        EXPECT_EQ(collected.wordTotal, plain.wordTotal);
        // Must stop the test on a mismatch, since both failures are dereferenced below. The size
        // checks further down guard the indexing in the same way.
        ASSERT_EQ(collected.failure.has_value(), plain.failure.has_value());
        if (plain.failure) {
            EXPECT_EQ(collected.failure->description, plain.failure->description);
        }
        ASSERT_EQ(sets.size(), plainSets.size());
        for (std::size_t i = 0; i < sets.size(); ++i) {
            EXPECT_EQ(sets[i].name, plainSets[i].name);
            EXPECT_EQ(sets[i].endings, plainSets[i].endings);
            ASSERT_EQ(sets[i].words.size(), plainSets[i].words.size());
            for (std::size_t w = 0; w < sets[i].words.size(); ++w) {
                EXPECT_EQ(sets[i].words[w].nominative, plainSets[i].words[w].nominative);
                EXPECT_EQ(sets[i].words[w].stem, plainSets[i].words[w].stem);
                EXPECT_EQ(sets[i].words[w].gender, plainSets[i].words[w].gender);
            }
        }
    }
}

TEST_F(LoadDiagnosticsTest, KeepsEachWordsLineAndRawGenderTokenBesideTheLoadedSet)
{
    folder.write(u"a.txt"_s, aEndings);
    // The third entry spans three lines; the fourth shares the last line with the fifth.
    folder.write(u"w.txt"_s, QByteArray("rosa,ros,M\r\nvia,vi,\r\ntemplum\r\ntempl\r\n\"n \"\r\n"
                                        "nauta,naut,m/f,dea,de,f\r\n# Ende,x,y\r\n"));
    const LoadResult result = load(crlfLines({"a.txt,A,w.txt"}), &diagnostics);
    ASSERT_FALSE(result.failure.has_value());
    ASSERT_EQ(diagnostics.sets.size(), 1u);
    const LoadDiagnostics::SetSource &set = diagnostics.sets[0];
    EXPECT_EQ(set.entry.line, 1);
    EXPECT_EQ(set.entry.endingsPath, u"a.txt"_s);
    EXPECT_EQ(set.entry.name, u"A"_s);
    EXPECT_EQ(set.entry.wordsPath, u"w.txt"_s);
    // The tokens are as written: M keeps its case, the missing gender is an empty string, and the
    // quoted n keeps its blank. The entry beginning with # Ende adds no word.
    EXPECT_EQ(tokens(set), (std::vector<QString>{u"M"_s, u""_s, u"n "_s, u"m/f"_s, u"f"_s}));
    // An entry counts as being on the line of its first item, so templum is on 3 although its
    // gender stands on 5.
    EXPECT_EQ(lines(set), (std::vector<int>{1, 2, 3, 6, 6}));
    // One source for each loaded word, so the same index serves both lists.
    EXPECT_EQ(set.words.size(), sets[0].words.size());
}

TEST_F(LoadDiagnosticsTest, ListsQuotedItemsOfAllThreeFilesInReadingOrder)
{
    // The eleventh item is quoted too but must not be listed, because the endings stop at the
    // tenth; that is why four items are expected and not five.
    folder.write(u"a.txt"_s, QByteArray("a,ae,ae,\" am\",a,ae,arum,is,as,is,\"nie gelesen\"\r\n"));
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f", "\"nauta\", \"naut \",m"}));
    load(crlfLines({"a.txt,\"Erste, mit Komma\",w.txt"}), &diagnostics);
    const std::vector<LoadDiagnostics::QuotedItem> &quoted = diagnostics.quotedItems;
    ASSERT_EQ(quoted.size(), 4u);
    // The index entry comes first, then its endings, then its words. The texts are without their
    // quotes but keep the comma and the blanks inside them.
    const std::vector<std::tuple<QString, int, QString>> expected{
        {u"kurs.ind"_s, 1, u"Erste, mit Komma"_s},
        {u"a.txt"_s, 1, u" am"_s},
        {u"w.txt"_s, 2, u"nauta"_s},
        {u"w.txt"_s, 2, u"naut "_s}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(quoted[i].file, std::get<0>(expected[i])) << i;
        EXPECT_EQ(quoted[i].line, std::get<1>(expected[i])) << i;
        EXPECT_EQ(quoted[i].text, std::get<2>(expected[i])) << i;
    }
}

struct AfterEndingsCase {
    const char *name;
    QByteArray endingsFile;
    const char16_t *item; // nullptr: nothing noted
    int line;
};

// Named in failure messages instead of its bytes.
void PrintTo(const AfterEndingsCase &c, std::ostream *os)
{
    *os << c.name;
}

// LoadDiagnosticsTest is already a Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ItemAfterEndings : public LoadDiagnosticsTest,
                         public ::testing::WithParamInterface<AfterEndingsCase> {};

TEST_P(ItemAfterEndings, IsTheFirstNonEmptyItemAfterTheTenth)
{
    const AfterEndingsCase &c = GetParam();
    folder.write(u"e.txt"_s, c.endingsFile);
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f"}));
    // Whatever follows the tenth ending, the load itself must succeed.
    ASSERT_FALSE(load(crlfLines({"e.txt,A,w.txt"}), &diagnostics).failure.has_value());
    ASSERT_EQ(diagnostics.sets.size(), 1u);
    const std::optional<Item> &after = diagnostics.sets[0].itemAfterEndings;
    if (!c.item) {
        EXPECT_FALSE(after.has_value()) << after->text.toStdString();
        // Returns here because the checks below dereference the optional.
        return;
    }
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->text, QString::fromUtf16(c.item));
    EXPECT_EQ(after->line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemAfterEndings,
    ::testing::Values(AfterEndingsCase{"exactly_ten", aEndings, nullptr, 0},
                      AfterEndingsCase{"ten_without_line_end",
                                       QByteArray("a,ae,ae,am,a,ae,arum,is,as,is"), nullptr, 0},
                      AfterEndingsCase{"empty_lines_and_a_trailing_comma",
                                       QByteArray("a,ae,ae,am,a,ae,arum,is,as,is,\r\n\r\n  \r\n"),
                                       nullptr, 0},
                      AfterEndingsCase{"eleventh_on_the_same_line",
                                       QByteArray("a,ae,ae,am,a,ae,arum,is,as,is,o\r\n"), u"o", 1},
                      AfterEndingsCase{"text_after_empty_lines",
                                       aEndings + "\r\n,\r\nVokativ: -e\r\n", u"Vokativ: -e", 13}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoadDiagnosticsTest, AfterAFailureHoldsWhatWasReadOfTheFailingSet)
{
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"gut.txt"_s, crlfLines({"rosa,ros,f"}));
    // The second entry breaks off after its stem, with no gender and no line end, so the load
    // fails in the middle of a word.
    folder.write(u"kaputt.txt"_s, QByteArray("nauta,naut,M\r\nvia,vi"));
    const LoadResult result =
        load(crlfLines({"a.txt,Gut,gut.txt", "a.txt,Kaputt,kaputt.txt"}), &diagnostics);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->number, 62);
    // The finished set is in sets, while the failing one stays in current with its entry and the
    // words read completely: nauta is there with its M, via is not.
    ASSERT_EQ(diagnostics.sets.size(), 1u);
    EXPECT_EQ(diagnostics.sets[0].entry.name, u"Gut"_s);
    EXPECT_EQ(diagnostics.current.entry.name, u"Kaputt"_s);
    EXPECT_EQ(diagnostics.current.entry.line, 2);
    EXPECT_EQ(tokens(diagnostics.current), std::vector<QString>{u"M"_s});
}

TEST_F(LoadDiagnosticsTest, EachLoadStartsAfresh)
{
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"w.txt"_s, crlfLines({"\"rosa\",ros,f"}));
    const QByteArray index = crlfLines({"a.txt,A,w.txt", "a.txt,B,w.txt"});
    load(index, &diagnostics);
    // Without a fresh start the second load would add to the first and leave four sets and four
    // quoted items; rosa is noted twice per load because both entries name w.txt.
    load(index, &diagnostics);
    EXPECT_EQ(diagnostics.sets.size(), 2u);
    EXPECT_EQ(diagnostics.quotedItems.size(), 2u);
    // After a load that succeeds, nothing is left in current, unlike after a failure.
    EXPECT_TRUE(diagnostics.current.words.empty());
    EXPECT_TRUE(diagnostics.current.entry.name.isEmpty());
}

} // namespace
