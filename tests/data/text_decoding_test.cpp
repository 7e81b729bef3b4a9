// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise files are read as UTF-8 when they say so or are valid UTF-8, else as code page 1252.
#include "data/code_page_1252.h"
#include "data/text_decoding.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace beugung;

namespace {

TEST(TextDecoding, CodePage1252BytesAreDecoded)
{
    // 0xF6 is ö, 0x80 the euro sign, 0x9C œ: the last two differ from Latin-1.
    EXPECT_EQ(decodeExerciseText(QByteArray("L\xF6sung \x80 \x9C")), QStringLiteral("Lösung € œ"));
}

TEST(TextDecoding, ValidUtf8IsDecodedAsUtf8)
{
    EXPECT_EQ(decodeExerciseText(QByteArray("L\xC3\xB6sung")), QStringLiteral("Lösung"));
}

TEST(TextDecoding, ByteOrderMarkIsDroppedAndMeansUtf8)
{
    EXPECT_EQ(decodeExerciseText(QByteArray("\xEF\xBB\xBF"
                                            "a,\xC3\xA4")),
              QStringLiteral("a,ä"));
}

TEST(TextDecoding, APieceThatStartsWithAByteOrderMarkKeepsIt)
{
    // Only the file's start has its mark taken off; further on it is a character like any other.
    EXPECT_EQ(decodeExercisePiece("\xEF\xBB\xBF"
                                  "a",
                                  TextEncoding::Utf8),
              QStringLiteral("\uFEFFa"));
    const ExerciseEncoding marked = exerciseEncoding("\xEF\xBB\xBF"
                                                     "a");
    EXPECT_EQ(marked.encoding, TextEncoding::Utf8);
    EXPECT_EQ(marked.start, 3);
}

TEST(TextDecoding, AsciiIsUnchanged)
{
    EXPECT_EQ(decodeExerciseText(QByteArray("rosa,ros,f\r\n")), QStringLiteral("rosa,ros,f\r\n"));
}
TEST(TextDecoding, CodePage1252DecodesEveryByteAsQtsConverterDoes)
{
    QStringDecoder converter("windows-1252", QStringConverter::Flag::Stateless);
    if (!converter.isValid())
        GTEST_SKIP() << "this Qt has no code page 1252 converter to compare with";
    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.append(static_cast<char>(byte));
    // Twice, so a byte of 0x80..0x9F is also met far from the start.
    everyByte += everyByte;
    const QString expected = converter.decode(everyByte);
    ASSERT_EQ(expected.size(), everyByte.size());
    EXPECT_EQ(decodeCodePage1252(everyByte), expected);
    EXPECT_EQ(decodeCodePage1252(QByteArrayView()), QString());
}
} // namespace
