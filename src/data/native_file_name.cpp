// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/native_file_name.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

constexpr char16_t escapeBase = 0xDC00;

// Whether `name[i]` is a byte >= 0x80 escaped by decodedFileName: a low surrogate in that range
// that is not the second half of a pair (U+EECE4 is DB7B DCE4). decodedFileName writes no
// lone high surrogate, so the one before an escape is never one.
bool isEscapedByte(const QString &name, qsizetype i)
{
    const char16_t c = name[i].unicode();
    return c >= escapeBase + 0x80 && c <= escapeBase + 0xFF &&
           !(i > 0 && name[i - 1].isHighSurrogate());
}

// The length of the UTF-8 character at `at`, or 0 when the bytes there are none (a stray or
// missing continuation byte, an overlong form, a surrogate or a code point above U+10FFFF).
qsizetype utf8CharacterAt(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned low = 0x80; // the least second byte of this lead, against overlong forms
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

bool hasEscapedBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscapedByte(name, i))
            return true;
    }
    return false;
}

QByteArray nativeFileName(const QString &name)
{
    if (!hasEscapedBytes(name))
        return QFile::encodeName(name);
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name, i))
            continue;
        bytes += QFile::encodeName(name.sliced(runStart, i - runStart));
        bytes += static_cast<char>(name[i].unicode() - escapeBase);
        runStart = i + 1;
    }
    return bytes + QFile::encodeName(name.sliced(runStart));
}

QString decodedFileName(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString name;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = utf8CharacterAt(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(runStart, i - runStart));
        name += QChar(char16_t(escapeBase + static_cast<unsigned char>(bytes[i])));
        runStart = ++i;
    }
    return name + QString::fromUtf8(bytes.sliced(runStart));
}

QString shownFileName(const QString &name)
{
    if (!hasEscapedBytes(name))
        return name;
    QString shown;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscapedByte(name, i))
            shown += u"\\x"_s + QString::number(name[i].unicode() - escapeBase, 16);
        else
            shown += name[i];
    }
    return shown;
}

} // namespace beugung
