// SPDX-License-Identifier: GPL-3.0-or-later
// The item syntax shared by index, endings and word files.
#include "data/item_reader.h"

#include <QStringEncoder>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Every test runs each of the scans this CPU has: the plain one, which an arm64 build takes, and
// the fast one.
enum class Scan { Plain, Sse2 };

// The choice falls when the code is compiled. The tables below are crossed with this list, so a
// table case is registered twice where SSE2 is there and once where it is not.
std::vector<Scan> scans()
{
#if defined(__SSE2__)
    return {Scan::Plain, Scan::Sse2};
#else
    return {Scan::Plain};
#endif
}

const char *scanName(Scan scan)
{
    return scan == Scan::Plain ? "plain" : "sse2";
}

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to stay in the
// namespace of Scan.
void PrintTo(Scan scan, std::ostream *os)
{
    *os << scanName(scan);
}

// Turns the runtime parameter into the template argument that picks the scan. item_scan::Sse2 is
// named inside the guard alone, so a build without SSE2 still compiles, and there any Scan falls
// through to the plain one.
ItemView read(ItemReader &reader, Scan scan)
{
#if defined(__SSE2__)
    if (scan == Scan::Sse2)
        return reader.read<item_scan::Sse2>();
#endif
    return reader.read<item_scan::Plain>();
}

// Picks the scan as read does. The callers look at a, b and c only after true; after false they go
// on with read or drop the case.
bool readPlain(ItemReader &reader, Scan scan, ItemView &a, ItemView &b, ItemView &c)
{
#if defined(__SSE2__)
    if (scan == Scan::Sse2)
        return reader.readPlain<item_scan::Sse2>(a, b, c);
#endif
    return reader.readPlain<item_scan::Plain>(a, b, c);
}

// A table's case name and the scan's.
template <typename Info> std::string caseAndScan(const Info &info)
{
    // GoogleTest wants names that are unique within a suite and made of letters, digits and
    // underscores, so the tables must name their cases that way: commas_separate with Scan::Sse2
    // becomes commas_separate_sse2.
    return std::string(std::get<0>(info.param).name) + "_" + scanName(std::get<1>(info.param));
}

// For suites whose parameter is the Scan itself; caseAndScan takes its parameter apart with
// std::get and needs a tuple.
template <typename Info> std::string scanOf(const Info &info)
{
    return scanName(info.param);
}

struct ItemCase {
    const char *name;
    // QString::fromUtf16 reads up to the first NUL, so an input cannot contain U+0000.
    const char16_t *input;
    QStringList items; // every item up to the end
};

// Named in failure messages instead of its bytes.
void PrintTo(const ItemCase &c, std::ostream *os)
{
    *os << c.name;
}

// Every item of a decoded text or of a file's bytes.
template <typename Text> QStringList readAll(const Text &text, Scan scan)
{
    // The type of the text picks the constructor: ItemSyntax passes a QString that is already
    // decoded, ItemBytes a QByteArray whose encoding the reader has to find.
    ItemReader reader(text);
    QStringList items;
    // The loop has to ask atEnd, because an empty item is a proper result: a,,b gives three items,
    // the middle one empty.
    while (!reader.atEnd())
        items << reader.decode(read(reader, scan).bytes);
    EXPECT_FALSE(reader.next().has_value());
    return items;
}

class ItemSyntax : public ::testing::TestWithParam<std::tuple<ItemCase, Scan>> {};

TEST_P(ItemSyntax, ReadsTheItemsUpToTheEnd)
{
    const auto &[param, scan] = GetParam();
    EXPECT_EQ(readAll(QString::fromUtf16(param.input), scan), param.items);
}

// L({}) stands for a text without items. A list holding one empty string is something else, a text
// with a single empty item.
QStringList L(std::initializer_list<const char16_t *> items)
{
    QStringList list;
    for (const char16_t *item : items)
        list << QString::fromUtf16(item);
    return list;
}

// Long enough for the fast scan's sixteen bytes.
const QString longWord = u"abcdefghijklmnopqrstuvwxyz"_s;

