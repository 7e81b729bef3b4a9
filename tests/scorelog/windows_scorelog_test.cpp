// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows halves of the score log, run under wine: the row is appended whole or not at all
// with the Windows calls, trainers appending at once lose nothing, another program's hold on the
// file is waited for a bounded time, names outside the ANSI code page work, the date and time
// follow the regional settings, code page 1252 comes from the system, and the log goes to the
// roaming AppData when the program folder is not the user's.
#include "data/code_page_1252.h"
#include "scorelog/durable_append.h"
#include "scorelog/durable_append_windows.h"
#include "scorelog/file_system_name.h"
#include "scorelog/locale_clock.h"
#include "scorelog/score_log_location.h"

#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <io.h>
#include <latch>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <windows.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Runs the append, clock, code page and log location functions against the real system and
// compares the resulting bytes, texts or paths with written-out expectations. An append test makes
// its own TempFolder, passes the path through fileSystemName, may replace the write or the lock
// wait in a FileSystemCalls, and then reads the file back. heading and rowNumber supply the known
// bytes, so the expected content is a plain concatenation. appendDurably returns an empty optional
// on success, which is why a good append is checked with a FALSE assertion. The parameterised
// suites run one body for an existing and a new file, or for both kinds of hold.
const QByteArray heading = QByteArrayLiteral("Kopf\r\n");

// The closing bar keeps one row from being found inside another: "| Zeile 1 |" does not occur in
// "| Zeile 10 |", so counting a row in the file is exact.
QByteArray rowNumber(int i)
{
    return "| Zeile " + QByteArray::number(i) + " |\r\n";
}

// CreateFileW takes UTF-16, which is what a wstring holds on Windows; the native separators make
// the path one that any Windows call accepts.
std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

TEST(WindowsDurableAppend, ANewFileGetsTheHeadingOnceThenOnlyRows)
{
    TempFolder folder;
    const QString path = folder.filePath(u"Bilanz.txt"_s);
    ASSERT_FALSE(appendDurably(fileSystemName(path), heading, rowNumber(1)));
    // The file is there now, so this call may add the row only.
    ASSERT_FALSE(appendDurably(fileSystemName(path), heading, rowNumber(2)));
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading + rowNumber(1) + rowNumber(2));
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"Bilanz.txt"_s});
}

TEST(WindowsDurableAppend, AnExistingEmptyFileGetsNoHeading)
{
    TempFolder folder;
    // Zero bytes, but the file exists: the heading depends on whether the file is new, not on its
    // size.
    const QString path = folder.write(u"Bilanz.txt"_s, {});
    ASSERT_FALSE(appendDurably(fileSystemName(path), heading, rowNumber(1)));
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), rowNumber(1));
}

