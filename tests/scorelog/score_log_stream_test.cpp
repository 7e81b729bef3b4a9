// SPDX-License-Identifier: GPL-3.0-or-later
// Reading Bilanz.txt as it goes: rows and line numbers come out the same wherever the pieces the
// file is read in end, a line longer than any row keeps the row at its end, and a read that
// fails part of the way says so.
#include "scorelog/score_log_reader.h"

#include <QBuffer>
#include <cstring>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

struct Collected final : ScoreLogSink {
    std::vector<ScoreRow> rows;
    std::vector<qint64> unreadable;
    void row(const ScoreRow &row) override { rows.push_back(row); }
    void unreadableLine(qint64 line) override { unreadable.push_back(line); }
};

Collected readAll(QIODevice &device)
{
    Collected collected;
    EXPECT_TRUE(readScoreLog(device, collected));
    return collected;
}

Collected readAll(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readAll(buffer);
}

QByteArray row(int points)
{
    return "| 21.12.2023 |  14:05:09  |   " + QByteArray::number(points).rightJustified(4) +
           "     |      3    |";
}

// Thousands of rows of changing length, so the line ends fall on every place of a piece.
TEST(ScoreLogStream, RowsAndLineNumbersDoNotDependOnWhereAPieceEnds)
{
    for (const QByteArray &lineEnd : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        QByteArray bytes = "Meine Bilanz" + lineEnd;
        constexpr int rows = 6000;
        for (int i = 0; i < rows; ++i)
            bytes += QByteArray(i % 7, ' ') + row(i % 1000) + lineEnd;
        const Collected read = readAll(bytes);
        EXPECT_EQ(read.unreadable, std::vector<qint64>{1}) << lineEnd.toHex().data();
        ASSERT_EQ(read.rows.size(), std::size_t(rows)) << lineEnd.toHex().data();
        for (int i = 0; i < rows; ++i) {
            ASSERT_EQ(read.rows[i].line, i + 2) << lineEnd.toHex().data();
            ASSERT_EQ(read.rows[i].points, i % 1000);
        }
    }
}

// CR at the last byte of a piece and its LF at the first byte of the next: one line end.
TEST(ScoreLogStream, ACrLfSplitBetweenTwoPiecesIsOneLineEnd)
{
    for (qsizetype crAt : {65535, 65536, 65534, 2 * 65536 - 1}) {
        const QByteArray bytes = QByteArray(crAt, 'x') + "\r\n" + row(7) + "\r\n" + row(8);
        const Collected read = readAll(bytes);
        EXPECT_EQ(read.unreadable, std::vector<qint64>{1}) << crAt;
        ASSERT_EQ(read.rows.size(), 2u) << crAt;
        EXPECT_EQ(read.rows[0].line, 2) << crAt;
        EXPECT_EQ(read.rows[1].line, 3) << crAt;
        EXPECT_EQ(read.rows[1].points, 8) << crAt;
    }
}

// A line of megabytes without a line end, as a damaged file may hold, still ends in a row.
TEST(ScoreLogStream, ARowAtTheEndOfAVeryLongLineIsRead)
{
    const QByteArray bytes = QByteArray(3 << 20, 'x') + row(5) + "\n" + row(6) + "\n";
    const Collected read = readAll(bytes);
    EXPECT_TRUE(read.unreadable.empty());
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].line, 1);
    EXPECT_EQ(read.rows[0].points, 5);
    EXPECT_EQ(read.rows[0].dateText, u"21.12.2023"_s);
    EXPECT_EQ(read.rows[1].line, 2);
}

