// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_files.h"

#include "data/set_files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

std::optional<QByteArray> readCourseFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxExerciseFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Bounded like the loader's read: a file that grows while it is read must not grow this.
    QByteArray bytes = file.read(maxExerciseFileBytes + 1);
    if (bytes.size() > maxExerciseFileBytes)
        return std::nullopt;
    return bytes;
}

QStringList courseLines(const QString &text)
{
    static const QRegularExpression lineEnd(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineEnd);
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool isBlankLine(const QString &line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString setFileReadPath(const QDir &indexFolder, const QString &written,
                        const LoadDiagnostics &diagnostics)
{
    for (const LoadDiagnostics::InexactPath &path : diagnostics.inexactPaths) {
        if (path.written == written)
            return path.found;
    }
    return resolveSetFilePath(indexFolder, written);
}

QString quotedText(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

QString encodingProblem(const QString &shownName, const QByteArray &bytes)
{
    // Notepad's "Unicode" is UTF-16: a byte-order mark, or a NUL beside every ASCII character.
    const bool utf16Mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const qsizetype nuls = bytes.count('\0');
    if (!utf16Mark && nuls == 0)
        return {};
    const QString kind = utf16Mark || nuls * 4 >= bytes.size()
                             ? u"ist als UTF-16 gespeichert (im Windows-Editor „Unicode“)"_s
                             : u"enthält Nullbytes, ist also keine Textdatei in ANSI oder UTF-8"_s;
    return u"Die Datei "_s + shownName + u' ' + kind +
           u"; der Trainer liest nur Codepage 1252 (ANSI) und UTF-8 und sieht darin lauter falsche "
           u"Zeichen. Bitte im Editor mit „Speichern unter“ als UTF-8 oder ANSI speichern."_s;
}

std::vector<Item> itemsOf(const QString &text)
{
    std::vector<Item> items;
    ItemReader reader(text);
    while (std::optional<Item> item = reader.next())
        items.push_back(std::move(*item));
    return items;
}

std::optional<Item> firstItemWithSemicolon(const std::vector<Item> &items)
{
    for (const Item &item : items) {
        if (!item.quoted && item.text.contains(u';'))
            return item;
    }
    return std::nullopt;
}

QString semicolonProblem(const QString &shownName, const Item &item)
{
    return u"Die Datei "_s + shownName +
           u" trennt mit Semikolons; der Trainer trennt nur bei Kommas und Zeilenenden, so ist "_s +
           quotedText(item.text) +
           u" ein einziger Eintrag. Bitte jedes „;“ durch ein Komma ersetzen (in LibreOffice beim "
           u"Speichern als CSV das Komma als Feldtrenner wählen)."_s;
}
