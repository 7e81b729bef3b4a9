// SPDX-License-Identifier: GPL-3.0-or-later
// Bilanz.txt: its heading and rows byte for byte, appending, and failures that keep the file.
#include "scorelog/locale_clock.h"
#include "scorelog/score_log.h"

#include "support/fakes.h"
#include "support/full_disk.h"
#include "support/temp_files.h"

#include <QFile>
#include <QFileDevice>
#include <QRegularExpression>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <locale.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QByteArray wideHeading = crlfLines({
    "             Bilanz von Beugungstraining:",
    "             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "|   Datum    |  Uhrzeit   |   Punkte   | m\xF6gl Pkte |",
    "+------------+------------+------------+-----------+",
});

const QByteArray narrowHeading = crlfLines({
    "            Bilanz von Beugungstraining:",
    "            ~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "|  Datum   |  Uhrzeit   |   Punkte   | m\xF6gl Pkte |",
    "+----------+------------+------------+-----------+",
});

class ScoreLogFile : public ::testing::Test {
protected:
    TempFolder folder;
    FixedClock clock;
    ScoreLog log{folder.path(), clock};

    QByteArray contents() const { return folder.read(u"Bilanz.txt"_s); }
};

TEST_F(ScoreLogFile, NewFileWithATenCharacterDateIsTheExample)
{
    ASSERT_FALSE(log.appendScoreLine(u"12"_s, u"15"_s).has_value());
    const QByteArray expected =
        wideHeading + crlfLines({"| 21.12.2023 |  14:05:09  |     12     |     15    |"});
    EXPECT_EQ(contents(), expected);
    EXPECT_EQ(contents().size(), 248);
}

TEST_F(ScoreLogFile, NewFileWithAnEightCharacterDateIsNarrow)
{
    clock.texts.date = u"21.12.23"_s;
    ASSERT_FALSE(log.appendScoreLine(u"12"_s, u"15"_s).has_value());
    EXPECT_EQ(contents(),
              narrowHeading + crlfLines({"| 21.12.23 |  14:05:09  |     12     |     15    |"}));
}

TEST_F(ScoreLogFile, OtherDateLengthsGetTheNarrowHeadingAndAnUnchangedDate)
{
    for (const char16_t *date : {u"1.12.2023", u"21.12.2023."}) {
        EXPECT_EQ(scoreLogHeading(QString::fromUtf16(date)), narrowHeading);
        EXPECT_EQ(scoreLogRow({QString::fromUtf16(date), u"14:05:09"_s}, u"1"_s, u"3"_s),
                  "| " + QString::fromUtf16(date).toLatin1() +
                      " |  14:05:09  |      1     |      3    |\r\n");
    }
}

TEST_F(ScoreLogFile, ATimeOfAnotherLengthIsWrittenUnchanged)
{
    EXPECT_EQ(scoreLogRow({u"12/21/23"_s, u"02:05:09 PM"_s}, u"0"_s, u"0"_s),
              QByteArray("| 12/21/23 |  02:05:09 PM  |      0     |      0    |\r\n"));
}

TEST(ScoreLogRow, PointsAreRightAlignedInFourCharacters)
{
    struct Case {
        const char16_t *points;
        const char *field;
    };
    for (const Case &c : {Case{u"0", "   0"}, Case{u"-1", "  -1"}, Case{u"123", " 123"},
                          Case{u"1234", "1234"}, Case{u"-100", "-100"}}) {
        const QString points = QString::fromUtf16(c.points);
        EXPECT_EQ(scoreLogRow({u"21.12.2023"_s, u"14:05:09"_s}, points, points),
                  "| 21.12.2023 |  14:05:09  |   " + QByteArray(c.field) + "     |   " +
                      QByteArray(c.field) + "    |\r\n");
    }
}

TEST_F(ScoreLogFile, AnExistingFileGetsOnlyTheRowEvenWhenEmpty)
{
    folder.write(u"Bilanz.txt"_s, QByteArray());
    ASSERT_FALSE(log.appendScoreLine(u"0"_s, u"0"_s).has_value());
    EXPECT_EQ(contents(), QByteArray("| 21.12.2023 |  14:05:09  |      0     |      0    |\r\n"));
}

TEST_F(ScoreLogFile, ALastLineWithoutLineEndIsContinued)
{
    folder.write(u"Bilanz.txt"_s, QByteArray("alte Zeile"));
    ASSERT_FALSE(log.appendScoreLine(u"3"_s, u"3"_s).has_value());
    EXPECT_EQ(contents(),
              QByteArray("alte Zeile| 21.12.2023 |  14:05:09  |      3     |      3    |\r\n"));
}

TEST_F(ScoreLogFile, TwoRunsAppendTwoRows)
{
    ASSERT_FALSE(log.appendScoreLine(u"3"_s, u"3"_s).has_value());
    clock.texts.time = u"15:00:00"_s;
    ASSERT_FALSE(log.appendScoreLine(u"-1"_s, u"6"_s).has_value());
    EXPECT_EQ(contents(), wideHeading + crlfLines({
                                            "| 21.12.2023 |  14:05:09  |      3     |      3    |",
                                            "| 21.12.2023 |  15:00:00  |     -1     |      6    |",
                                        }));
}

TEST_F(ScoreLogFile, AReadOnlyFileKeepsItsBytesAndTheFailureNamesIt)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write to read-only files";
    const QByteArray before = wideHeading + "| alt |\r\n";
    const QString path = folder.write(u"Bilanz.txt"_s, before);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const std::optional<QString> failure = log.appendScoreLine(u"3"_s, u"3"_s);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(path)) << failure->toStdString();
    EXPECT_EQ(contents(), before);
}