TEST(WindowsDurableAppend, AFolderNamedOutsideTheAnsiCodePageIsWrittenTo)
{
    TempFolder folder;
    // Ş has no place in code page 1252 while € and Ü do, so a path narrowed to that page on the
    // way to the system would name another folder.
    const QString path = folder.filePath(u"Şahin Ünal/Übungen €/Bilanz.txt"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_FALSE(appendDurably(fileSystemName(path), heading, rowNumber(1)));
    // Opened by the QString path and not by the converted name, so the check shows that the file
    // lies under exactly the name asked for.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), heading + rowNumber(1));
}

TEST(WindowsDurableAppend, TrainersAppendingAtOnceLoseNothing)
{
    TempFolder folder;
    const QByteArray path = fileSystemName(folder.filePath(u"Bilanz.txt"_s));
    constexpr int writers = 8;
    constexpr int rowsEach = 25;
    // Holds the threads until all eight have arrived, so that their first appends compete for
    // creating the file and writing the heading.
    std::latch start(writers);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        // w is copied because the loop changes it while the thread runs; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, w] {
            start.arrive_and_wait();
            // Each row gets a number of its own because r stays below 1000: writer 3, row 7 writes
            // 3007.
            for (int r = 0; r < rowsEach; ++r)
                EXPECT_FALSE(appendDurably(path, heading, rowNumber(w * 1000 + r)));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const QByteArray bytes = folder.read(u"Bilanz.txt"_s);
    ASSERT_TRUE(bytes.startsWith(heading));
    // Several writers may find the file missing at the same moment, yet only one of them may put
    // the heading in.
    EXPECT_EQ(bytes.count(heading), 1);
    for (int w = 0; w < writers; ++w) {
        for (int r = 0; r < rowsEach; ++r)
            EXPECT_EQ(bytes.count(rowNumber(w * 1000 + r)), 1) << w << ' ' << r;
    }
    // One line end for the heading and one for each row: 1 + 8 × 25 = 201.
    EXPECT_EQ(bytes.count("\r\n"), 1 + writers * rowsEach); // nothing torn or doubled
}

// A write the disk cuts short: the part that landed is cut off again.
struct ShortWriteCase {
    // Names the test case, both in the generated test name and in failure messages.
    const char *name;
    // True starts from a heading and one row, which must survive; false starts without a file, and
    // none may be left behind.
    bool existing;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; otherwise the parameter is printed as raw bytes.
void PrintTo(const ShortWriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class WindowsShortWrite : public testing::TestWithParam<ShortWriteCase> {};

TEST_P(WindowsShortWrite, LeavesTheOldBytesExactly)
{
    TempFolder folder;
    const QByteArray old = heading + rowNumber(1);
    const QString path =
        GetParam().existing ? folder.write(u"Bilanz.txt"_s, old) : folder.filePath(u"Bilanz.txt"_s);
    FileSystemCalls calls;
    // Copied before the member is replaced, so that the hook below still reaches the real write.
    const auto realWrite = calls.write;
    calls.write = [realWrite](int fd, const void *data, size_t size) -> ssize_t {
        // Row 2 has 13 bytes. A caller that keeps offering the rest asks for 13, 10, 7, 4 and then
        // 1, so 12 bytes have landed when the failure comes and there is something to cut off.
        if (size > 3)
            return realWrite(fd, data, 3);
        ::SetLastError(ERROR_DISK_FULL);
        // The reason travels in the Windows last error here; a later test reports it through errno
        // instead.
        return -1;
    };
    const std::optional<AppendFailure> failure =
        appendDurably(fileSystemName(path), heading, rowNumber(2), calls);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, AppendFailure::Kind::SystemError);
    EXPECT_EQ(failure->error, static_cast<int>(ERROR_DISK_FULL));
    // Says that putting the old state back worked, a separate matter from the failed write.
    EXPECT_FALSE(failure->restoreFailed);
    if (GetParam().existing) {
        EXPECT_TRUE(failure->existingFileKept);
        EXPECT_EQ(folder.read(u"Bilanz.txt"_s), old);
    } else {
        // Hidden files are listed too, so neither a partial log nor a temporary file can go
        // unnoticed.
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST(WindowsDurableAppend, AWriteHookThroughTheCRuntimeAppendsAtTheEnd)
{
    TempFolder folder;
    const QString path = folder.write(u"Bilanz.txt"_s, heading);
    FileSystemCalls calls;
    calls.write = [](int fd, const void *data, size_t size) -> ssize_t {
        // The hook neither seeks nor sets a mode. The exact comparison below therefore needs a
        // descriptor that writes at the end and in binary mode: in text mode "\r\n" would become
        // "\r\r\n".
        return ::_write(fd, data, static_cast<unsigned>(size));
    };
    ASSERT_FALSE(appendDurably(fileSystemName(path), heading, rowNumber(1), calls));
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading + rowNumber(1));
}

TEST(WindowsDurableAppend, AWriteHookThatSaysWhyInErrnoIsUnderstood)
{
    TempFolder folder;
    const QString path = folder.write(u"Bilanz.txt"_s, heading);
    FileSystemCalls calls;
    calls.write = [](int, const void *, size_t) -> ssize_t {
        // Only errno is set and the Windows last error is left alone, so the ERROR_DISK_FULL
        // expected below has to be derived from ENOSPC.
        errno = ENOSPC;
        return -1;
    };
    const std::optional<AppendFailure> failure =
        appendDurably(fileSystemName(path), heading, rowNumber(1), calls);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, static_cast<int>(ERROR_DISK_FULL));
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading);
}

// The generator's names become part of the test names, so they must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, WindowsShortWrite,
                         testing::Values(ShortWriteCase{"existing", true},
                                         ShortWriteCase{"new", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WindowsDurableAppend, AFolderInPlaceOfTheFileIsRefused)
{
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Bilanz.txt"_s));
    const std::optional<AppendFailure> failure =
        appendDurably(fileSystemName(folder.filePath(u"Bilanz.txt"_s)), heading, rowNumber(1));
    ASSERT_TRUE(failure);
    // A folder under the log's name has a kind of its own, apart from SystemError, and fileType
    // tells what was found there.
    EXPECT_EQ(failure->kind, AppendFailure::Kind::NotARegularFile);
    EXPECT_EQ(failure->fileType, S_IFDIR);
}

// Another program holding the file: opened without sharing (a spreadsheet) or locked (a trainer
// that hangs). The row waits as the lock wait says, then gives up and leaves the file as it was.
enum class Hold { NoSharing, Lock };

void PrintTo(Hold hold, std::ostream *os)
{
    *os << (hold == Hold::NoSharing ? "NoSharing" : "Lock");
}

class WindowsBusyFile : public testing::TestWithParam<Hold> {
protected:
    // Returns a handle the caller must close, or INVALID_HANDLE_VALUE if the open fails. Closing
    // it ends either kind of hold. It has to happen before the TempFolder goes, since the share
    // modes used here do not let others delete the file.
    HANDLE hold(const QString &path)
    {
        // Share mode 0 makes any other open for reading or writing fail. With both share flags the
        // other open succeeds and only the lock stands in the way. OPEN_EXISTING means the test
        // must write the file first.
        const HANDLE other =
            ::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                          GetParam() == Hold::NoSharing ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (other != INVALID_HANDLE_VALUE && GetParam() == Hold::Lock) {
            OVERLAPPED region{};
            // Together the two halves give the offset 0x7FFFFFFFFFFFFFFE, far past the content.
            // Windows allows a lock beyond the end of a file, and one there blocks no read or
            // write of the rows; it only meets a program that locks the same byte.
            region.Offset = 0xFFFFFFFE;
            region.OffsetHigh = 0x7FFFFFFF;
            EXPECT_TRUE(::LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &region));
        }
        return other;
    }
};

TEST_P(WindowsBusyFile, IsWaitedForTheBoundInShortPausesThenReported)
{
    TempFolder folder;
    const QByteArray old = heading + rowNumber(1);
    const QString path = folder.write(u"Bilanz.txt"_s, old);
    const HANDLE other = hold(path);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    FileSystemCalls calls;
    // 600 ms leave room for about 30 pauses of 20 ms. The test asks for more than five, so it
    // still passes when a sleep takes several times as long as requested.
    calls.lockWait.bound = std::chrono::milliseconds(600);
    calls.lockWait.pause = std::chrono::milliseconds(20);
    int pauses = 0;
    // The hook does the sleeping itself; returning true keeps the wait going.
    calls.lockWait.whileWaiting = [&pauses](const LockHolder &, std::chrono::milliseconds pause) {
        ++pauses;
        std::this_thread::sleep_for(pause);
        return true;
    };
    const auto before = std::chrono::steady_clock::now();
    const std::optional<AppendFailure> failure =
        appendDurably(fileSystemName(path), heading, rowNumber(2), calls);
    // Taken before the checks, and the handle is closed before them too: a failed assertion leaves
    // the function at once, and an unshared file could not be read back.
    const auto waited = std::chrono::steady_clock::now() - before;
    ::CloseHandle(other);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, AppendFailure::Kind::Locked);
    EXPECT_TRUE(failure->existingFileKept);
    EXPECT_GE(waited, calls.lockWait.bound);
    EXPECT_GT(pauses, 5); // the window answers between short tries
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), old);
}

