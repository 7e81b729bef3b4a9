// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/code_page_1252_converter.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace beugung {

QString decodeWithSystemCodePage1252(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

// The codec is made once per thread: opening the converter costs more than encoding a row.
QByteArray encodeWithSystemCodePage1252(QStringView text)
{
    thread_local QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

} // namespace beugung
