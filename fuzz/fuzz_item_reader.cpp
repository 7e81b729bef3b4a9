// SPDX-License-Identifier: GPL-3.0-or-later
// ItemReader on any bytes, as the loader reads exercise files. Checks the decoding rule, the syntax
// of every item, that the reader always advances and that its line numbers add up; for texts
// without quotes, the items, decoded one by one, must also equal a plain split of the whole decoded
// text at the separators. Plain items read at once, with either scan, must be those read one by
// one, and the plain scan must read what the fast one reads.

#include "data/item_reader.h"
#include "data/text_decoding.h"
#include "fuzz_support.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <type_traits>
#include <vector>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

void checkDecoding(const QByteArray &bytes, const QString &text)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 128; });
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (ascii)
        FUZZ_REQUIRE(text == QString::fromLatin1(bytes));
    else if (!utf8.hasError())
        FUZZ_REQUIRE(text == asUtf8);
    else // code page 1252: one character per byte
        FUZZ_REQUIRE(text.size() == bytes.size());
}

// The items of a text without double quotes, straight from the item rules: separators are commas
// and line ends, blanks around an item go, and one line end at the very end closes the last line.
QStringList plainSplit(const QString &text)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression separator(u"\r\n|[,\r\n]"_s);
    QStringList items = text.split(separator);
    if (isLineEnd(text.back()))
        items.removeLast();
    // Trimmed by hand: a regular expression per item would cost more than the reader itself.
    for (QString &item : items) {
        qsizetype first = 0;
        qsizetype last = item.size();
        while (first < last && isBlank(item[first]))
            ++first;
        while (last > first && isBlank(item[last - 1]))
            --last;
        item = item.sliced(first, last - first);
    }
    return items;
}

// Reading three plain items at once, with either scan, leaves the reader as reading them one by
// one would.
template <typename Scan> void checkPlainItems(const ItemReader &reader)
{
    ItemReader atOnce = reader;
    ItemView a, b, c;
    if (!atOnce.readPlain<Scan>(a, b, c)) {
        FUZZ_REQUIRE(atOnce.position() == reader.position());
        return;
    }
    ItemReader again = reader;
    for (const ItemView &item : {a, b, c}) {
        const std::optional<ItemView> expected = again.nextView();
        FUZZ_REQUIRE(expected && item.bytes == expected->bytes && item.line == expected->line);
        FUZZ_REQUIRE(!expected->quoted);
    }
    FUZZ_REQUIRE(atOnce.position() == again.position());
    FUZZ_REQUIRE(atOnce.currentLine() == again.currentLine());
    FUZZ_REQUIRE(atOnce.atEnd() == again.atEnd());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString text = decodeExerciseText(bytes);
    checkDecoding(bytes, text);

    ItemReader reader(bytes);
    const int lastLine = reader.lineAtEnd();
    FUZZ_REQUIRE(lastLine >= 1);
    // Views into the reader's bytes: no item is copied. Every sign checked here is ASCII, one byte
    // in both encodings and never part of another character, so the bytes show what the text would.
    std::vector<QByteArrayView> items;
    int previousLine = 1;
    // The plain scan, which builds without SSE2 take, reads the same items in step.
    ItemReader plainReader(bytes);
    while (!reader.atEnd()) {
        checkPlainItems<item_scan::Native>(reader);
        if constexpr (!std::is_same_v<item_scan::Native, item_scan::Plain>)
            checkPlainItems<item_scan::Plain>(reader);
        const int line = reader.currentLine();
        const std::optional<ItemView> item = reader.nextView();
        FUZZ_REQUIRE(item.has_value());
        FUZZ_REQUIRE(!plainReader.atEnd());
        const ItemView plain = plainReader.read<item_scan::Plain>();
        FUZZ_REQUIRE(plain.bytes.data() == item->bytes.data() &&
                     plain.bytes.size() == item->bytes.size() && plain.line == item->line &&
                     plain.quoted == item->quoted);
        // Every item but one after a final comma consumes a character: the reader always ends.
        FUZZ_REQUIRE(static_cast<qsizetype>(items.size()) <= bytes.size());
        FUZZ_REQUIRE(item->line == line);
        FUZZ_REQUIRE(item->line >= previousLine && item->line <= lastLine);
        previousLine = item->line;

        const QByteArrayView t = item->bytes;
        FUZZ_REQUIRE(!t.contains('\r') && !t.contains('\n'));
        if (item->quoted) {
            FUZZ_REQUIRE(!t.contains('"'));
        } else {
            FUZZ_REQUIRE(!t.contains(','));
            FUZZ_REQUIRE(!t.startsWith('"'));
            FUZZ_REQUIRE(t.isEmpty() || (!isBlank(QChar::fromLatin1(t.front())) &&
                                         !isBlank(QChar::fromLatin1(t.back()))));
        }
        items.push_back(t);
    }
    FUZZ_REQUIRE(!reader.nextView().has_value());
    FUZZ_REQUIRE(reader.atEnd() && plainReader.atEnd());
    // Every line end is a separator: the reader ends on the line after a final line end.
    const bool endsWithLineEnd = !text.isEmpty() && isLineEnd(text.back());
    FUZZ_REQUIRE(reader.currentLine() == lastLine + (endsWithLineEnd ? 1 : 0));

    if (!text.contains(u'"')) {
        const QStringList expected = plainSplit(text);
        FUZZ_REQUIRE(static_cast<qsizetype>(items.size()) == expected.size());
        // Decoded one by one, the items are the whole text's, and counted as its characters.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const QString decoded = reader.decode(items[i]);
            FUZZ_REQUIRE(decoded == expected[static_cast<qsizetype>(i)]);
            FUZZ_REQUIRE(reader.length(items[i]) == decoded.size());
        }
    }
    return 0;
}
