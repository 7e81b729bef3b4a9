// SPDX-License-Identifier: GPL-3.0-or-later
// The score row in a folder that others may write, as an attacker or an unlucky user meets it: a
// planted link never steers the row into a file of the link's choosing, another program's lock
// holds the row up for a bounded time only and leaves the old bytes, and a file-size limit gives
// a failure instead of the end of the process. The cases with other users need root (as CI runs
// the suite); where a case says so, the writer runs as nobody in a child process.
#include "scorelog/durable_append.h"
#include "scorelog/score_log.h"

#include "support/child_process.h"
#include "support/fakes.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace beugung;

namespace {

const QByteArray heading = "Kopf\r\n";
const QByteArray row = "| 21.12.2023 |  14:05:09  |      3     |      3    |\r\n";
const QByteArray oldBytes = "alt\r\n";

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// A folder as a class group shares it: everyone may enter and read it.
class SharedFolder : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override
    {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    }

    // Skips the test unless it runs as root and nobody can reach the folder.
    bool otherUsersAvailable()
    {
        if (::geteuid() != 0)
            return false;
        const QByteArray path = encoded(folder.path());
        return inChildAs(nobodyUser, [&path] {
                   return QByteArray(::access(path.constData(), R_OK | X_OK) == 0 ? "y" : "n");
               }) == QByteArray("y");
    }

    // A file of `owner` that everyone may write, so only the rule keeps a row out of it.
    QString fileOf(const QString &name, uid_t owner)
    {
        const QString path = folder.write(name, oldBytes);
        EXPECT_EQ(::chown(encoded(path).constData(), owner, owner), 0);
        EXPECT_EQ(::chmod(encoded(path).constData(), 0666), 0);
        return path;
    }

    QString linkOf(const QString &name, const QString &target, uid_t owner)
    {
        const QString path = folder.filePath(name);
        EXPECT_EQ(::symlink(encoded(target).constData(), encoded(path).constData()), 0);
        EXPECT_EQ(::lchown(encoded(path).constData(), owner, owner), 0);
        return path;
    }
};

// What an append as `user` left: "geschrieben", or the failure's kind, owner, whose and target.
QByteArray appendAs(uid_t user, const QString &path)
{
    const QByteArray encodedPath = encoded(path);
    const std::optional<QByteArray> outcome = inChildAs(user, [&encodedPath]() -> QByteArray {
        const std::optional<AppendFailure> failure = appendDurably(encodedPath, heading, row);
        if (!failure)
            return QByteArray("geschrieben");
        return QByteArray::number(int(failure->kind)) + ' ' + QByteArray::number(failure->owner) +
               (failure->linkIsForeign ? " Verknüpfung " : " Ziel ") + failure->linkTarget;
    });
    return outcome.value_or("(the child failed)");
}

QByteArray refused(uid_t owner, bool linkIsForeign, const QString &target)
{
    return QByteArray::number(int(AppendFailure::Kind::ForeignLink)) + ' ' +
           QByteArray::number(owner) + (linkIsForeign ? " Verknüpfung " : " Ziel ") +
           encoded(target);
}

TEST_F(SharedFolder, ALinkIsWrittenThroughOnlyWhenItAndItsFileAreTheWritersOwn)
{
    if (!otherUsersAvailable())
        GTEST_SKIP() << "needs root and a temporary folder that nobody may enter";
    const uid_t root = 0, nobody = nobodyUser;
    struct Case {
        const char *name;
        uid_t writer;
        uid_t linkOwner;
        uid_t fileOwner;
        bool written;
        bool linkIsForeign; // when refused: the link is the other user's, else the file
    };
    const Case cases[] = {
        // ln -s /etc/passwd Bilanz.txt by whoever may write the folder, then a run as root.
        {"a link of nobody to a file of root, root writes", root, nobody, root, false, true},
        {"a link of root to a file of root, nobody writes", nobody, root, root, false, false},
        {"its own link to its own file, nobody writes", nobody, nobody, nobody, true, false},
        {"its own link to its own file, root writes", root, root, root, true, false},
        // An administrator's link into the pupil's network home.
        {"a link of root to a file of nobody, nobody writes", nobody, root, nobody, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target =
            fileOf(QString::fromLatin1(c.name).left(8) + u".ziel"_s, c.fileOwner);
        QFile::remove(folder.filePath(u"Bilanz.txt"_s));
        const QString link = linkOf(u"Bilanz.txt"_s, target, c.linkOwner);
        const QByteArray outcome = appendAs(c.writer, link);
        if (c.written) {
            EXPECT_EQ(outcome, "geschrieben");
            EXPECT_EQ(QFileInfo(target).size(), oldBytes.size() + row.size());
        } else {
            EXPECT_EQ(outcome, refused(c.linkIsForeign ? c.linkOwner : c.fileOwner, c.linkIsForeign,
                                       target));
            EXPECT_EQ(QFileInfo(target).size(), oldBytes.size()) << "the file it leads to";
        }
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target) << "the link is left as it was";
        QFile::remove(target);
    }
}

