// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/append_failure_reason.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace beugung {

// Written out here because the C library's texts follow the locale, and under the C locale (or a
// German one without its message catalogue) they are English.
QString systemErrorReason(int error, const QString &path)
{
    // Each reason is a clause without a capital or full stop of its own, because
    // appendFailureText() sets it after a colon and adds the stop. "sie" and "ihrer" refer back to
    // "die Datei" in that sentence.
    switch (error) {
    case EACCES:
    case EPERM:
        return u"keine Schreibberechtigung"_s;
    case ENOSPC:
        return u"kein Platz mehr auf dem Datenträger"_s;
    case EDQUOT:
        return u"der zugeteilte Speicherplatz (Quota) ist aufgebraucht"_s;
    case EROFS:
        return u"das Dateisystem ist schreibgeschützt"_s;
    case EISDIR:
        return u"an ihrer Stelle steht ein Ordner"_s;
    // A missing file is no error, since the append creates it, so ENOENT is put down to the
    // folder. For "/home/a/Bilanz.txt" the text names "/home/a".
    case ENOENT:
    case ENOTDIR:
        return u"der Ordner „%1“ existiert nicht"_s.arg(QFileInfo(path).path());
    // findPlace() also reports ELOOP itself, after more than 40 links or for a link whose text is
    // empty.
    case ELOOP:
        return u"sie ist eine symbolische Verknüpfung, die im Kreis führt"_s;
    case EIO:
        return u"Ein-/Ausgabefehler des Datenträgers"_s;
    case EFBIG:
        return u"die Datei ist zu groß"_s;
    case ENAMETOOLONG:
        return u"der Pfad ist zu lang"_s;
    case EBUSY:
    case ETXTBSY:
        return u"die Datei wird von einem anderen Programm benutzt"_s;
    case EMFILE:
    case ENFILE:
        return u"zu viele offene Dateien"_s;
    default:
        break;
    }
    // The symbolic name is the same in every locale, and null for a number the C library does not
    // know: 22 gives "Systemfehler EINVAL (Nr. 22)" on Linux.
    const char *name = ::strerrorname_np(error);
    return u"Systemfehler %1 (Nr. %2)"_s.arg(name ? QString::fromLatin1(name) : u"?"_s).arg(error);
}

QString notRegularFileReason(mode_t fileType)
{
    // Expects the type bits alone, as notRegularFile() masks them with S_IFMT. With permission
    // bits left in, a FIFO would match no case and get the general text.
    switch (fileType) {
    case S_IFDIR:
        return u"an ihrer Stelle steht ein Ordner"_s;
    case S_IFIFO:
        return u"sie ist keine gewöhnliche Datei, sondern eine benannte Pipe (FIFO)"_s;
    case S_IFCHR:
    case S_IFBLK:
        return u"sie ist keine gewöhnliche Datei, sondern ein Gerät"_s;
    case S_IFSOCK:
        return u"sie ist keine gewöhnliche Datei, sondern ein Socket"_s;
    default:
        return u"sie ist keine gewöhnliche Datei"_s;
    }
}

namespace {

QString userName(uid_t user)
{
    // getpwuid() returns storage that a later call may overwrite, so the name is copied out at
    // once. A user without an entry is shown by number.
    if (const passwd *entry = ::getpwuid(user); entry && entry->pw_name)
        return QFile::decodeName(entry->pw_name);
    return QString::number(user);
}

} // namespace

QString danglingLinkReason(const AppendFailure &failure)
{
    // The target is the text of the first link as it was read, so a relative one stays relative
    // here.
    return u"sie ist eine symbolische Verknüpfung auf „%1“, doch dieses Ziel gibt es nicht"_s.arg(
        QFile::decodeName(failure.linkTarget));
}

QString foreignLinkReason(const AppendFailure &failure)
{
    const QString target = QFile::decodeName(failure.linkTarget);
    // The flag decides whose name `owner` holds: the link's owner here, the owner of the file it
    // leads to below. Both texts are filled by one arg() call, so a "%2" within a file name is not
    // taken for a placeholder.
    if (failure.linkIsForeign)
        return u"sie ist eine symbolische Verknüpfung des Benutzers „%1“ auf „%2“, und durch die "
               u"Verknüpfung eines anderen Benutzers schreibt der Trainer nicht"_s.arg(
                   userName(failure.owner), target);
    return u"sie ist eine symbolische Verknüpfung auf „%1“, eine Datei des Benutzers „%2“, und "
           u"durch eine Verknüpfung schreibt der Trainer nur in eigene Dateien"_s.arg(
               target, userName(failure.owner));
}

} // namespace beugung
