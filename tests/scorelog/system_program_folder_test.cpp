// SPDX-License-Identifier: GPL-3.0-or-later
// The package's program folder under /usr is never where a new Bilanz.txt goes, whoever runs
// the trainer: root's row goes to root's data folder like everyone's.
#include "scorelog/score_log_location.h"

#include "support/temp_files.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

TEST(SystemProgramFolder, IsTheTreeUnderUsr)
{
    const std::vector<std::pair<QString, bool>> cases{
        {u"/usr/lib/beugungstraining"_s, true},
        {u"/usr/local/lib/beugungstraining"_s, true},
        {u"/usr"_s, true},
        {u"/usr/lib/beugungstraining/"_s, true},
        {u"//usr//lib/./beugungstraining"_s, true},
        {u"/usr/../home/schueler/programm"_s, false},
        {u"/usrlocal/lib/beugungstraining"_s, false},
        {u"/home/schueler/.local/lib/beugungstraining"_s, false},
        {u"/opt/latein/lib/beugungstraining"_s, false},
        {u"/tmp/usr/lib/beugungstraining"_s, false},
    };
    for (const auto &[folder, system] : cases)
        EXPECT_EQ(isSystemProgramFolder(folder), system) << folder.toStdString();
}

// A folder reached through a symbolic link into /usr (a merged /usr's /lib, say) is still /usr's.
TEST(SystemProgramFolder, IsUnderUsrByWayOfALinkToo)
{
    TempFolder folder;
    ASSERT_TRUE(QFile::link(u"/usr/lib"_s, folder.filePath(u"lib"_s)));
    EXPECT_TRUE(isSystemProgramFolder(folder.filePath(u"lib"_s)));
    EXPECT_TRUE(isSystemProgramFolder(folder.filePath(u"lib/../lib"_s)));
    EXPECT_FALSE(isSystemProgramFolder(folder.path()));
}

// /usr/lib is a folder that root may write to (and a pupil may not): either way the log goes to
// the user's data folder. Run as root, as CI does, this is the case of the package run by root.
TEST(SystemProgramFolder, AWritableFolderUnderUsrGetsNoNewLog)
{
    QProcessEnvironment env;
    env.insert(u"XDG_DATA_HOME"_s, u"/daten"_s);
    EXPECT_EQ(scoreLogPath(u"/usr/lib"_s, env), u"/daten/beugungstraining/Bilanz.txt"_s);
}

} // namespace