TEST_F(SharedFolder, EveryLinkOnTheWayMustBeTheWritersOrRoots)
{
    if (!otherUsersAvailable())
        GTEST_SKIP() << "needs root and a temporary folder that nobody may enter";
    // Root's own link, then one that nobody planted where the first one leads.
    const QString victim = fileOf(u"passwd"_s, 0);
    const QString planted = linkOf(u"zwischen"_s, victim, nobodyUser);
    const QString link = linkOf(u"Bilanz.txt"_s, u"zwischen"_s, 0);
    EXPECT_EQ(appendAs(0, link), refused(nobodyUser, true, victim));
    EXPECT_EQ(folder.read(u"passwd"_s), oldBytes);
    (void)planted;
}

TEST_F(SharedFolder, ALinkSwappedInWhileWritingNeverTakesTheRowElsewhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant a link of another user";
    // Bilanz.txt flips between the writer's own file (or the writer's own link to it) and another
    // user's link to a file the writer may write, as fast as renames go, while rows are appended:
    // whatever the moment, no row lands in the victim, and every row reported written is in the
    // own file.
    struct Case {
        const char *name;
        bool ownLink; // else a second name of the own file
    };
    const Case cases[] = {
        {"the own file and a foreign link", false},
        {"the own link and a foreign link", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString own = folder.write(u"eigen.txt"_s, QByteArray());
        const QString victim = folder.write(u"opfer.txt"_s, oldBytes);
        const QByteArray path = encoded(folder.filePath(u"Bilanz.txt"_s));
        const QByteArray ownName = encoded(own);
        const auto putOwn = [&](const QByteArray &name) {
            return c.ownLink ? ::symlink(ownName.constData(), name.constData())
                             : ::link(ownName.constData(), name.constData());
        };
        // There from the start, so no row makes a new file of its own.
        ASSERT_EQ(putOwn(path), 0);
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            const QByteArray fileName = encoded(folder.filePath(u"f"_s));
            const QByteArray linkName = encoded(folder.filePath(u"l"_s));
            while (!stop.load()) {
                // A rename between two names of one file does nothing: the spare name goes.
                if (putOwn(fileName) == 0)
                    ::rename(fileName.constData(), path.constData());
                ::unlink(fileName.constData());
                if (::symlink(encoded(victim).constData(), linkName.constData()) == 0 &&
                    ::lchown(linkName.constData(), nobodyUser, nobodyUser) == 0)
                    ::rename(linkName.constData(), path.constData());
            }
        });
        // Enough tries for the swaps to meet every step of an append (fewer where each fsync
        // takes long), and on to both outcomes however the two threads are scheduled.
        int written = 0, refusedLinks = 0;
        const auto budget = std::chrono::steady_clock::now() + 10s;
        const auto moreTries = [&](int i) {
            if (written == 0 || refusedLinks == 0)
                return i < 100000;
            return i < 3000 && std::chrono::steady_clock::now() < budget;
        };
        for (int i = 0; moreTries(i); ++i) {
            const std::optional<AppendFailure> failure = appendDurably(path, heading, row);
            if (!failure)
                ++written;
            else if (failure->kind == AppendFailure::Kind::ForeignLink)
                ++refusedLinks;
        }
        stop = true;
        swapper.join();
        EXPECT_EQ(folder.read(u"opfer.txt"_s), oldBytes);
        EXPECT_EQ(folder.read(u"eigen.txt"_s), row.repeated(written));
        EXPECT_GT(written, 0);
        EXPECT_GT(refusedLinks, 0);
        QFile::remove(QFile::decodeName(path));
    }
}

