// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace beugung {

// Code page 1252, the trainer's native encoding of exercise files and of Bilanz.txt. Decoding is
// exact everywhere; encoding falls back to Latin-1 on a Qt built without ICU, which differs only
// in 0x80..0x9F.
QString decodeCodePage1252(QByteArrayView bytes);
QByteArray encodeCodePage1252(QStringView text);
inline QByteArray encodeCodePage1252(const QString &text)
{
    return encodeCodePage1252(QStringView(text));
}

} // namespace beugung
