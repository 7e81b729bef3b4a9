// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/code_page_1252.h"

#include "data/code_page_1252_converter.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace beugung {

namespace {

// Code page 1252 is Latin-1 except for 0x80..0x9F. Those 32 characters come from the platform's
// converter, asked once, so no code table is written out here.
const std::array<char16_t, 32> &from0x80()
{
    static const std::array<char16_t, 32> table = [] {
        QByteArray bytes(32, Qt::Uninitialized);
        for (int i = 0; i < 32; ++i)
            bytes[i] = static_cast<char>(0x80 + i);
        const QString decoded = decodeWithSystemCodePage1252(bytes);
        std::array<char16_t, 32> characters{};
        for (int i = 0; i < 32; ++i)
            characters[i] = i < decoded.size() ? decoded[i].unicode() : char16_t(0x80 + i);
        return characters;
    }();
    return table;
}

bool isIn0x80To0x9F(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xE0) == 0x80;
}

// Whether any byte is in 0x80..0x9F, eight bytes at a time: a byte is there when its top bit is
// set and the two below it are clear.
bool anyIn0x80To0x9F(QByteArrayView bytes)
{
    constexpr std::uint64_t topBits = 0x8080808080808080u;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        if (word & ~(word << 1) & ~(word << 2) & topBits)
            return true;
    }
    for (; i < size; ++i) {
        if (isIn0x80To0x9F(data[i]))
            return true;
    }
    return false;
}

// Puts the code page's characters where Latin-1 decoded `bytes` into `characters`.
void patch0x80To0x9F(QByteArrayView bytes, char16_t *characters)
{
    const std::array<char16_t, 32> &table = from0x80();
    const char *data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (isIn0x80To0x9F(data[i]))
            characters[i] = table[static_cast<unsigned char>(data[i]) - 0x80];
    }
}

} // namespace

// Decoded through a table of Qt's own converter: a file is decoded at every load, and the
// converter's set-up and per-byte dispatch cost more than the rest of reading a word file. Latin-1
// is decoded by Qt's vectorised routine; the bytes where the two differ are rare in exercise files.
QString decodeCodePage1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    if (!anyIn0x80To0x9F(bytes))
        return text;
    patch0x80To0x9F(bytes, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

QByteArray encodeCodePage1252(QStringView text)
{
    return encodeWithSystemCodePage1252(text);
}

} // namespace beugung