// Crosses every case with every scan. Behind the less obvious rows stands one rule: a comma
// promises another item, a line end does not. So a and a comma give a and an empty item, a and one
// CRLF give a alone, and a and two CRLFs give a and an empty item, since the second one ends a
// line of its own. A quote counts where it is the first character after blanks; inside an item
// already begun it is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemSyntax,
    ::testing::Combine(
        ::testing::Values(
            ItemCase{"empty_text_has_no_items", u"", L({})},
            ItemCase{"commas_separate", u"a,b,c", L({u"a", u"b", u"c"})},
            ItemCase{"line_ends_separate_like_commas", u"a\r\nb\r\nc\r\n", L({u"a", u"b", u"c"})},
            ItemCase{"one_final_line_end_ends_the_text", u"rosa,ros,f\r\n",
                     L({u"rosa", u"ros", u"f"})},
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
            ItemCase{"non_ascii_kept", u"Lösung,ö", L({u"Lösung", u"ö"})},
            ItemCase{"long_items_and_blanks_past_sixteen_bytes",
                     u"abcdefghijklmnopqrstuvwxyz,  abcdefghijklmnopqrstuvwxyz  ,x\r\n"
                     u"\"abcdefghijklmnop, qrstuvwxyz\"tail  ,\t\tabcdefghijklmnopqrstuvwxyz\r\n",
                     L({u"abcdefghijklmnopqrstuvwxyz", u"abcdefghijklmnopqrstuvwxyz", u"x",
                        u"abcdefghijklmnop, qrstuvwxyz", u"abcdefghijklmnopqrstuvwxyz"})},
            ItemCase{"separator_at_each_place_of_sixteen_bytes",
                     u"a,bb,ccc,dddd,eeeee,ffffff,ggggggg\nhhhhhhhhhhhhhhh,iiiiiiiiiiiiiiii,j",
                     L({u"a", u"bb", u"ccc", u"dddd", u"eeeee", u"ffffff", u"ggggggg",
                        u"hhhhhhhhhhhhhhh", u"iiiiiiiiiiiiiiii", u"j"})}),
        ::testing::ValuesIn(scans())),
    [](const auto &info) { return caseAndScan(info); });

TEST(ItemReader, ReadingAtTheEndGivesNothing)
{
    ItemReader reader(QStringLiteral("a\r\n"));
    ASSERT_TRUE(reader.next().has_value());
    // Reading the item took its line end along, so the end is reached without a further empty
    // item.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next().has_value());
}

class EachScan : public ::testing::TestWithParam<Scan> {};

INSTANTIATE_TEST_SUITE_P(Scans, EachScan, ::testing::ValuesIn(scans()),
                         [](const auto &info) { return scanOf(info); });

TEST_P(EachScan, ItemsKnowTheirLine)
{
    ItemReader reader(u"a,b\r\nc\nd\re,abcdefghijklmnopqrstuvwxyz\r\nf"_s);
    std::vector<int> lines;
    while (!reader.atEnd())
        lines.push_back(read(reader, GetParam()).line);
    EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 3, 4, 4, 5}));
}

