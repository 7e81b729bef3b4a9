// SPDX-License-Identifier: GPL-3.0-or-later
// The item syntax shared by index, endings and word files.
#include "data/item_reader.h"

#include <QStringEncoder>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ItemCase {
    const char *name;
    const char16_t *input;
    QStringList items; // every item up to the end
};

// Every item of a decoded text or of a file's bytes.
template <typename Text> QStringList readAll(const Text &text)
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
        ItemCase{"quoted_item_keeps_commas_and_blanks", u"\" a, b \",c", L({u" a, b ", u"c"})},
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

// A file saved as UTF-16 is not decoded (it fails or loads garbage), but its lines are counted as
// the teacher's editor shows them: each item with text starts on the line of its first character,
// and the text ends on the file's last line.
TEST(ItemReader, CountsTheLinesOfUtf16AsTheFileHasThem)
{
    const std::vector<QString> texts{u"rosa,ros,f\r\nnauta,naut,m\r\nvia,vi,f\r\n"_s,
                                     u"rosa,ros,f\r\nnauta,naut,m\r\nvia,vi,f"_s,
                                     u"rosa,ros,f\nnauta,naut,m\n\nvia,vi,f\n"_s,
                                     u"a\r\n\r\nb,c\r\n"_s, u"\r\n"_s};
    for (const QString &text : texts) {
        for (const auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
            for (const bool mark : {true, false}) {
                QStringEncoder encoder(encoding, mark ? QStringEncoder::Flag::WriteBom
                                                      : QStringEncoder::Flag::Default);
                const QByteArray bytes = encoder.encode(text);
                const qsizetype start = mark ? 2 : 0;
                SCOPED_TRACE(bytes.toHex().toStdString());
                ItemReader reader(bytes);
                const QStringList lines = text.split(u'\n');
                EXPECT_EQ(reader.lineAtEnd(), lines.size() - (text.endsWith(u'\n') ? 1 : 0));
                while (!reader.atEnd()) {
                    const ItemView item = reader.read();
                    const qsizetype at = item.bytes.data() - reader.bytes().constData();
                    // The first byte that is no NUL: a character of the item, or a separator's.
                    qsizetype unit = -1;
                    for (qsizetype i = 0; i < item.bytes.size() && unit < 0; ++i) {
                        if (item.bytes[i] != '\0' && at + i >= start)
                            unit = (at + i - start) / 2;
                    }
                    if (unit >= 0) {
                        EXPECT_EQ(item.line, text.first(unit).count(u'\n') + 1);
                    }
                }
            }
        }
    }
}

// A file's bytes are read in the encoding they call for, and each item is decoded on its own.
struct BytesCase {
    const char *name;
    QByteArray bytes;
    QStringList items;
};

class ItemBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(ItemBytes, AreDecodedItemByItemAsTheWholeFileWould)
{
    EXPECT_EQ(readAll(GetParam().bytes), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemBytes,
                         ::testing::Values(BytesCase{"code_page_1252",
                                                     QByteArray("L\xF6sung,\x80,\x9C"),
                                                     {u"Lösung"_s, u"€"_s, u"œ"_s}},
                                           BytesCase{"utf8",
                                                     QByteArray("L\xC3\xB6sung,\xE2\x82\xAC"),
                                                     {u"Lösung"_s, u"€"_s}},
                                           BytesCase{"byte_order_mark_dropped",
                                                     QByteArray("\xEF\xBB\xBF"
                                                                "a,\xC3\xA4"),
                                                     {u"a"_s, u"ä"_s}},
                                           BytesCase{"second_mark_at_the_start_dropped_too",
                                                     QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                "a"),
                                                     {u"a"_s}},
                                           BytesCase{"mark_after_a_separator_is_a_character",
                                                     QByteArray("\xEF\xBB\xBF"
                                                                "a,\xEF\xBB\xBF"
                                                                "b"),
                                                     {u"a"_s, u"\uFEFFb"_s}},
                                           BytesCase{"broken_utf8_after_a_mark_is_replaced",
                                                     QByteArray("\xEF\xBB\xBF\xFF,b"),
                                                     {u"\uFFFD"_s, u"b"_s}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ItemReader, LengthCountsCharactersNotBytes)
{
    const ItemReader utf8(QByteArray("\xC3\xA4"));
    EXPECT_EQ(utf8.length("\xC3\xA4\xF0\x9F\x98\x80"), 3); // ä and a surrogate pair
    const ItemReader codePage(QByteArray("\xE4"));
    EXPECT_EQ(codePage.length("\xE4\x80"), 2);
}

TEST(ItemReader, ReadingFromAPositionGivesTheItemsFromThere)
{
    const QByteArray bytes("  a b ,\"c, d\"x\r\n\r\n e\t,f,");
    ItemReader reader(bytes);
    std::vector<std::pair<qsizetype, QString>> starts;
    while (!reader.atEnd()) {
        const qsizetype position = reader.position();
        starts.emplace_back(position, reader.next()->text);
    }
    ASSERT_EQ(starts.size(), 6u);
    for (const auto &[position, text] : starts) {
        ItemReader from(bytes, reader.encoding(), position);
        const std::optional<Item> item = from.next();
        ASSERT_TRUE(item.has_value()) << position;
        EXPECT_EQ(item->text, text) << position;
    }
}

// Reading plain items at once must leave the reader exactly as reading them one by one, and read
// nothing where they are not plain.
struct PlainCase {
    const char *name;
    const char *bytes;
    bool plain;
};

class PlainItems : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainItems, ReadAtOnceAsOneByOneOrNotAtAll)
{
    // Filled up to more than the 32 bytes that are looked at.
    const QByteArray bytes = QByteArray(GetParam().bytes) + "\r\nfill,fill,fill,fill,fill,fill\r\n";
    ItemReader atOnce(bytes);
    ItemReader oneByOne(bytes);
    ItemView a, b, c;
    const bool read = atOnce.readPlain(a, b, c);
#if defined(__SSE2__)
    EXPECT_EQ(read, GetParam().plain);
#endif
    if (!read) {
        EXPECT_EQ(atOnce.position(), 0);
        EXPECT_EQ(atOnce.currentLine(), 1);
        return;
    }
    for (const ItemView &item : {a, b, c}) {
        const ItemView expected = *oneByOne.nextView();
        EXPECT_EQ(item.bytes, expected.bytes);
        EXPECT_EQ(item.line, expected.line);
        EXPECT_FALSE(item.quoted);
    }
    EXPECT_EQ(atOnce.position(), oneByOne.position());
    EXPECT_EQ(atOnce.currentLine(), oneByOne.currentLine());
    EXPECT_EQ(atOnce.next()->text, oneByOne.next()->text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainItems,
    ::testing::Values(PlainCase{"entry_ended_by_crlf", "rosa,ros,f", true},
                      PlainCase{"entry_ended_by_a_comma", "rosa,ros,f,via", true},
                      PlainCase{"entry_ended_by_a_lone_lf", "rosa,ros,f\nvia", true},
                      PlainCase{"bytes_above_127", "M\xFChe,M\xFCh,f", true},
                      PlainCase{"blank_in_front", " rosa,ros,f", false},
                      PlainCase{"blank_after_a_comma", "rosa, ros,f", false},
                      PlainCase{"blank_at_an_end", "rosa ,ros,f", false},
                      PlainCase{"blank_inside", "ro sa,ros,f", false},
                      PlainCase{"quoted", "rosa,\"ros\",f", false},
                      PlainCase{"empty_item", "rosa,,f", false},
                      PlainCase{"line_end_inside", "rosa\r\nros,f", false},
                      PlainCase{"longer_than_looked_at", "rosarosarosarosa,rosarosarosarosa,f",
                                false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ItemReader, PlainItemsThatEndTheTextAfterACommaEndIt)
{
    ItemReader reader(QByteArray("x,aaaaaaaaaa,bbbbbbbbbb,ccccccccc\n"));
    ASSERT_EQ(reader.next()->text, u"x"_s);
    ItemView a, b, c;
    if (!reader.readPlain(a, b, c))
        GTEST_SKIP() << "no plain items at once on this CPU";
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next().has_value());
}

TEST(ItemReader, PlainItemsNeedThirtyTwoBytesToLookAt)
{
    ItemReader reader(QByteArray("rosa,ros,f\r\n"));
    ItemView a, b, c;
    EXPECT_FALSE(reader.readPlain(a, b, c));
    EXPECT_EQ(reader.next()->text, u"rosa"_s);
}

} // namespace
