// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/append_failure_text.h"
#include "scorelog/append_failure_reason.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

QString reason(const QString &path, const AppendFailure &failure)
{
    // There is no default case, so a compiler that checks enum switches can point out a new Kind
    // without a text. The empty string at the end is reached only by a value outside the
    // enumerators.
    switch (failure.kind) {
    case AppendFailure::Kind::SystemError:
        return systemErrorReason(failure.error, path);
    case AppendFailure::Kind::NotARegularFile:
        return notRegularFileReason(failure.fileType);
    case AppendFailure::Kind::DanglingLink:
        return danglingLinkReason(failure);
    case AppendFailure::Kind::KeepsChanging:
        return u"sie wurde während des Schreibens immer wieder entfernt oder ersetzt"_s;
    case AppendFailure::Kind::ForeignLink:
        return foreignLinkReason(failure);
    case AppendFailure::Kind::Locked:
        return lockHolderText(failure.holder) + u" hält sie gesperrt"_s;
    }
    return QString();
}

} // namespace

QString lockHolderText(const LockHolder &holder)
{
    // A process number of 0 or less means the holder is unknown; the name is then not looked at.
    if (holder.process <= 0)
        return u"ein anderes Programm"_s;
    // The number can be known without the name, for instance when the process ended before its
    // name was read.
    if (holder.command.isEmpty())
        return u"ein anderes Programm (Prozess %1)"_s.arg(holder.process);
    // The command is inserted last, so a "%1" within it is not replaced by a later arg().
    return u"ein anderes Programm (Prozess %1, „%2“)"_s.arg(holder.process)
        .arg(QString::fromUtf8(holder.command));
}

// Paths are shown as the user's system writes them: with "\" on Windows.
QString lockWaitText(const QString &path, const LockHolder &holder, std::chrono::milliseconds bound,
                     const QString &subject)
{
    // Rounded up so that "höchstens" stays true: 1500 ms becomes 2 seconds, while exactly 1000 ms
    // takes the singular.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(bound).count();
    const QString most = seconds == 1 ? u"1 Sekunde"_s : u"%1 Sekunden"_s.arg(seconds);
    return u"%1 warten darauf, in die Datei „%2“ geschrieben zu werden: %3 hält sie gesperrt. Der "
           u"Trainer wartet höchstens %4; Esc bricht das Warten ab."_s.arg(
               subject, QDir::toNativeSeparators(path), lockHolderText(holder), most);
}

QString appendFailureText(const QString &path, const AppendFailure &failure, const QString &subject)
{
    // `subject` must be plural to agree with "konnten", and starts the sentence.
    QString text = u"%1 konnten nicht in die Datei „%2“ geschrieben werden: %3."_s.arg(
        subject, QDir::toNativeSeparators(path), reason(path, failure));
    // Without the flag nothing is said about the old content, since there may have been no file
    // before.
    if (failure.existingFileKept)
        text += u" Ihr bisheriger Inhalt ist unverändert."_s;
    // appendRow() sets this when cutting the partial row off failed, and then leaves
    // existingFileKept false, so its failures get one of the two sentences, not both.
    if (failure.restoreFailed)
        text += u" An ihrem Ende blieb ein unvollständiger Eintrag stehen, der sich nicht "
                u"entfernen ließ."_s;
    return text;
}

} // namespace beugung