TEST_F(SharedFolder, TheFailureSaysWhoseLinkItIsAndWhereItLeads)
{
    if (!otherUsersAvailable())
        GTEST_SKIP() << "needs root and a temporary folder that nobody may enter";
    FixedClock clock;
    ScoreLog log(folder.path(), clock);
    const QString victim = fileOf(u"passwd"_s, 0);
    linkOf(u"Bilanz.txt"_s, victim, nobodyUser);
    EXPECT_EQ(log.appendScoreLine(u"0"_s, u"0"_s),
              u"Die Punkte dieses Laufs konnten nicht in die Datei „%1“ geschrieben werden: sie "
              u"ist eine symbolische Verknüpfung des Benutzers „nobody“ auf „%2“, und durch die "
              u"Verknüpfung eines anderen Benutzers schreibt der Trainer nicht."_s.arg(log.path(),
                                                                                       victim));

    // The other way round: nobody's trainer and a link that leads to a file of root.
    QFile::remove(log.path());
    linkOf(u"Bilanz.txt"_s, victim, nobodyUser);
    ::chown(encoded(folder.path()).constData(), nobodyUser, nobodyUser);
    const std::optional<QByteArray> text = inChildAs(nobodyUser, [&log] {
        return log.appendScoreLine(u"0"_s, u"0"_s).value_or(QString()).toUtf8();
    });
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(QString::fromUtf8(*text),
              u"Die Punkte dieses Laufs konnten nicht in die Datei „%1“ geschrieben werden: sie "
              u"ist eine symbolische Verknüpfung auf „%2“, eine Datei des Benutzers „root“, und "
              u"durch eine Verknüpfung schreibt der Trainer nur in eigene Dateien. Ihr bisheriger "
              u"Inhalt ist unverändert."_s.arg(log.path(), victim));
    EXPECT_EQ(folder.read(u"passwd"_s), oldBytes);
}

FileSystemCalls waitingAtMost(std::chrono::milliseconds bound, bool hardLinks = true)
{
    FileSystemCalls calls;
    calls.lockWait.bound = bound;
    calls.anonymousTempFiles = hardLinks;
    calls.hardLinks = hardLinks;
    return calls;
}

TEST(LockWait, AnotherProgramsLockPastTheBoundLeavesTheBytesAndNamesTheHolder)
{
    struct Case {
        const char *name;
        const char *before; // nullptr: no Bilanz.txt
        bool lockTheFolder; // else the file
        bool hardLinks;     // without them a new file is made in place, under the folder's lock
    };
    const Case cases[] = {
        {"the file locked", "alt\r\n", false, true},
        {"the folder locked while the file is made in place", nullptr, true, false},
        {"the folder locked and the file empty, as one being made in place", "", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.filePath(u"Bilanz.txt"_s);
        if (c.before)
            folder.write(u"Bilanz.txt"_s, c.before);
        const LockHoldingProcess holder(c.lockTheFolder ? folder.path() : path, 30s);
        ASSERT_TRUE(holder.holds());

        const auto start = std::chrono::steady_clock::now();
        const std::optional<AppendFailure> failure =
            appendDurably(encoded(path), heading, row, waitingAtMost(400ms, c.hardLinks));
        const auto waited = std::chrono::steady_clock::now() - start;

        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind, AppendFailure::Kind::Locked);
        EXPECT_EQ(failure->holder.process, holder.pid());
        EXPECT_EQ(failure->holder.command, LockHoldingProcess::name);
        EXPECT_EQ(failure->existingFileKept, c.before != nullptr);
        EXPECT_GE(waited, 400ms);
        EXPECT_LT(waited, 20s) << "the holder keeps it 30 s";
        if (c.before)
            EXPECT_EQ(folder.read(u"Bilanz.txt"_s), c.before);
        else
            EXPECT_FALSE(QFileInfo::exists(path)) << "no file made";
    }
}

TEST(LockWait, ALockLetGoWithinTheBoundGetsTheRowOnce)
{
    TempFolder folder;
    const QString path = folder.write(u"Bilanz.txt"_s, oldBytes);
    const LockHoldingProcess holder(path, 300ms);
    ASSERT_TRUE(holder.holds());
    EXPECT_FALSE(appendDurably(encoded(path), heading, row).has_value());
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), oldBytes + row);
}

TEST(LockWait, TheOneWhoWaitsMayStopAtOnce)
{
    // Esc on the note, or a second signal: the wait ends then and there, the bytes as they were.
    TempFolder folder;
    const QString path = folder.write(u"Bilanz.txt"_s, oldBytes);
    const LockHoldingProcess holder(path, 30s);
    ASSERT_TRUE(holder.holds());
    FileSystemCalls calls = waitingAtMost(20s);
    std::vector<LockHolder> seen;
    calls.lockWait.whileWaiting = [&seen](const LockHolder &who, std::chrono::milliseconds pause) {
        seen.push_back(who);
        std::this_thread::sleep_for(pause);
        return seen.size() < 3;
    };
    const auto start = std::chrono::steady_clock::now();
    const std::optional<AppendFailure> failure = appendDurably(encoded(path), heading, row, calls);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, AppendFailure::Kind::Locked);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.front().process, holder.pid());
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), oldBytes);
}

