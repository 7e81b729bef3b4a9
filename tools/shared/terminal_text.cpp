// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_text.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

bool needsEscape(char32_t c)
{
    if (c == u'\n')
        return false;
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
        return true;
    // Bidirectional embeddings, overrides and isolates reorder what the terminal shows.
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e ||
           c == 0x200f || c == 0x061c;
}

} // namespace

QString escapedForTerminal(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (!needsEscape(c))
            result += QString::fromUcs4(&c, 1);
        else if (c < 0x100)
            result += u"\\x"_s + QString::number(c, 16).rightJustified(2, u'0');
        else
            result += u"\\u"_s + QString::number(c, 16).rightJustified(4, u'0');
    }
    return result;
}

void writeEscaped(std::FILE *stream, const QString &text)
{
    if (stream == stderr)
        std::fflush(stdout); // a warning stays after the lines it follows, also in a pipe
    const QByteArray bytes = escapedForTerminal(text).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

} // namespace beugung
