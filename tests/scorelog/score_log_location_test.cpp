// SPDX-License-Identifier: GPL-3.0-or-later
// Where Bilanz.txt goes: the program's folder when the user may write there or to a Bilanz.txt
// already in it, else the user's data folder. The read-only cases are decided for a pupil without
// root rights: run as root (as CI does), they are checked in a child process running as nobody.
#include "scorelog/score_log_location.h"

#include "support/child_process.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Runs `rule` as the user nobody when the test runs as root, so access rights apply as they do
// to a pupil.
QString asPupil(const std::function<QString()> &rule)
{
    if (::geteuid() != 0)
        return rule();
    const std::optional<QByteArray> answer =
        inChildAs(nobodyUser, [&rule] { return rule().toUtf8(); });
    return answer ? QString::fromUtf8(*answer) : u"(the child running as nobody failed)"_s;
}

QProcessEnvironment environment(std::initializer_list<std::pair<QString, QString>> variables)
{
    QProcessEnvironment env;
    for (const auto &[name, value] : variables)
        env.insert(name, value);
    return env;
}

// A program folder the pupil may read but not write, inside a temporary folder nobody can
// enter; `prepare` may put files into it before it is made read-only.
class ReadOnlyProgramFolder : public ::testing::Test {
protected:
    TempFolder temp;
    QString program = temp.filePath(u"programm"_s);
    QProcessEnvironment env = environment({{u"HOME"_s, u"/home/schueler"_s}});

    void SetUp() override
    {
        QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
        ASSERT_TRUE(QDir().mkdir(program));
    }
    void makeReadOnly()
    {
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                           QFile::ExeOther);
    }
    QString logFor() const
    {
        return asPupil([this] { return scoreLogPath(program, env); });
    }
};

TEST_F(ReadOnlyProgramFolder, AWritableFolderKeepsTheLog)
{
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    EXPECT_EQ(logFor(), program + u"/Bilanz.txt"_s);
}

TEST_F(ReadOnlyProgramFolder, WithoutALogTheUsersDataFolderTakesIt)
{
    makeReadOnly();
    EXPECT_EQ(logFor(), u"/home/schueler/.local/share/beugungstraining/Bilanz.txt"_s);
}

TEST_F(ReadOnlyProgramFolder, AWritableLogAlreadyThereStaysTheLog)
{
    const QString log = temp.write(u"programm/Bilanz.txt"_s, "alt\r\n");
    QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                   QFile::WriteOther);
    makeReadOnly();
    EXPECT_EQ(logFor(), log);
}

TEST_F(ReadOnlyProgramFolder, AReadOnlyLogThereSendsTheRowToTheDataFolder)
{
    temp.write(u"programm/Bilanz.txt"_s, "alt\r\n");
    QFile::setPermissions(program + u"/Bilanz.txt"_s, QFile::ReadOwner | QFile::ReadOther);
    makeReadOnly();
    EXPECT_EQ(logFor(), u"/home/schueler/.local/share/beugungstraining/Bilanz.txt"_s);
}

TEST_F(ReadOnlyProgramFolder, ALinkThereOfAnotherUserIsNoLogOfThePupils)
{
    // Whoever may write the program folder (a teacher) plants a link to a file the pupil may
    // write; the trainer never writes through it, so the row goes to the pupil's data folder.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make links of other users";
    const QString target = temp.write(u"ziel.txt"_s, "alt\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), nobodyUser, nobodyUser), 0);
    const QByteArray link = QFile::encodeName(program + u"/Bilanz.txt"_s);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
    makeReadOnly();

    constexpr uid_t daemonUser = 1;
    ASSERT_EQ(::lchown(link.constData(), daemonUser, daemonUser), 0);
    EXPECT_EQ(logFor(), u"/home/schueler/.local/share/beugungstraining/Bilanz.txt"_s);
    // The pupil's own link to the pupil's own file is the log.
    ASSERT_EQ(::lchown(link.constData(), nobodyUser, nobodyUser), 0);
    EXPECT_EQ(logFor(), program + u"/Bilanz.txt"_s);
}

TEST(ScoreLogLocation, AMissingProgramFolderSendsTheRowToTheDataFolder)
{
    EXPECT_EQ(
        scoreLogPath(u"/nonexistent/programm"_s, environment({{u"XDG_DATA_HOME"_s, u"/daten"_s}})),
        u"/daten/beugungstraining/Bilanz.txt"_s);
}

TEST(ScoreLogLocation, TheDataFolderFollowsXdgDataHomeAndHome)
{
    struct Case {
        const char *what;
        QProcessEnvironment env;
        QString folder;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set",
         environment({{u"XDG_DATA_HOME"_s, u"/srv/daten/"_s}, {u"HOME"_s, u"/home/a"_s}}),
         u"/srv/daten/beugungstraining"_s},
        {"XDG_DATA_HOME unset", environment({{u"HOME"_s, u"/home/a"_s}}),
         u"/home/a/.local/share/beugungstraining"_s},
        {"XDG_DATA_HOME empty",
         environment({{u"XDG_DATA_HOME"_s, QString()}, {u"HOME"_s, u"/home/a"_s}}),
         u"/home/a/.local/share/beugungstraining"_s},
        {"XDG_DATA_HOME relative, so invalid",
         environment({{u"XDG_DATA_HOME"_s, u"daten"_s}, {u"HOME"_s, u"/home/a"_s}}),
         u"/home/a/.local/share/beugungstraining"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(userScoreLogFolder(c.env), c.folder) << c.what;
}

TEST(ScoreLogLocation, WithoutHomeTheUserDatabaseNamesTheHome)
{
    const QString folder = userScoreLogFolder(QProcessEnvironment());
    EXPECT_TRUE(folder.endsWith(u"/.local/share/beugungstraining"_s)) << folder.toStdString();
    EXPECT_TRUE(QDir::isAbsolutePath(folder));
}

TEST(ScoreLogLocation, TheDataFolderIsCreatedWithItsParentsForItsOwnerOnly)
{
    TempFolder temp;
    const QString folder = temp.filePath(u"neu/.local/share/beugungstraining"_s);
    ASSERT_TRUE(ensureScoreLogFolder(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    EXPECT_TRUE(ensureScoreLogFolder(folder)); // an existing folder is fine
}

TEST(ScoreLogLocation, AFolderThatCannotBeMadeIsReported)
{
    TempFolder temp;
    temp.write(u"datei"_s, "x");
    EXPECT_FALSE(ensureScoreLogFolder(temp.filePath(u"datei/beugungstraining"_s)));
}

TEST(TrainerProgramFolder, InstalledBesideTheToolsOrInTheBuildTree)
{
    TempFolder temp;
    const QString trainer = temp.write(u"prefix/lib/beugungstraining/beugungstraining"_s, "#!\n");
    QFile::setPermissions(trainer, QFile::ReadOwner | QFile::ExeOwner);
    temp.write(u"prefix/bin/.keep"_s, "");
    EXPECT_EQ(trainerProgramFolder(temp.filePath(u"prefix/bin"_s)),
              temp.filePath(u"prefix/lib/beugungstraining"_s));
    EXPECT_EQ(trainerProgramFolder(temp.filePath(u"build"_s)), temp.filePath(u"build/programm"_s));
}

} // namespace
