// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace beugung {

// The platform's own code page 1252 converter, which code_page_1252.cpp builds on: Qt's (ICU's)
// "windows-1252" on Linux; on Windows, whose Qt has no ICU, the system's code page 1252.
// Characters the code page lacks become "?"; bytes it leaves undefined keep their Latin-1 value.
QString decodeWithSystemCodePage1252(QByteArrayView bytes);
QByteArray encodeWithSystemCodePage1252(QStringView text);

} // namespace beugung
