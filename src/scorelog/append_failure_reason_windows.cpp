// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows half of append_failure_reason.cpp: `error` holds a GetLastError() code there.
#include "scorelog/append_failure_reason.h"
#include "scorelog/durable_append_windows.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <windows.h>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

#ifndef ERROR_DISK_QUOTA_EXCEEDED // not in MinGW's headers
// Typed as DWORD, it can stand as a case label in the switch below like the header's own codes.
constexpr DWORD ERROR_DISK_QUOTA_EXCEEDED = 1295;
#endif

} // namespace

// Written out here rather than taken from FormatMessage, whose text follows the language of the
// Windows installation.
QString systemErrorReason(int error, const QString &path)
{
    // The failure carries the code as an int. Cast back to DWORD, it has the type GetLastError()
    // returned and compares with the constants without a change of sign.
    switch (static_cast<DWORD>(error)) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return u"keine Schreibberechtigung"_s;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return u"kein Platz mehr auf dem Datenträger"_s;
    case ERROR_DISK_QUOTA_EXCEEDED:
        return u"der zugeteilte Speicherplatz (Quota) ist aufgebraucht"_s;
    // Windows tells a missing folder from a missing file, so only the folder codes lead here;
    // ERROR_FILE_NOT_FOUND falls through to the number. QFileInfo works with "/", hence the
    // conversion: "C:/Kurs/Bilanz.txt" is reported as "C:\Kurs".
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return u"der Ordner „%1“ existiert nicht"_s.arg(
            QDir::toNativeSeparators(QFileInfo(path).path()));
    case ERROR_CANT_RESOLVE_FILENAME:
        return u"sie ist eine symbolische Verknüpfung, die im Kreis führt"_s;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_WRITE_FAULT:
        return u"Ein-/Ausgabefehler des Datenträgers"_s;
    case ERROR_FILE_TOO_LARGE:
        return u"die Datei ist zu groß"_s;
    case ERROR_FILENAME_EXCED_RANGE:
        return u"der Pfad ist zu lang"_s;
    // These come from a failed system call and name no holder. A lock whose wait ran out is
    // reported as Kind::Locked instead, with whatever is known of its holder.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return u"die Datei wird von einem anderen Programm benutzt"_s;
    case ERROR_TOO_MANY_OPEN_FILES:
        return u"zu viele offene Dateien"_s;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return u"der Datenträger ist nicht bereit"_s;
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_BAD_NETPATH:
    case ERROR_UNEXP_NET_ERR:
        return u"die Netzwerkfreigabe ist nicht erreichbar"_s;
    default:
        break;
    }
    // Printed unsigned, as Windows documents its codes: with the top bit set, 0x80070005 reads
    // 2147942405 and not a negative number.
    return u"Systemfehler Nr. %1"_s.arg(static_cast<DWORD>(error));
}

QString notRegularFileReason(mode_t fileType)
{
    switch (fileType) {
    case S_IFDIR:
        return u"an ihrer Stelle steht ein Ordner"_s;
    // A marker from the Windows append code rather than a POSIX type. It must stay a constant
    // distinct from S_IFDIR, or this switch no longer compiles. One text covers devices and pipes,
    // which have separate ones on POSIX.
    case windows_append::notADiskFile:
        return u"sie ist keine gewöhnliche Datei, sondern ein Gerät oder eine Pipe"_s;
    default:
        return u"sie ist keine gewöhnliche Datei"_s;
    }
}

QString danglingLinkReason(const AppendFailure &)
{
    // The parameter is unnamed because the target is not shown here, unlike in the POSIX text.
    return u"sie ist eine Verknüpfung, deren Ziel es nicht gibt"_s;
}

// Windows names no owner here: its owners are SIDs, which the failure does not carry.
QString foreignLinkReason(const AppendFailure &failure)
{
    const QString target =
        QDir::toNativeSeparators(QString::fromUtf8(failure.linkTarget)); // UTF-8 on Windows
    // True when the link itself belongs to someone else. Otherwise the link was acceptable and the
    // file at its end is the foreign one, which the text below says.
    if (failure.linkIsForeign)
        return u"sie ist eine Verknüpfung eines anderen Benutzers auf „%1“, und durch die "
               u"Verknüpfung eines anderen Benutzers schreibt der Trainer nicht"_s.arg(target);
    return u"sie ist eine Verknüpfung auf „%1“, eine Datei eines anderen Benutzers, und durch "
           u"eine Verknüpfung schreibt der Trainer nur in eigene Dateien"_s.arg(target);
}

} // namespace beugung
