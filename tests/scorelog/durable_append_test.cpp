// SPDX-License-Identifier: GPL-3.0-or-later
// Appending to the log file as disks and other programs really behave: a write that the disk cuts
// short leaves the old bytes exactly, a new file never appears empty or without its heading (not
// even when the process is killed), writers racing on a new file lose nothing, and what is not a
// regular file is refused without blocking.
#include "scorelog/durable_append.h"

#include "support/full_disk.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace beugung;

namespace {

const QByteArray heading = "Kopf 1\r\nKopf 2\r\n";
const QByteArray row = "| 21.12.2023 |  14:05:09  |      3     |      3    |\r\n";

// The ways of creating a new file, as the file system allows them.
struct CreationWay {
    const char *name;
    bool anonymousTempFiles;
    bool hardLinks;
};
const CreationWay creationWays[] = {
    {"unnamed file linked into place", true, true},
    {"hidden temporary name linked into place", false, true},
    {"created in place (no hard links)", false, false},
};

FileSystemCalls callsFor(const CreationWay &way)
{
    FileSystemCalls calls;
    calls.anonymousTempFiles = way.anonymousTempFiles;
    calls.hardLinks = way.hardLinks;
    return calls;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

TEST(DurableAppend, ANewFileHoldsTheHeadingAndTheRowEachWayOfCreatingIt)
{
    for (const CreationWay &way : creationWays) {
        SCOPED_TRACE(way.name);
        TempFolder folder;
        const QString path = folder.filePath(u"Bilanz.txt"_s);
        ASSERT_FALSE(appendDurably(encoded(path), heading, row, callsFor(way)).has_value());
        EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading + row);
        EXPECT_EQ(entriesOf(folder.path()), QStringList{u"Bilanz.txt"_s}) << "no temporary left";
        // A second run finds the file and adds only its row.
        ASSERT_FALSE(appendDurably(encoded(path), heading, "zwei\r\n", callsFor(way)).has_value());
        EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading + row + "zwei\r\n");
    }
}

TEST(DurableAppend, AWriteCutShortLeavesAnExistingFileExactlyAsItWas)
{
    // 0: the disk was full already; 6: the six bytes that were free; one less than the row.
    for (const qint64 capacity : {qint64(0), qint64(6), qint64(row.size() - 1)}) {
        SCOPED_TRACE(capacity);
        TempFolder folder;
        const QByteArray before = heading + "| alt |"; // an unterminated last line, too
        const QString path = folder.write(u"Bilanz.txt"_s, before);
        const std::optional<AppendFailure> failure =
            appendDurably(encoded(path), heading, row, diskTaking(capacity));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind, AppendFailure::Kind::SystemError);
        EXPECT_EQ(failure->error, ENOSPC);
        EXPECT_TRUE(failure->existingFileKept);
        EXPECT_FALSE(failure->restoreFailed);
        EXPECT_EQ(folder.read(u"Bilanz.txt"_s), before);
        // The next run, with room again, puts its row right after the old bytes.
        ASSERT_FALSE(appendDurably(encoded(path), heading, row).has_value());
        EXPECT_EQ(folder.read(u"Bilanz.txt"_s), before + row);
    }
}

TEST(DurableAppend, AWriteCutShortOnANewFileLeavesNoFile)
{
    const qint64 total = heading.size() + row.size();
    for (const CreationWay &way : creationWays) {
        for (const qint64 capacity : {qint64(0), qint64(6), total - 1}) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(capacity);
            TempFolder folder;
            const QString path = folder.filePath(u"Bilanz.txt"_s);
            const std::optional<AppendFailure> failure =
                appendDurably(encoded(path), heading, row, diskTaking(capacity, callsFor(way)));
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->error, ENOSPC);
            EXPECT_FALSE(failure->existingFileKept);
            EXPECT_EQ(entriesOf(folder.path()), QStringList()) << "no empty or headless file";
            // The next run creates the file with its heading.
            ASSERT_FALSE(appendDurably(encoded(path), heading, row, callsFor(way)).has_value());
            EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading + row);
        }
    }
}

