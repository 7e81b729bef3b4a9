// SPDX-License-Identifier: GPL-3.0-or-later
// scoreLogHeading and scoreLogRow with any date, time and points texts. The input's first byte
// chooses how the rest becomes text (even: UTF-8, odd: raw UTF-16 code units, lone surrogates
// included); the rest is split at "%%%%" into date, time, points and possible points. Checked: the
// heading depends only on the date's length; a row has 34 characters plus the date and time
// lengths and the overlength of the points texts, one CR LF at its end, its bars where the pieces
// put them and the texts between them; a 10- or 8-character date with an 8-character time and
// short points lines up under the wide or narrow heading.

#include "fuzz_support.h"
#include "scorelog/score_log.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

QString textOf(const QByteArray &bytes, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(bytes);
    return QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
}

// True when code page 1252 holds every character of `text`, so each is one byte in the log.
bool fitsCodePage1252(const QString &text)
{
    QStringEncoder encoder("windows-1252", QStringEncoder::Flag::Stateless);
    FUZZ_REQUIRE(encoder.isValid());
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || bytes.size() != text.size())
        return false;
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes) == text;
}

QString fromCodePage1252(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

QList<QByteArray> headingLines(const QByteArray &heading)
{
    QList<QByteArray> lines = heading.split('\n');
    FUZZ_REQUIRE(lines.size() == 5 && lines.back().isEmpty());
    lines.removeLast();
    for (QByteArray &line : lines) {
        FUZZ_REQUIRE(line.endsWith('\r'));
        line.chop(1);
    }
    return lines;
}

void checkHeading(const QString &date)
{
    const QByteArray heading = scoreLogHeading(date);
    FUZZ_REQUIRE(heading == scoreLogHeading(QString(date.size(), u'x')));
    const QList<QByteArray> lines = headingLines(heading);
    const bool wide = date.size() == 10;
    const qsizetype title = wide ? 41 : 40, table = wide ? 52 : 50;
    FUZZ_REQUIRE(lines[0].size() == title && lines[1].size() == title);
    FUZZ_REQUIRE(lines[2].size() == table && lines[3].size() == table);
    FUZZ_REQUIRE(lines[1].endsWith(QByteArray(28, '~')));
    FUZZ_REQUIRE(lines[2].contains("m\xF6gl Pkte"));
}

qsizetype padded(qsizetype length)
{
    return std::max<qsizetype>(4, length);
}

void checkRow(const QString &date, const QString &time, const QString &points,
              const QString &possible)
{
    const QByteArray row = scoreLogRow({date, time}, points, possible);
    FUZZ_REQUIRE(row.endsWith("    |\r\n"));
    FUZZ_REQUIRE(row.startsWith("| "));
    const QString all = date + time + points + possible;
    qsizetype lineEnds = 1;
    for (const QString *text : {&date, &time, &points, &possible})
        lineEnds += text->count(u"\r\n"_s);
    FUZZ_REQUIRE(row.count("\r\n") == lineEnds);
    FUZZ_REQUIRE(row == scoreLogRow({date, time}, points, possible));

    if (!fitsCodePage1252(all))
        return;
    const qsizetype d = date.size(), t = time.size();
    const qsizetype p = padded(points.size()), q = padded(possible.size());
    FUZZ_REQUIRE(row.size() == 34 + d + t + (p - 4) + (q - 4) + 2);
    const QString text = fromCodePage1252(row);
    for (qsizetype bar : {qsizetype(0), d + 3, d + t + 8, d + t + p + 17, d + t + p + q + 25})
        FUZZ_REQUIRE(text.at(bar) == u'|');
    FUZZ_REQUIRE(text.mid(2, d) == date);
    FUZZ_REQUIRE(text.mid(d + 6, t) == time);
    FUZZ_REQUIRE(text.mid(d + t + 12, p) == QString(p - points.size(), u' ') + points);
    FUZZ_REQUIRE(text.mid(d + t + p + 21, q) == QString(q - possible.size(), u' ') + possible);

    // The usual texts line up under the heading that the date's length chooses.
    if ((d == 10 || d == 8) && t == 8 && p == 4 && q == 4) {
        const QByteArray headLine = headingLines(scoreLogHeading(date))[2];
        FUZZ_REQUIRE(row.size() - 2 == headLine.size());
        for (qsizetype i = 0; i < headLine.size(); ++i)
            if (headLine.at(i) == '|')
                FUZZ_REQUIRE(row.at(i) == '|');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool utf16 = (data[0] & 1) != 0;
    const QList<QByteArray> parts = fuzz::splitParts(fuzz::bytesOf(data + 1, size - 1), 4);
    QString texts[4];
    for (qsizetype i = 0; i < parts.size(); ++i)
        texts[i] = textOf(parts[i], utf16);

    checkHeading(texts[0]);
    checkRow(texts[0], texts[1], texts[2], texts[3]);
    return 0;
}
