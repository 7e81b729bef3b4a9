#include "data/text_decoding.h"

#include <QStringDecoder>

namespace {

QString decodeCodePage1252(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid()) // a Qt built without ICU: Latin-1 differs only in 0x80..0x9F
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

} // namespace

QString decodeExerciseText(const QByteArray &bytes)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    if (bytes.startsWith(utf8Bom))
        return QString::fromUtf8(bytes.constData() + utf8Bom.size(), bytes.size() - utf8Bom.size());
    // Checked before decoding, so each file is decoded once. Plain ASCII is valid UTF-8 and reads
    // the same in every candidate.
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return decodeCodePage1252(bytes);
}