TEST(DurableAppend, ATrainerThatFindsTheFileJustCreatedWaitsForItsHeading)
{
    // Without hard links a trainer creates the file under its own name, holding the folder's lock
    // until heading and row are in. Another trainer that finds it empty in that instant must wait
    // and put its row below them, not at the top.
    TempFolder folder;
    const QByteArray path = encoded(folder.filePath(u"Bilanz.txt"_s));
    const int folderFd = ::open(encoded(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folderFd, 0);
    ASSERT_EQ(::flock(folderFd, LOCK_EX), 0);
    const int creator = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(creator, 0);

    auto other =
        std::async(std::launch::async, [&] { return appendDurably(path, heading, "zwei\r\n"); });
    // Room for the other trainer to reach the empty file; were it not to wait, it would write now.
    EXPECT_EQ(other.wait_for(300ms), std::future_status::timeout) << "did not wait";
    const QByteArray first = heading + row;
    const ssize_t written = ::write(creator, first.constData(), first.size());
    ::close(creator);
    ::close(folderFd); // before any assertion: the other trainer waits for it
    ASSERT_EQ(written, first.size());

    EXPECT_FALSE(other.get().has_value());
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading + row + "zwei\r\n");
}

TEST(DurableAppend, AnEmptyFileThatNobodyWritesGetsOnlyTheRow)
{
    // An existing file gets no heading, whatever it holds; a full disk leaves it as it was.
    TempFolder folder;
    const QString path = folder.write(u"Bilanz.txt"_s, "");
    const std::optional<AppendFailure> failure =
        appendDurably(encoded(path), heading, row, diskTaking(6));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->existingFileKept);
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), QByteArray());
    ASSERT_FALSE(appendDurably(encoded(path), heading, row).has_value());
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), row);
}

// Runs `append` in a child process that is killed with SIGKILL when it makes its first write,
// before or after the bytes went out; returns once the child has died.
void killedAtFirstWrite(const QByteArray &path, const CreationWay &way, bool afterTheBytes)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileSystemCalls calls = callsFor(way);
        calls.write = [afterTheBytes](int fd, const void *data, size_t size) -> ssize_t {
            if (afterTheBytes)
                (void)!::write(fd, data, size);
            ::kill(::getpid(), SIGKILL);
            return -1;
        };
        appendDurably(path, heading, row, calls);
        ::_exit(0);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the child never reached its first write";
        }
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

TEST(DurableAppend, AProcessKilledWhileCreatingTheFileLeavesNoFile)
{
    // Only the two ways that write the file before it gets its name can promise this.
    for (const CreationWay &way : {creationWays[0], creationWays[1]}) {
        for (const bool afterTheBytes : {false, true}) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(afterTheBytes ? "killed after writing" : "killed before writing");
            TempFolder folder;
            const QString path = folder.filePath(u"Bilanz.txt"_s);
            killedAtFirstWrite(encoded(path), way, afterTheBytes);
            EXPECT_FALSE(QFileInfo::exists(path))
                << "Bilanz.txt of " << QFileInfo(path).size() << " bytes left";
            if (way.anonymousTempFiles) {
                EXPECT_EQ(entriesOf(folder.path()), QStringList());
            }
            ASSERT_FALSE(appendDurably(encoded(path), heading, row).has_value());
            EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading + row);
        }
    }
}

// Each write waits a moment first, a different one for each writer, so that every writer has
// found no file before the first has finished creating it: the collision the test is about.
FileSystemCalls slowDisk(FileSystemCalls calls, int writer)
{
    calls.write = [writer](int fd, const void *data, size_t size) -> ssize_t {
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 300 * writer));
        return ::write(fd, data, size);
    };
    return calls;
}

