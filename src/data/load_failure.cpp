// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/load_failure.h"

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

QString fileAndLine(const QString &file, int line)
{
    return u" (Datei "_s + file + u", Zeile "_s + QString::number(line) + u')';
}

// "(Datei X)" with what more there is to say after the file's name.
LoadFailure accessFailure(const QString &fileAndDetail)
{
    // The closing bracket is added here, so callers pass the file name and any further detail with
    // its own leading comma, but no bracket.
    return {failure_number::pathFileAccess,
            u"Fehler beim Zugriff auf Pfad/Datei (Datei "_s + fileAndDetail + u')'};
}

} // namespace

LoadFailure fileNotFound(const QString &file)
{
    return {failure_number::fileNotFound, u"Datei nicht gefunden (Datei "_s + file + u')'};
}

LoadFailure pathFileAccessError(const QString &file)
{
    return accessFailure(file);
}

LoadFailure linkLoop(const QString &file)
{
    // Shares its number with the other access failures; only the description tells them apart.
    return accessFailure(file + u", Verknüpfung führt im Kreis"_s);
}

LoadFailure emptySetFileName(const QString &indexFile, int line, const QString &which)
{
    return accessFailure(indexFile + u", Zeile "_s + QString::number(line) + u": Name der "_s +
                         which + u" fehlt"_s);
}

LoadFailure inputPastEnd(const QString &file, int line)
{
    return {failure_number::inputPastEnd, u"Einlesen hinter Dateiende"_s + fileAndLine(file, line)};
}

LoadFailure overflow(const QString &file, int line)
{
    return {failure_number::overflow, u"Überlauf"_s + fileAndLine(file, line)};
}

LoadFailure overflow(const QString &file)
{
    return {failure_number::overflow, u"Überlauf (Datei "_s + file + u')'};
}

} // namespace beugung
