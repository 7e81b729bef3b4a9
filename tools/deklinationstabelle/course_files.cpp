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