TEST(DurableAppend, WritersRacingOnANewFileLoseNothing)
{
    // Each round, several writers find no file and create it at the same moment; the file must
    // end up with one heading at the top and every writer's row below it.
    const int writers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 4);
    const int rounds = 150;
    for (const CreationWay &way : creationWays) {
        SCOPED_TRACE(way.name);
        int lost = 0;
        for (int round = 0; round < rounds; ++round) {
            TempFolder folder;
            const QByteArray path = encoded(folder.filePath(u"Bilanz.txt"_s));
            std::latch start(writers);
            std::vector<std::future<std::optional<AppendFailure>>> results;
            for (int w = 0; w < writers; ++w) {
                results.push_back(std::async(std::launch::async, [&, w] {
                    start.arrive_and_wait();
                    return appendDurably(path, heading, "Zeile " + QByteArray::number(w) + "\r\n",
                                         slowDisk(callsFor(way), w));
                }));
            }
            for (auto &result : results)
                EXPECT_FALSE(result.get().has_value());

            const QByteArray contents = folder.read(u"Bilanz.txt"_s);
            QList<QByteArray> rows = contents.mid(heading.size()).split('\n');
            rows.removeLast(); // after the last line end
            std::sort(rows.begin(), rows.end());
            QList<QByteArray> expected;
            for (int w = 0; w < writers; ++w)
                expected.push_back("Zeile " + QByteArray::number(w) + "\r");
            if (!contents.startsWith(heading) || rows != expected) {
                ++lost;
                ADD_FAILURE() << "round " << round << ":\n" << contents.toStdString();
            }
        }
        EXPECT_EQ(lost, 0);
    }
}

TEST(DurableAppend, WhatIsNotARegularFileIsRefusedWithoutBlocking)
{
    struct Case {
        const char *name;
        mode_t expectedType;
        std::function<void(const QString &path, const TempFolder &folder)> make;
    };
    std::vector<int> toClose;
    const Case cases[] = {
        {"FIFO without a reader", S_IFIFO,
         [](const QString &path, const TempFolder &) {
             ASSERT_EQ(::mkfifo(encoded(path).constData(), 0666), 0);
         }},
        {"FIFO with a reader", S_IFIFO,
         [&toClose](const QString &path, const TempFolder &) {
             ASSERT_EQ(::mkfifo(encoded(path).constData(), 0666), 0);
             toClose.push_back(::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK));
         }},
        {"link to a device", S_IFCHR,
         [](const QString &path, const TempFolder &) {
             ASSERT_EQ(::symlink("/dev/null", encoded(path).constData()), 0);
         }},
        {"socket", S_IFSOCK,
         [&toClose](const QString &path, const TempFolder &) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray name = encoded(path);
             ASSERT_LT(static_cast<size_t>(name.size()), sizeof address.sun_path);
             std::copy(name.begin(), name.end(), address.sun_path);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
             toClose.push_back(fd);
         }},
        {"folder", S_IFDIR,
         [](const QString &path, const TempFolder &) { ASSERT_TRUE(QDir().mkdir(path)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.filePath(u"Bilanz.txt"_s);
        c.make(path, folder);
        auto result = std::async(std::launch::async,
                                 [&] { return appendDurably(encoded(path), heading, row); });
        if (result.wait_for(30s) != std::future_status::ready) {
            // Free the blocked open so the test can report instead of hanging.
            const int reader = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK);
            result.wait();
            ::close(reader);
            ADD_FAILURE() << "blocked";
            continue;
        }
        const std::optional<AppendFailure> failure = result.get();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind, AppendFailure::Kind::NotARegularFile);
        EXPECT_EQ(failure->fileType, c.expectedType);
        struct stat st {};
        ASSERT_EQ(::stat(encoded(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.expectedType) << "left in its place";
    }
    for (const int fd : toClose) {
        char byte;
        EXPECT_LE(::read(fd, &byte, 1), 0) << "nothing was written to it";
        ::close(fd);
    }
}

TEST(DurableAppend, ADanglingLinkIsNamedAndLeftAsItIs)
{
    TempFolder folder;
    const QString path = folder.filePath(u"Bilanz.txt"_s);
    const QByteArray target = encoded(folder.filePath(u"weg/Bilanz.txt"_s));
    ASSERT_EQ(::symlink(target.constData(), encoded(path).constData()), 0);
    const std::optional<AppendFailure> failure = appendDurably(encoded(path), heading, row);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, AppendFailure::Kind::DanglingLink);
    EXPECT_EQ(failure->linkTarget, target);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(entriesOf(folder.path()), QStringList{u"Bilanz.txt"_s});
}

