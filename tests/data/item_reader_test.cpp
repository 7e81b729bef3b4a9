// SPDX-License-Identifier: GPL-3.0-or-later
// The item syntax shared by index, endings and word files.
#include "data/item_reader.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct ItemCase {
    const char *name;
    const char16_t *input;
    QStringList items; // every item up to the end
};

QStringList readAll(const QString &text)
{
    ItemReader reader(text);
    QStringList items;
    while (!reader.atEnd())
        items << reader.next()->text;
    return items;
}

class ItemSyntax : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemSyntax, ReadsTheItemsUpToTheEnd)
{
    EXPECT_EQ(readAll(QString::fromUtf16(GetParam().input)), GetParam().items);
}

QStringList L(std::initializer_list<const char16_t *> items)
{
    QStringList list;
    for (const char16_t *item : items)
        list << QString::fromUtf16(item);
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemSyntax,
    ::testing::Values(
        ItemCase{"empty_text_has_no_items", u"", L({})},
        ItemCase{"commas_separate", u"a,b,c", L({u"a", u"b", u"c"})},
        ItemCase{"line_ends_separate_like_commas", u"a\r\nb\r\nc\r\n", L({u"a", u"b", u"c"})},
        ItemCase{"one_final_line_end_ends_the_text", u"rosa,ros,f\r\n", L({u"rosa", u"ros", u"f"})},
        ItemCase{"an_empty_line_after_the_last_is_one_more_item", u"a\r\n\r\n", L({u"a", u""})},
        ItemCase{"lone_lf_and_lone_cr_end_lines", u"a\nb\rc", L({u"a", u"b", u"c"})},
        ItemCase{"leading_and_trailing_blanks_dropped", u"  a b  ,\tc\t", L({u"a b", u"c"})},
        ItemCase{"two_commas_give_an_empty_item", u"a,,b", L({u"a", u"", u"b"})},
        ItemCase{"comma_at_line_end_gives_an_empty_item", u"a,\r\nb", L({u"a", u"", u"b"})},
        ItemCase{"comma_at_the_very_end_gives_an_empty_item", u"a,", L({u"a", u""})},
        ItemCase{"quoted_item_keeps_commas_and_blanks", u"\" a, b \",c",
                 L({u" a, b ", u"c"})},
        ItemCase{"blanks_before_a_quote_are_skipped", u"   \"x\"", L({u"x"})},
        ItemCase{"text_after_the_closing_quote_is_dropped", u"\"ab\"cd,e", L({u"ab", u"e"})},
        ItemCase{"unterminated_quote_ends_at_its_line", u"\"abc\r\nd", L({u"abc", u"d"})},
        ItemCase{"quote_inside_an_unquoted_item_stays", u"a\"b,c", L({u"a\"b", u"c"})},
        ItemCase{"empty_quoted_item", u"\"\",x", L({u"", u"x"})},
        ItemCase{"blank_only_line_is_an_empty_item", u"a\r\n   ", L({u"a", u""})},
        ItemCase{"non_ascii_kept", u"Lösung,ö", L({u"Lösung", u"ö"})}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ItemReader, ReadingAtTheEndGivesNothing)
{
    ItemReader reader(QStringLiteral("a\r\n"));
    ASSERT_TRUE(reader.next().has_value());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next().has_value());
}

TEST(ItemReader, ItemsKnowTheirLine)
{
    ItemReader reader(QStringLiteral("a,b\r\nc\nd\re"));
    std::vector<int> lines;
    while (!reader.atEnd())
        lines.push_back(reader.next()->line);
    EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 3, 4}));
}

TEST(ItemReader, QuotedItemsAreMarked)
{
    ItemReader reader(QStringLiteral("\"a\",b"));
    EXPECT_TRUE(reader.next()->quoted);
    EXPECT_FALSE(reader.next()->quoted);
}

TEST(ItemReader, LineAtEndIsTheLastLineOfTheText)
{
    EXPECT_EQ(ItemReader(QStringLiteral("a\r\nb\r\nc\r\n")).lineAtEnd(), 3);
    EXPECT_EQ(ItemReader(QStringLiteral("a\r\nb\r\nc")).lineAtEnd(), 3);
    EXPECT_EQ(ItemReader(QStringLiteral("a\r\n\r\n")).lineAtEnd(), 2);
    EXPECT_EQ(ItemReader(QString()).lineAtEnd(), 1);
}

} // namespace