TEST_P(WindowsBusyFile, StopsWaitingWhenTheWaitSaysSo)
{
    TempFolder folder;
    const QString path = folder.write(u"Bilanz.txt"_s, heading);
    const HANDLE other = hold(path);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    FileSystemCalls calls;
    // Refuses at the first question, so the append has to give up long before its bound.
    calls.lockWait.whileWaiting = [](const LockHolder &, std::chrono::milliseconds) {
        return false; // Esc in the note
    };
    const auto before = std::chrono::steady_clock::now();
    const std::optional<AppendFailure> failure =
        appendDurably(fileSystemName(path), heading, rowNumber(1), calls);
    ::CloseHandle(other);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, AppendFailure::Kind::Locked);
    // Only the hook was replaced, so this compares with the default bound.
    EXPECT_LT(std::chrono::steady_clock::now() - before, calls.lockWait.bound);
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading);
}

TEST_P(WindowsBusyFile, ARowGoesInOnceTheHoldEnds)
{
    TempFolder folder;
    const QString path = folder.write(u"Bilanz.txt"_s, heading);
    const HANDLE other = hold(path);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    // Lets go after half a second while the main thread waits inside appendDurably. No
    // FileSystemCalls is passed, so the default wait must outlast the 500 ms.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::CloseHandle(other);
    });
    const std::optional<AppendFailure> failure =
        appendDurably(fileSystemName(path), heading, rowNumber(1));
    // Joined before the checks, because destroying a thread that is still joinable ends the
    // program.
    release.join();
    EXPECT_FALSE(failure);
    EXPECT_EQ(folder.read(u"Bilanz.txt"_s), heading + rowNumber(1));
}