TEST(DurableAppend, ALinkToARegularFileIsFollowed)
{
    TempFolder folder;
    const QString real = folder.write(u"echt.txt"_s, "alt\r\n");
    const QString path = folder.filePath(u"Bilanz.txt"_s);
    ASSERT_EQ(::symlink("echt.txt", encoded(path).constData()), 0);
    ASSERT_FALSE(appendDurably(encoded(path), heading, row).has_value());
    EXPECT_EQ(folder.read(u"echt.txt"_s), "alt\r\n" + row);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

// A small tmpfs of our own in a private mount namespace: a real full disk and a real read-only
// file system. Needs the right to mount (root in CI).
class SmallFileSystem : public ::testing::Test {
protected:
    TempFolder base;
    QString mountPoint = base.filePath(u"fs"_s);
    bool mounted = false;

    bool mount(unsigned long flags)
    {
        QDir().mkpath(mountPoint);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        mounted =
            ::mount("tmpfs", encoded(mountPoint).constData(), "tmpfs", flags, "size=64k") == 0;
        return mounted;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(encoded(mountPoint).constData(), MNT_DETACH);
    }

    // Fills the file system to its last byte with a file of its own.
    void fill()
    {
        const int fd =
            ::open(encoded(mountPoint + u"/fuellung"_s).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), block.size()) == block.size()) {
        }
        while (::write(fd, block.constData(), 1) == 1) {
        }
        ::close(fd);
    }
};

TEST_F(SmallFileSystem, AFullDiskWithSixBytesFreeKeepsTheOldBytes)
{
    if (!mount(0))
        GTEST_SKIP() << "no right to mount a tmpfs (needs root): " << std::strerror(errno);
    // The old file fills its first page but for six bytes; every other page is taken.
    const QString path = mountPoint + u"/Bilanz.txt"_s;
    const QByteArray before = heading + QByteArray(4096 - 6 - heading.size(), '.');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }
    fill();
    const std::optional<AppendFailure> failure = appendDurably(encoded(path), heading, row);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error, ENOSPC);
    EXPECT_TRUE(failure->existingFileKept);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SmallFileSystem, AFullDiskLeavesNoNewFile)
{
    if (!mount(0))
        GTEST_SKIP() << "no right to mount a tmpfs (needs root): " << std::strerror(errno);
    fill();
    for (const CreationWay &way : creationWays) {
        SCOPED_TRACE(way.name);
        const std::optional<AppendFailure> failure =
            appendDurably(encoded(mountPoint + u"/Bilanz.txt"_s), heading, row, callsFor(way));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->error, ENOSPC);
        EXPECT_EQ(entriesOf(mountPoint), QStringList{u"fuellung"_s});
    }
}

TEST_F(SmallFileSystem, AReadOnlyFileSystemIsReported)
{
    if (!mount(MS_RDONLY))
        GTEST_SKIP() << "no right to mount a tmpfs (needs root): " << std::strerror(errno);
    for (const CreationWay &way : creationWays) {
        SCOPED_TRACE(way.name);
        const std::optional<AppendFailure> failure =
            appendDurably(encoded(mountPoint + u"/Bilanz.txt"_s), heading, row, callsFor(way));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->error, EROFS);
    }
}

} // namespace