// Hands out its bytes, then fails, as a file on a vanishing network share would.
class FailingDevice final : public QIODevice {
public:
    explicit FailingDevice(QByteArray bytes) : m_bytes(std::move(bytes)) { open(ReadOnly); }

protected:
    qint64 readData(char *data, qint64 room) override
    {
        if (m_bytes.isEmpty())
            return -1;
        const qint64 n = std::min<qint64>(room, m_bytes.size());
        std::memcpy(data, m_bytes.constData(), std::size_t(n));
        m_bytes.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

TEST(ScoreLogStream, AReadThatFailsPartOfTheWayIsReported)
{
    FailingDevice device(row(1) + "\r\n" + row(2) + "\r\n");
    Collected read;
    EXPECT_FALSE(readScoreLog(device, read));
    EXPECT_EQ(read.rows.size(), 2u); // what came before the failure
}

TEST(ScoreLogStream, TimesInEveryFormatTheTrainerWrites)
{
    const std::vector<std::pair<QByteArray, QTime>> cases{
        {"14:05:09", {14, 5, 9}},   {"9:05:09", {9, 5, 9}},
        {"09:05:09", {9, 5, 9}},    {"02:05:09 PM", {14, 5, 9}},
        {"12:00:00 AM", {0, 0, 0}}, {"14:05", {14, 5}},
        {"24:00:00", {}},           {"14:60:00", {}},
        {"1x:05:09", {}},           {"14:5:09", {}},
    };
    for (const auto &[text, time] : cases) {
        const Collected read =
            readAll("| 21.12.2023 |  " + text + "  |      3     |      3    |\r\n");
        ASSERT_EQ(read.rows.size(), 1u) << text.data();
        EXPECT_EQ(read.rows[0].time, time) << text.data();
    }
}

// "inf" and "nan" read as numbers in C, but no trainer writes them: such a line is no row.
TEST(ScoreLogStream, PointsMustBeFiniteNumbers)
{
    const Collected read = readAll("| 21.12.2023 |  14:05:09  |    inf     |      3    |\n"
                                   "| 21.12.2023 |  14:05:09  |      3     |    nan    |\n"
                                   "| 21.12.2023 |  14:05:09  |   1e300     |      3    |\n");
    EXPECT_EQ(read.unreadable, (std::vector<qint64>{1, 2}));
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].points, 1e300);
}

// The times a trainer writes are read by hand, quickly; each must come out as Qt's parser reads
// it, in 24-hour and 12-hour forms, with and without a leading zero, and near misses too.
TEST(ScoreLogStream, TimesReadAsQtsParserReadsThem)
{
    QStringList texts{u"13:05:09 PM"_s, u"0:05:09 AM"_s,  u"00:05:09 AM"_s, u"02:05:09 pm"_s,
                      u"2:5:09 PM"_s,   u"02:05:09 XM"_s, u"02:05:09PM"_s,  u"24:00:00"_s,
                      u"9:60:00"_s,     u"14:05"_s,       u"14:05:09 "_s,   u"x2:05:09 AM"_s};
    for (int hour = 0; hour < 24; ++hour) {
        const QTime time(hour, hour * 2 % 60, 59 - hour);
        for (const QString &format :
             {u"HH:mm:ss"_s, u"H:mm:ss"_s, u"hh:mm:ss AP"_s, u"h:mm:ss AP"_s})
            texts << time.toString(format);
    }
    QByteArray log;
    for (const QString &text : texts)
        log += "| 21.12.2023 |  " + text.toLatin1() + "  |     12     |     15    |\r\n";
    const Collected read = readAll(log);
    ASSERT_EQ(read.rows.size(), std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QTime expected;
        for (const QString &format : {u"H:mm:ss"_s, u"h:mm:ss AP"_s, u"H:mm"_s}) {
            expected = QTime::fromString(texts.at(i), format);
            if (expected.isValid())
                break;
        }
        EXPECT_EQ(read.rows.at(std::size_t(i)).time, expected) << texts.at(i).toStdString();
    }
}

// A date text is read once and then remembered, whether it is a date or not: repeated, each row
// still counts or is unreadable as on its own, also when texts of both kinds take turns.
TEST(ScoreLogStream, RepeatedDateTextsReadTheSameEachTime)
{
    const auto line = [](const char *date) -> QByteArray {
        return "| "_ba + date + " |  14:05:09  |     12     |     15    |\r\n";
    };
    QByteArray log;
    for (const char *date :
         {"21/12/2023", "21/12/2023", "12/21/23", "21/12/2023", "32.13.2023", "01.02.2024",
          "32.13.2023", "12/21/23", "gestern", "x", "y", "21/12/2023", "01.02.2024"})
        log += line(date);
    const Collected read = readAll(log);
    std::vector<qint64> lines;
    std::vector<QDate> dates;
    for (const ScoreRow &row : read.rows) {
        lines.push_back(row.line);
        dates.push_back(row.date);
    }
    EXPECT_EQ(lines, (std::vector<qint64>{3, 6, 8, 13}));
    EXPECT_EQ(dates, (std::vector<QDate>{QDate(2023, 12, 21), QDate(2024, 2, 1),
                                         QDate(2023, 12, 21), QDate(2024, 2, 1)}));
    EXPECT_EQ(read.unreadable, (std::vector<qint64>{1, 2, 4, 5, 7, 9, 10, 11, 12}));
}

} // namespace
