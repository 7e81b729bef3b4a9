// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' Qt is built without ICU and knows no "windows-1252"; the system's converter for code
// page 1252 is the same on every Windows installation, whatever its ANSI code page.
#include "data/code_page_1252_converter.h"

#include <windows.h>

namespace beugung {

namespace {
constexpr UINT codePage1252 = 1252;
}

QString decodeWithSystemCodePage1252(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    const int size = static_cast<int>(bytes.size());
    QString text(size, Qt::Uninitialized); // one UTF-16 unit per byte in a single-byte code page
    const int length = ::MultiByteToWideChar(codePage1252, 0, bytes.data(), size,
                                             reinterpret_cast<wchar_t *>(text.data()), size);
    if (length != size)
        return QString::fromLatin1(bytes);
    return text;
}

QByteArray encodeWithSystemCodePage1252(QStringView text)
{
    if (text.isEmpty())
        return QByteArray();
    const wchar_t *characters = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = static_cast<int>(text.size());
    // No best-fit mapping: a character the code page lacks is "?", never a look-alike.
    const int length = ::WideCharToMultiByte(codePage1252, WC_NO_BEST_FIT_CHARS, characters, size,
                                             nullptr, 0, "?", nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    ::WideCharToMultiByte(codePage1252, WC_NO_BEST_FIT_CHARS, characters, size, bytes.data(),
                          length, "?", nullptr);
    return bytes;
}

} // namespace beugung
