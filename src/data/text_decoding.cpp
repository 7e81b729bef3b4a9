// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/text_decoding.h"

#include "data/code_page_1252.h"

#include <QStringDecoder>

namespace beugung {

namespace {

constexpr QByteArrayView utf8Bom("\xEF\xBB\xBF");

} // namespace

ExerciseEncoding exerciseEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(utf8Bom)) {
        // Qt's UTF-8 decoding always took one more mark off the front of the rest; files read
        // before keep reading the same.
        const bool second = bytes.sliced(utf8Bom.size()).startsWith(utf8Bom);
        return {TextEncoding::Utf8, (second ? 2 : 1) * utf8Bom.size()};
    }
    // Plain ASCII is valid UTF-8 and reads the same in both.
    return {bytes.isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::CodePage1252, 0};
}

QString decodeExercisePiece(QByteArrayView piece, TextEncoding encoding)
{
    if (encoding == TextEncoding::CodePage1252)
        return decodeCodePage1252(piece);
    // A mark at a piece's start is a character of the text, which QString::fromUtf8 would take
    // off; Qt's decoder keeps it, but costs more to set up than a short piece to decode.
    if (piece.startsWith(utf8Bom)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(piece);
    }
    return QString::fromUtf8(piece);
}

QString decodeExerciseText(QByteArrayView bytes)
{
    const ExerciseEncoding how = exerciseEncoding(bytes);
    return decodeExercisePiece(bytes.sliced(how.start), how.encoding);
}

} // namespace beugung