INSTANTIATE_TEST_SUITE_P(Holds, WindowsBusyFile, testing::Values(Hold::NoSharing, Hold::Lock),
                         [](const auto &info) {
                             return std::string(info.param == Hold::NoSharing ? "NoSharing"
                                                                              : "Lock");
                         });

TEST(WindowsLocaleClock, GermanSettingsGiveTheTenCharacterDateAndTheLongTime)
{
    // Months count from 0, so 11 is December. mktime reads the fields as local time, which makes
    // the expected texts independent of the machine's time zone.
    std::tm local{};
    local.tm_year = 2023 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 21;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    // Lets mktime find out whether summer time applies.
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    const DateTimeTexts german = formatDateTime(moment, "de_DE.UTF-8");
    EXPECT_EQ(german.date, u"21.12.2023"_s);
    EXPECT_EQ(german.time, u"14:05:09"_s);
    // "C" selects fixed settings with the month first, whatever the user's own settings are.
    const DateTimeTexts invariant = formatDateTime(moment, "C");
    EXPECT_EQ(invariant.date, u"12/21/2023"_s);
    EXPECT_EQ(invariant.time, u"14:05:09"_s);
}

TEST(WindowsCodePage1252, TheSystemConverterGivesTheCharactersBesideLatin1)
{
    // In Latin-1 the bytes 0x80 to 0x9f are control characters, so the first four tell the two
    // encodings apart; 0xf6 is ö in both.
    const QByteArray bytes("\x80\x8a\x9c\x9f\xf6", 5);
    EXPECT_EQ(decodeCodePage1252(bytes), u"€ŠœŸö"_s);
    EXPECT_EQ(encodeCodePage1252(u"€ŠœŸö"_s), bytes);
    // Not in the code page: a question mark, never a look-alike.
    EXPECT_EQ(encodeCodePage1252(u"Ş"_s), QByteArray("?"));
}

TEST(WindowsScoreLogLocation, AWritableProgramFolderHoldsTheLog)
{
    TempFolder folder;
    // The environment is empty: a writable program folder is enough and no user folder is needed.
    EXPECT_EQ(scoreLogPath(folder.path(), QProcessEnvironment()), folder.path() + u"/Bilanz.txt"_s);
}

