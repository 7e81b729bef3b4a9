// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/text_decoding.h"

#include "data/code_page_1252.h"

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
