#include "data/load_failure.h"

using namespace Qt::StringLiterals;

namespace {

QString fileAndLine(const QString &file, int line)
{
    return u" (Datei "_s + file + u", Zeile "_s + QString::number(line) + u')';
}

} // namespace

LoadFailure fileNotFound(const QString &file)
{
    return {failure_number::fileNotFound, u"Datei nicht gefunden (Datei "_s + file + u')'};
}

LoadFailure pathFileAccessError(const QString &file)
{
    return {failure_number::pathFileAccess,
            u"Fehler beim Zugriff auf Pfad/Datei (Datei "_s + file + u')'};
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