TEST(ScoreLogFailure, AFolderInThePlaceOfTheFileIsReportedAndLeftAlone)
{
    // Fails for root as well: a folder cannot be opened for appending.
    TempFolder folder;
    FixedClock clock;
    QDir(folder.path()).mkdir(u"Bilanz.txt"_s);
    ScoreLog log(folder.path(), clock);
    const std::optional<QString> failure = log.appendScoreLine(u"3"_s, u"3"_s);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(log.path()));
    EXPECT_TRUE(QFileInfo(log.path()).isDir());
}

TEST(ScoreLogFailure, AMissingFolderIsReported)
{
    FixedClock clock;
    ScoreLog log(u"/nonexistent-folder-for-bilanz"_s, clock);
    EXPECT_TRUE(log.appendScoreLine(u"3"_s, u"3"_s).has_value());
}

// The failure box names the file and says in German what is wrong and whether the old content
// is kept, whatever the locale: the C library's texts are English under the C locale.
TEST(ScoreLogFailure, TheReasonIsGermanAndNamesTheFile)
{
    struct Case {
        const char *name;
        std::function<void(const TempFolder &, const QString &path)> make;
        QString reason; // %1: the folder
        bool oldContentKept;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"folder", [](const TempFolder &, const QString &path) { QDir().mkdir(path); },
         u"an ihrer Stelle steht ein Ordner"_s, false, false},
        {"FIFO",
         [](const TempFolder &, const QString &path) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
         },
         u"sie ist keine gewöhnliche Datei, sondern eine benannte Pipe (FIFO)"_s, false, false},
        {"device",
         [](const TempFolder &, const QString &path) {
             ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(path).constData()), 0);
         },
         u"sie ist keine gewöhnliche Datei, sondern ein Gerät"_s, false, false},
        {"dangling link",
         [](const TempFolder &, const QString &path) {
             ASSERT_EQ(::symlink("/nicht/da.txt", QFile::encodeName(path).constData()), 0);
         },
         u"sie ist eine symbolische Verknüpfung auf „/nicht/da.txt“, doch dieses Ziel gibt es nicht"_s,
         false, false},
        // Six bytes free: the row's write is cut short, the next one fails.
        {"full disk",
         [](const TempFolder &folder, const QString &) { folder.write(u"Bilanz.txt"_s, "alt"); },
         u"kein Platz mehr auf dem Datenträger"_s, true, false},
        {"read-only file",
         [](const TempFolder &folder, const QString &) {
             QFile::setPermissions(folder.write(u"Bilanz.txt"_s, "alt"), QFileDevice::ReadOwner);
         },
         u"keine Schreibberechtigung"_s, true, true},
        {"folder without write access",
         [](const TempFolder &folder, const QString &) {
             QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         u"keine Schreibberechtigung"_s, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) {
            std::cout << "skipped \"" << c.name << "\": root may write anywhere\n";
            continue;
        }
        TempFolder folder;
        FixedClock clock;
        ScoreLog log(folder.path(), clock,
                     c.name == std::string("full disk") ? diskTaking(6) : FileSystemCalls());
        c.make(folder, log.path());
        // Read only regular files: reading the FIFO would block the test itself.
        const auto contents = [&] {
            return QFileInfo(log.path()).isFile() ? folder.read(u"Bilanz.txt"_s) : QByteArray();
        };
        const QByteArray before = contents();
        const std::optional<QString> failure = log.appendScoreLine(u"3"_s, u"3"_s);
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, u"Die Punkte dieses Laufs konnten nicht in die Datei „%1“ geschrieben "
                            u"werden: %2."_s.arg(log.path(), c.reason) +
                                (c.oldContentKept ? u" Ihr bisheriger Inhalt ist unverändert."_s
                                                  : QString()));
        EXPECT_EQ(contents(), before);
    }
}

TEST(ScoreLogFailure, AMissingFolderIsNamed)
{
    FixedClock clock;
    ScoreLog log(u"/nonexistent-folder-for-bilanz"_s, clock);
    EXPECT_EQ(log.appendScoreLine(u"3"_s, u"3"_s),
              u"Die Punkte dieses Laufs konnten nicht in die Datei "
              u"„/nonexistent-folder-for-bilanz/Bilanz.txt“ geschrieben werden: der Ordner "
              u"„/nonexistent-folder-for-bilanz“ existiert nicht."_s);
}

TEST(LocaleClock, GermanAndCLocalesGiveTheirShortDateAndLongTime)
{
    // 2026-12-22 14:05:09 local time.
    std::tm moment{};
    moment.tm_year = 126;
    moment.tm_mon = 11;
    moment.tm_mday = 22;
    moment.tm_hour = 14;
    moment.tm_min = 5;
    moment.tm_sec = 9;
    moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);

    const DateTimeTexts c = formatDateTime(when, "C");
    EXPECT_EQ(c.date, u"12/22/26"_s);
    EXPECT_EQ(c.time, u"14:05:09"_s);
    EXPECT_EQ(scoreLogHeading(c.date), narrowHeading);

    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
    if (!german)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    freelocale(german);
    const DateTimeTexts de = formatDateTime(when, "de_DE.UTF-8");
    EXPECT_EQ(de.date, u"22.12.2026"_s);
    EXPECT_EQ(de.time, u"14:05:09"_s);
    EXPECT_EQ(scoreLogHeading(de.date), wideHeading);
}

} // namespace