TEST(WindowsScoreLogLocation, OtherwiseTheRoamingAppDataHoldsIt)
{
    TempFolder folder;
    QProcessEnvironment environment;
    environment.insert(u"APPDATA"_s, u"C:\\Users\\Schüler\\AppData\\Roaming"_s);
    // "fehlt" is never created, so it cannot take the log. The result comes back with forward
    // slashes although APPDATA was given with backslashes.
    EXPECT_EQ(scoreLogPath(folder.filePath(u"fehlt"_s), environment),
              u"C:/Users/Schüler/AppData/Roaming/beugungstraining/Bilanz.txt"_s);
    // Without APPDATA, the roaming folder Windows knows, never the Local one.
    const QString known = userScoreLogFolder(QProcessEnvironment());
    // Only the end is compared, since the beginning depends on the user running the test.
    EXPECT_TRUE(known.endsWith(u"/AppData/Roaming/beugungstraining"_s)) << known.toStdString();
}

// C:\Program Files is the installer's, as /usr is the package's: no new log goes there, even
// where the user may write to it (as under wine, or for an administrator).
TEST(WindowsScoreLogLocation, ProgramFilesGetsNoNewLog)
{
    const QString programFiles = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
    ASSERT_FALSE(programFiles.isEmpty());
    // The upper-case entry asks for a comparison without regard to case, the ".." entry for a path
    // resolved first, and the "X" entry for a match that ends at a folder boundary: "Program
    // FilesX" shares the prefix but is another folder.
    const std::vector<std::pair<QString, bool>> cases{
        {programFiles, true},
        {programFiles + u"/Beugungstraining"_s, true},
        {programFiles.toUpper() + u"/beugungstraining/"_s, true},
        {QDir::toNativeSeparators(programFiles + u"/Beugungstraining"_s), true},
        {programFiles + u"/../Users/Schueler/Beugungstraining"_s, false},
        {programFiles + u"X/Beugungstraining"_s, false},
        {u"D:/Beugungstraining"_s, false},
    };
    for (const auto &[folder, system] : cases)
        EXPECT_EQ(isSystemProgramFolder(folder), system) << folder.toStdString();

    // The process id keeps test runs going on at the same time out of each other's folder.
    const QString installed =
        programFiles + u"/Beugungstraining-Test-"_s + QString::number(::GetCurrentProcessId());
    // The test can create this folder, so the AppData path expected below results from where the
    // folder lies and not from missing rights.
    ASSERT_TRUE(QDir().mkpath(installed));
    QProcessEnvironment environment;
    environment.insert(u"APPDATA"_s, u"C:\\Users\\Schüler\\AppData\\Roaming"_s);
    EXPECT_EQ(scoreLogPath(installed, environment),
              u"C:/Users/Schüler/AppData/Roaming/beugungstraining/Bilanz.txt"_s);
    // A log an administrator placed there and left writable is still the one written.
    QFile placed(installed + u"/Bilanz.txt"_s);
    // An empty file will do: its presence alone turns the choice back to the program folder.
    ASSERT_TRUE(placed.open(QIODevice::WriteOnly));
    placed.close();
    EXPECT_EQ(scoreLogPath(installed, environment), installed + u"/Bilanz.txt"_s);
    QDir(installed).removeRecursively();
}

TEST(WindowsScoreLogLocation, ToolsBesideTheTrainerFindItsFolder)
{
    TempFolder folder;
    // The file only has to be there under the trainer's name; it is not run.
    folder.write(u"beugungstraining.exe"_s, "MZ");
    EXPECT_EQ(trainerProgramFolder(folder.path()), QDir::cleanPath(folder.path()));
    // No trainer lies in "build", so the answer is its "programm" subfolder, which need not exist
    // either.
    EXPECT_EQ(trainerProgramFolder(folder.filePath(u"build"_s)),
              QDir::cleanPath(folder.filePath(u"build/programm"_s)));
}

} // namespace
