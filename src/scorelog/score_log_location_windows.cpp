// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows half of score_log_location.cpp. The program's folder is the log's home when the
// user may create files in it (the portable zip on a stick, a copy in the user's own folders);
// an installed trainer in C:\Program Files writes to the user's roaming application data, which
// follows a pupil from one school computer to the next.
#include "scorelog/score_log_location.h"

#include "scorelog/durable_append.h"
#include "scorelog/file_system_name.h"

#include <QDir>
#include <QFileInfo>
#include <string>
#include <windows.h>
// Below windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Whether a file can be made in `folder`: tried, since folder attributes say nothing and the
// access lists are what decides (QFileInfo::isWritable does not read them by default).
bool canCreateFileIn(const QString &folder)
{
    const std::wstring probe = QDir::toNativeSeparators(folder + u"/.beugungstraining-probe-"_s +
                                                        QString::number(::GetCurrentProcessId()) +
                                                        u'-' + QString::number(::GetTickCount64()))
                                   .toStdWString();
    const HANDLE handle = ::CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}

bool canAppendTo(const QString &file)
{
    const std::wstring path = QDir::toNativeSeparators(file).toStdWString();
    const HANDLE handle = ::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

QString roamingAppData()
{
    PWSTR path = nullptr;
    QString folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

} // namespace

// Under C:\Program Files, where the installer owns every file, as /usr is on Linux: an
// administrator's run keeps its log in their own AppData too, and the uninstaller leaves no
// folder behind. A Bilanz.txt placed there and made writable (one log for a lab) is still written.
bool isSystemProgramFolder(const QString &programFolder)
{
    const QString folder = QDir::cleanPath(QDir(programFolder).absolutePath());
    for (const KNOWNFOLDERID &id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86}) {
        const QString system = QDir::cleanPath(knownFolder(id));
        if (!system.isEmpty() && (folder.compare(system, Qt::CaseInsensitive) == 0 ||
                                  folder.startsWith(system + u'/', Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

// %APPDATA% when it names an absolute folder, else the roaming application data folder the
// system knows. Never the Local folder (Qt's GenericDataLocation there), which does not roam.
QString userScoreLogFolder(const QProcessEnvironment &environment)
{
    QString appData = QDir::fromNativeSeparators(environment.value(u"APPDATA"_s));
    if (appData.isEmpty() || QDir::isRelativePath(appData))
        appData = roamingAppData();
    if (appData.isEmpty())
        appData = QDir::homePath() + u"/AppData/Roaming"_s;
    return QDir::cleanPath(appData + u"/beugungstraining"_s);
}

QString scoreLogPath(const QString &programFolder, const QProcessEnvironment &environment)
{
    const QString existing = programFolder + u'/' + scoreLogFileName;
    const bool programFolderServes =
        QFileInfo(programFolder).isDir() &&
        ((canCreateFileIn(programFolder) && !isSystemProgramFolder(programFolder)) ||
         (QFileInfo(existing).isFile() && canAppendTo(existing) &&
          !refusedLinkAt(fileSystemName(existing))));
    if (programFolderServes)
        return existing;
    return userScoreLogFolder(environment) + u'/' + scoreLogFileName;
}

bool ensureScoreLogFolder(const QString &folder)
{
    // The roaming folder's access list already keeps it the user's own.
    QDir().mkpath(folder);
    return QFileInfo(folder).isDir();
}

// On Windows the tools sit beside the trainer, in the program folder or the build tree's
// programm folder.
QString trainerProgramFolder(const QString &toolFolder)
{
    if (QFileInfo::exists(toolFolder + u"/beugungstraining.exe"_s))
        return QDir::cleanPath(toolFolder);
    return QDir::cleanPath(toolFolder + u"/programm"_s);
}

} // namespace beugung