TEST_P(EachScan, QuotedItemsAreMarked)
{
    // The 26 letters take an item past the sixteen bytes of the fast scan, so the mark is checked
    // on short and long items, quoted and unquoted.
    ItemReader reader(u"\"a\",b,\"abcdefghijklmnopqrstuvwxyz\",abcdefghijklmnopqrstuvwxyz"_s);
    EXPECT_TRUE(read(reader, GetParam()).quoted);
    EXPECT_FALSE(read(reader, GetParam()).quoted);
    EXPECT_TRUE(read(reader, GetParam()).quoted);
    EXPECT_FALSE(read(reader, GetParam()).quoted);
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
TEST_P(EachScan, CountsTheLinesOfUtf16AsTheFileHasThem)
{
    const std::vector<QString> texts{u"rosa,ros,f\r\nnauta,naut,m\r\nvia,vi,f\r\n"_s,
                                     u"rosa,ros,f\r\nnauta,naut,m\r\nvia,vi,f"_s,
                                     u"rosa,ros,f\nnauta,naut,m\n\nvia,vi,f\n"_s,
                                     u"a\r\n\r\nb,c\r\n"_s,
                                     u"\r\n"_s,
                                     u"abcdefghijklmnopqrstuvwxyz,ros\r\nb\r\n"_s};
    for (const QString &text : texts) {
        // A line feed is 0A 00 in UTF-16LE and 00 0A in UTF-16BE, and a NUL stands between CR and
        // LF in both. A reader that took CR and LF for a pair only when they touch would count
        // each of these lines twice.
        for (const auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
            for (const bool mark : {true, false}) {
                QStringEncoder encoder(encoding, mark ? QStringEncoder::Flag::WriteBom
                                                      : QStringEncoder::Flag::Default);
                const QByteArray bytes = encoder.encode(text);
                // The byte order mark takes two bytes that belong to no character of the text, so
                // they must not count when a byte offset is turned into a character index.
                const qsizetype start = mark ? 2 : 0;
                SCOPED_TRACE(bytes.toHex().toStdString());
                ItemReader reader(bytes);
                const QStringList lines = text.split(u'\n');
                // Splitting at line feeds gives one empty piece too many when the text ends with
                // one: a, an empty line and b,c with a final line end split into 4 pieces, but the
                // last line is 3.
                EXPECT_EQ(reader.lineAtEnd(), lines.size() - (text.endsWith(u'\n') ? 1 : 0));
                while (!reader.atEnd()) {
                    const ItemView item = read(reader, GetParam());
                    // The item is a view into the reader's own bytes, which is what makes this
                    // pointer difference an offset.
                    const qsizetype at = item.bytes.data() - reader.bytes().constData();
                    // The first byte that is no NUL: a character of the item, or a separator's.
                    qsizetype unit = -1;
                    for (qsizetype i = 0; i < item.bytes.size() && unit < 0; ++i) {
                        // Two bytes make one UTF-16 unit, and the integer division gives the same
                        // index for either half, so both byte orders work: with a mark, bytes 8
                        // and 9 both belong to unit 3.
                        if (item.bytes[i] != '\0' && at + i >= start)
                            unit = (at + i - start) / 2;
                    }
                    // Still -1 when the item is empty or holds nothing but NULs and the mark;
                    // there is then no character whose line could be compared.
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

void PrintTo(const BytesCase &c, std::ostream *os)
{
    *os << c.name;
}

class ItemBytes : public ::testing::TestWithParam<std::tuple<BytesCase, Scan>> {};

TEST_P(ItemBytes, AreDecodedItemByItemAsTheWholeFileWould)
{
    const auto &[param, scan] = GetParam();
    EXPECT_EQ(readAll(param.bytes, scan), param.items);
}

// Without a mark, bytes that are not valid UTF-8 are read as code page 1252, where 80 is the euro
// sign. After a mark the text stays UTF-8 even if broken, and FF becomes U+FFFD. The literals are
// split after BF because a following a or b would be taken as one more hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemBytes,
    ::testing::Combine(::testing::Values(BytesCase{"code_page_1252",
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
                       ::testing::ValuesIn(scans())),
    [](const auto &info) { return caseAndScan(info); });

TEST(ItemReader, LengthCountsCharactersNotBytes)
{
    // The reader's own bytes settle the encoding, and length applies it to whatever it is given.
    // Here six bytes make three UTF-16 units: one for the two-byte letter, two for the four-byte
    // character.
    const ItemReader utf8(QByteArray("\xC3\xA4"));
    EXPECT_EQ(utf8.length("\xC3\xA4\xF0\x9F\x98\x80"), 3); // ä and a surrogate pair
    // E4 alone is not valid UTF-8, so this reader uses the code page, where one byte is one
    // character.
    const ItemReader codePage(QByteArray("\xE4"));
    EXPECT_EQ(codePage.length("\xE4\x80"), 2);
}

TEST_P(EachScan, ReadingFromAPositionGivesTheItemsFromThere)
{
    const QByteArray bytes("  a b ,\"c, d\"x\r\n\r\n e\t,abcdefghijklmnopqrstuvwxyz,f,");
    ItemReader reader(bytes);
    std::vector<std::pair<qsizetype, QString>> starts;
    while (!reader.atEnd()) {
        // Has to be taken before the read, which moves the reader past the item and its separator.
        // The stored place is thus where the item's leading blanks or its quote begin.
        const qsizetype position = reader.position();
        starts.emplace_back(position, reader.decode(read(reader, GetParam()).bytes));
    }
    ASSERT_EQ(starts.size(), 7u);
    for (const auto &[position, text] : starts) {
        // Starting in the middle, the second reader is handed the encoding the first one found
        // instead of having to settle it anew.
        ItemReader from(bytes, reader.encoding(), position);
        // The hard case is the seventh item, the empty one after the final comma: no bytes follow
        // its position, and still the reader must not be at the end.
        ASSERT_FALSE(from.atEnd()) << position;
        EXPECT_EQ(from.decode(read(from, GetParam()).bytes), text) << position;
    }
}

// Reading plain items at once must leave the reader exactly as reading them one by one, and read
// nothing where they are not plain. The plain scan reads any plain words at once; the fast one
// only those it sees at a glance.
struct PlainCase {
    const char *name;
    const char *bytes;
    // The plain scan has to accept such a case. For the fast scan the value binds only when it is
    // false.
    bool plain; // three plain words, each followed by its separator
};

void PrintTo(const PlainCase &c, std::ostream *os)
{
    *os << c.name;
}

// Reads three items at once where it can and checks that the reader is then where reading them
// one by one leaves it, or that nothing was read. Whether they were read at once.
bool checkReadAtOnce(const QByteArray &bytes, Scan scan)
{
    ItemReader atOnce(bytes);
    ItemReader oneByOne(bytes);
    ItemView a, b, c;
    const bool readAtOnce = readPlain(atOnce, scan, a, b, c);
    if (!readAtOnce) {
        // A refusal must leave no trace: neither the position nor the line has moved, and an
        // ordinary read then gives the first item.
        EXPECT_EQ(atOnce.position(), 0);
        EXPECT_EQ(atOnce.currentLine(), 1);
        EXPECT_EQ(read(atOnce, scan).bytes, read(oneByOne, scan).bytes);
        return false;
    }
    for (const ItemView &item : {a, b, c}) {
        const ItemView expected = read(oneByOne, scan);
        EXPECT_EQ(item.bytes, expected.bytes);
        EXPECT_EQ(item.line, expected.line);
        EXPECT_FALSE(item.quoted);
        EXPECT_FALSE(expected.quoted);
    }
    // Equal items alone would not show a separator left unread or a line end not counted, so the
    // state of both readers is compared too, and then one more item if there is one.
    EXPECT_EQ(atOnce.position(), oneByOne.position());
    EXPECT_EQ(atOnce.currentLine(), oneByOne.currentLine());
    EXPECT_EQ(atOnce.atEnd(), oneByOne.atEnd());
    if (!oneByOne.atEnd()) {
        EXPECT_EQ(read(atOnce, scan).bytes, read(oneByOne, scan).bytes);
    }
    return true;
}

class PlainItems : public ::testing::TestWithParam<std::tuple<PlainCase, Scan>> {};

TEST_P(PlainItems, ReadAtOnceAsOneByOneOrNotAtAll)
{
    const auto &[param, scan] = GetParam();
    // Followed by more than the fast scan looks at.
    const QByteArray bytes = QByteArray(param.bytes) + "\r\nfill,fill,fill,fill,fill,fill\r\n";
    const bool readAtOnce = checkReadAtOnce(bytes, scan);
    // Reading at once where the items are not plain is wrong for both scans. Declining plain items
    // costs only speed, so nothing is demanded of the fast scan there.
    if (!param.plain) {
        EXPECT_FALSE(readAtOnce);
    } else if (scan == Scan::Plain) {
        EXPECT_TRUE(readAtOnce);
    }
}

// Just the third word may be ended by a line end: in too_few_items the appended CRLF comes after
// the second one, which makes it not plain. In the long case two words of sixteen letters and
// their commas take 34 bytes, more than the 32 the fast scan looks at.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainItems,
    ::testing::Combine(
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
                          PlainCase{"longer_than_the_fast_scan_looks_at",
                                    "rosarosarosarosa,rosarosarosarosa,f", true},
                          PlainCase{"too_few_items", "rosa,ros", false},
                          PlainCase{"separator_first", ",rosa,ros,f", false}),
        ::testing::ValuesIn(scans())),
    [](const auto &info) { return caseAndScan(info); });

TEST_P(EachScan, PlainItemsThatEndTheTextAfterACommaEndIt)
{
    // Once x and its comma are read, the first text has exactly 32 bytes left, 10+1+10+1+9+1, with
    // the line feed as the last of them. The second has six.
    for (const char *bytes : {"x,aaaaaaaaaa,bbbbbbbbbb,ccccccccc\n", "x,a,b,c\n"}) {
        ItemReader reader{QByteArray(bytes)};
        ASSERT_EQ(reader.next()->text, u"x"_s);
        ItemView a, b, c;
        if (!readPlain(reader, GetParam(), a, b, c))
            continue; // nothing read: checked in ReadNearTheEndAsOneByOneOrNotAtAll
        const QByteArrayView text(bytes);
        EXPECT_EQ(c.bytes, text.sliced(text.lastIndexOf(',') + 1).chopped(1)) << bytes;
        // A comma at the end of a text leaves an empty item to read, a line end does not. The
        // comma after x must therefore have no effect any more once the three items are read.
        EXPECT_TRUE(reader.atEnd()) << bytes;
        EXPECT_FALSE(reader.next().has_value()) << bytes;
    }
}

// Near the end of the text, where the fast scan cannot look at 32 bytes, items read at once are
// still those read one by one.
TEST_P(EachScan, PlainItemsNearTheEndReadAsOneByOneOrNotAtAll)
{
    for (const char *bytes :
         {"rosa,ros,f\r\n", "rosa,ros,f", "rosa,ros,f,", "rosa,ros,f\r\n\r\n", "a,b,c\r"}) {
        SCOPED_TRACE(bytes);
        // The result is ignored because either answer is right here; the checks inside cover both.
        checkReadAtOnce(QByteArray(bytes), GetParam());
    }
}

// The fast scans read what the plain ones read, on texts made of the bytes that matter to the
// syntax, cut at every length.
TEST(ItemScans, ReadTheSameItemsAsThePlainScans)
{
#if defined(__SSE2__)
    // The seed is fixed and the standard defines the sequence of mt19937, so a failure comes back
    // with the same text on the next run.
    std::mt19937 random(26);
    const std::string alphabet = std::string("aaaaaaab ,,\t\"\r\n\xF6", 13) + '\0';
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        // Gives 0 to 79 bytes, thus also the empty text and lengths on both sides of 16 and 32.
        const int size = static_cast<int>(random() % 80);
        for (int i = 0; i < size; ++i)
            bytes += alphabet[random() % alphabet.size()];
        ItemReader plain(bytes);
        ItemReader fast(bytes);
        while (!plain.atEnd()) {
            // The attempt at reading three at once works on copies, so the main readers still
            // stand at the same item and the attempt is repeated at the start of each one.
            ItemReader plainAtOnce = plain;
            ItemReader fastAtOnce = fast;
            ItemView a, b, c;
            // Checked in one direction: what the fast scan reads at once the plain one must read
            // as well, but the fast one may decline more.
            if (readPlain(fastAtOnce, Scan::Sse2, a, b, c)) {
                ASSERT_TRUE(readPlain(plainAtOnce, Scan::Plain, a, b, c)) << bytes.toHex().data();
                EXPECT_EQ(fastAtOnce.position(), plainAtOnce.position()) << bytes.toHex().data();
            }
            ASSERT_FALSE(fast.atEnd()) << bytes.toHex().data();
            const ItemView p = read(plain, Scan::Plain);
            const ItemView f = read(fast, Scan::Sse2);
            // Compares addresses, not letters, so the second a of a,a cannot pass for the first.
            // That needs both readers to look at the same buffer.
            ASSERT_EQ(f.bytes.data(), p.bytes.data()) << bytes.toHex().data();
            ASSERT_EQ(f.bytes.size(), p.bytes.size()) << bytes.toHex().data();
            ASSERT_EQ(f.line, p.line) << bytes.toHex().data();
            ASSERT_EQ(f.quoted, p.quoted) << bytes.toHex().data();
        }
        // The assertion in the loop catches a fast reader that ends too early, this one a reader
        // that has items left.
        EXPECT_TRUE(fast.atEnd()) << bytes.toHex().data();
    }
#else
    GTEST_SKIP() << "this CPU has only the plain scans";
#endif
}

} // namespace