TEST(LockWait, AHolderWithALongNameIsNamedInFull)
{
    // The kernel keeps 15 bytes of a process's name: a second trainer is "beugungstrainin" there.
    TempFolder folder;
    const QString path = folder.write(u"Bilanz.txt"_s, oldBytes);
    const QString sleep = QStandardPaths::findExecutable(u"sleep"_s);
    ASSERT_FALSE(sleep.isEmpty());
    const QString program = folder.filePath(u"beugungstraining"_s);
    ASSERT_TRUE(QFile::link(sleep, program));
    const LockHoldingProcess holder(path, 30s, program);
    ASSERT_TRUE(holder.holds());
    const std::optional<AppendFailure> failure =
        appendDurably(encoded(path), heading, row, waitingAtMost(100ms));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, AppendFailure::Kind::Locked);
    EXPECT_EQ(failure->holder.process, holder.pid());
    EXPECT_EQ(failure->holder.command, "beugungstraining");
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), oldBytes);
}

TEST(LockWait, TheFailureAndTheNoteNameTheHolder)
{
    TempFolder folder;
    FixedClock clock;
    FileSystemCalls calls = waitingAtMost(300ms);
    ScoreLog log(folder.path(), clock, calls);
    folder.write(u"Bilanz.txt"_s, oldBytes);
    const LockHoldingProcess holder(log.path(), 30s);
    ASSERT_TRUE(holder.holds());
    QString note;
    const std::optional<QString> failure =
        log.appendScoreLine(u"3"_s, u"3"_s, [&note](const QString &text, auto pause) {
            note = text;
            std::this_thread::sleep_for(pause);
            return true;
        });
    const QString who = u"ein anderes Programm (Prozess %1, „sperrer“)"_s.arg(holder.pid());
    EXPECT_EQ(failure,
              u"Die Punkte dieses Laufs konnten nicht in die Datei „%1“ geschrieben "
              u"werden: %2 hält sie gesperrt. Ihr bisheriger Inhalt ist unverändert."_s.arg(
                  log.path(), who));
    EXPECT_EQ(note, u"Die Punkte dieses Laufs warten darauf, in die Datei „%1“ geschrieben zu "
                    u"werden: %2 hält sie gesperrt. Der Trainer wartet höchstens 1 Sekunde; Esc "
                    u"bricht das Warten ab."_s.arg(log.path(), who));
}

// The append in a child process under a file-size limit of `limit` bytes, SIGXFSZ at its
// default (the end of the process): the errno it failed with, and whether the signal stayed
// pending or blocked afterwards.
QByteArray appendUnderFileSizeLimit(const QString &path, rlim_t limit)
{
    const QByteArray encodedPath = encoded(path);
    return inChildAs(::geteuid(),
                     [&encodedPath, limit]() -> QByteArray {
                         ::signal(SIGXFSZ, SIG_DFL);
                         const rlimit small{limit, limit};
                         if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
                             return QByteArray("(no limit)");
                         const std::optional<AppendFailure> failure =
                             appendDurably(encodedPath, heading, row);
                         sigset_t blocked, pending;
                         ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
                         ::sigpending(&pending);
                         return QByteArray(failure && failure->error == EFBIG ? "EFBIG" : "?") +
                                (sigismember(&blocked, SIGXFSZ) ? " blocked" : "") +
                                (sigismember(&pending, SIGXFSZ) ? " pending" : "");
                     })
        .value_or("(died)");
}

TEST(FileSizeLimit, ALimitGivesAFailureAndKeepsTheBytes)
{
    // ulimit -f 1 and a Bilanz.txt of 2 KiB: the row crosses the limit.
    TempFolder folder;
    const QByteArray before(2048, '.');
    const QString path = folder.write(u"Bilanz.txt"_s, before);
    EXPECT_EQ(appendUnderFileSizeLimit(path, 1024), "EFBIG");
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), before);
}

TEST(FileSizeLimit, ALimitBelowTheHeadingLeavesNoFile)
{
    TempFolder folder;
    const QString path = folder.filePath(u"Bilanz.txt"_s);
    EXPECT_EQ(appendUnderFileSizeLimit(path, 0), "EFBIG");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace
