// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/code_page_1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

// The codecs are made once per thread: opening the converter costs more than decoding a file.

QString decodeCodePage1252(QByteArrayView bytes)
{
    thread_local QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray encodeCodePage1252(QStringView text)
{
    thread_local QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}
