// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorelog/score_log_location.h"

#include "scorelog/durable_append.h"

#include <QDir>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

QString homeFolder(const QProcessEnvironment &environment)
{
    const QString home = environment.value(u"HOME"_s);
    if (!home.isEmpty())
        return home;
    // A session without HOME (a cron job, `env -i`) still has a home in the user database.
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return QFile::decodeName(entry->pw_dir);
    return QDir::rootPath();
}

} // namespace

QString userScoreLogFolder(const QProcessEnvironment &environment)
{
    // A relative XDG_DATA_HOME is invalid and must be ignored, or the log would follow the
    // current folder.
    QString dataHome = environment.value(u"XDG_DATA_HOME"_s);
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = homeFolder(environment) + u"/.local/share"_s;
    return QDir::cleanPath(dataHome + u"/beugungstraining"_s);
}

QString scoreLogPath(const QString &programFolder, const QProcessEnvironment &environment)
{
    const QFileInfo folder(programFolder);
    const QFileInfo existing(programFolder + u'/' + scoreLogFileName);
    // A link there that the log is never written through (another user's) is no writable log.
    const bool programFolderServes =
        (folder.isDir() && folder.isWritable() && !isSystemProgramFolder(programFolder)) ||
        (existing.isFile() && existing.isWritable() &&
         !refusedLinkAt(QFile::encodeName(existing.filePath())));
    if (programFolderServes)
        return existing.filePath();
    return userScoreLogFolder(environment) + u'/' + scoreLogFileName;
}

bool isSystemProgramFolder(const QString &programFolder)
{
    const auto underUsr = [](const QString &folder) {
        return folder == u"/usr"_s || folder.startsWith(u"/usr/"_s);
    };
    // By either name: with a merged /usr, /lib/beugungstraining is /usr/lib/beugungstraining.
    const QString folder = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return underUsr(folder) || (!canonical.isEmpty() && underUsr(canonical));
}

bool ensureScoreLogFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    QDir().mkpath(info.path());
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(folder).isDir();
}

QString trainerProgramFolder(const QString &toolFolder)
{
    const QString installed = QDir::cleanPath(toolFolder + u"/../lib/beugungstraining"_s);
    if (QFileInfo(installed + u"/beugungstraining"_s).isExecutable())
        return installed;
    return QDir::cleanPath(toolFolder + u"/programm"_s);
}

} // namespace beugung
