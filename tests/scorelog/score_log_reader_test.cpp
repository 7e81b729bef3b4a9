// SPDX-License-Identifier: GPL-3.0-or-later
// Reading Bilanz.txt back: what the writer wrote in either layout, hand-edited and foreign lines,
// rows that continue an unterminated line, and the date formats of the trainer's locales.
#include "scorelog/score_log.h"
#include "scorelog/score_log_reader.h"

#include "support/fakes.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// The fields are text rather than dates and numbers, so one run can carry 21.12.23 and the next
// 12/23/23, and the writer gets each spelling as it stands.
struct Run {
    QString date, time, points, possible;
};

// The file the writer itself makes from these runs.
QByteArray writtenLog(const std::vector<Run> &runs)
{
    TempFolder folder;
    FixedClock clock;
    ScoreLog log(folder.path(), clock);
    // The clock's texts are replaced before each append, so one log can hold rows of different
    // days and date formats.
    for (const Run &run : runs) {
        clock.texts = {run.date, run.time};
        // An empty optional means the row was written. EXPECT is used because gtest's ASSERT
        // macros return without a value and so don't compile in a function that returns one.
        EXPECT_FALSE(log.appendScoreLine(run.points, run.possible).has_value());
    }
    return folder.read(u"Bilanz.txt"_s);
}

TEST(ScoreLogReader, ReadsBackWhatTheWriterWroteInEitherLayout)
{
    // Only the first run's date changes between the two passes, from a four-digit to a two-digit
    // year; the later rows mix formats in both.
    for (const QString &first : {u"21.12.2023"_s, u"21.12.23"_s}) {
        const ScoreLogContents contents = readScoreLog(writtenLog({
            {first, u"14:05:09"_s, u"12"_s, u"15"_s},
            {u"22.12.2023"_s, u"09:00:01"_s, u"-1"_s, u"3"_s},
            {u"12/23/23"_s, u"23:59:59"_s, u"12345"_s, u"99999"_s},
            {u"24.12.23"_s, u"08:15:00"_s, u"0"_s, u"0"_s},
        }));
        EXPECT_TRUE(contents.unreadableLines.empty()) << first.toStdString();
        // ASSERT stops the test here, since the indexing below would run past the end of a shorter
        // vector.
        ASSERT_EQ(contents.rows.size(), 4u);
        const ScoreRow &row = contents.rows[0];
        // Line numbers count from 1 and include the heading: four lines stand before the first row
        // in either layout.
        EXPECT_EQ(row.line, 5);
        EXPECT_EQ(row.dateText, first);
        EXPECT_EQ(row.timeText, u"14:05:09"_s);
        EXPECT_EQ(row.date, QDate(2023, 12, 21));
        EXPECT_EQ(row.time, QTime(14, 5, 9));
        EXPECT_EQ(row.points, 12);
        EXPECT_EQ(row.possiblePoints, 15);
        EXPECT_EQ(contents.rows[1].points, -1);
        EXPECT_EQ(contents.rows[2].date, QDate(2023, 12, 23));
        EXPECT_EQ(contents.rows[2].points, 12345);
        EXPECT_EQ(contents.rows[2].possiblePoints, 99999);
        // moment() joins the row's date and time into one UTC value, so the result doesn't depend
        // on the time zone of the machine.
        EXPECT_EQ(contents.rows[3].moment(), QDateTime(QDate(2023, 12, 24), QTime(8, 15), Qt::UTC));
    }
}

TEST(ScoreLogReader, CountsForeignLinesAndReadsRowsThatContinueAnUnterminatedLine)
{
    const QByteArray bytes =
        "Meine Bilanz\n"                                                              // 1
        "\n"                                                                          // 2
        "Notiz ohne Zeilenende| 21.12.2023 |  14:05:09  |     12     |     15    |\n" // 3
        "| 21.12.2023 |  14:05:09  |     zw     |     15    |\n"                      // 4
        "| 1. Advent |  14:05:09  |      3     |      3    |\n"                       // 5
        "   \t\n"                                                                     // 6
        "| 22.12.2023 |  02:05:09 PM  |      6     |      9    |";                    // 7
    const ScoreLogContents contents = readScoreLog(bytes);
    EXPECT_EQ(contents.unreadableLines, (std::vector<int>{1, 4, 5}));
    ASSERT_EQ(contents.rows.size(), 2u);
    // The row counts although a note stands before its first bar, and it takes the number of the
    // line they share.
    EXPECT_EQ(contents.rows[0].line, 3);
    EXPECT_EQ(contents.rows[0].dateText, u"21.12.2023"_s);
    EXPECT_EQ(contents.rows[0].points, 12);
    EXPECT_EQ(contents.rows[1].line, 7);
    // The last line has no line end and is still read; its 02:05:09 PM becomes 14:05:09.
    EXPECT_EQ(contents.rows[1].time, QTime(14, 5, 9));
}

TEST(ScoreLogReader, ATimeInAnUnknownFormatKeepsTheRowAtMidnight)
{
    const ScoreLogContents contents =
        readScoreLog("| 21.12.2023 |  14 Uhr 5  |      3     |      3    |\r\n");
    ASSERT_EQ(contents.rows.size(), 1u);
    // Unlike a bad date, a bad time doesn't cost the row: the time stays invalid and moment()
    // falls back to 00:00.
    EXPECT_FALSE(contents.rows[0].time.isValid());
    EXPECT_EQ(contents.rows[0].moment(), QDateTime(QDate(2023, 12, 21), QTime(0, 0), Qt::UTC));
}

// The literal is split before its "e" because a hex escape takes in every hex digit that follows,
// so \xDFe would be one escape.
TEST(ScoreLogReader, SkipsCodePage1252HeadingsWhereverTheyStand)
{
    // Two logs pasted together: the second heading is no foreign line.
    const QByteArray bytes = writtenLog({{u"21.12.2023"_s, u"14:05:09"_s, u"1"_s, u"3"_s}}) +
                             writtenLog({{u"21.12.23"_s, u"14:05:09"_s, u"2"_s, u"3"_s}}) +
                             "Gr\xFC\xDF"
                             "e\r\n";
    const ScoreLogContents contents = readScoreLog(bytes);
    EXPECT_EQ(contents.rows.size(), 2u);
    EXPECT_EQ(contents.unreadableLines, std::vector<int>{11});
}

TEST(ScoreLogDate, ReadsTheShortDateFormatsOfTheTrainersLocales)
{
    // Dots put the day first, slashes the month, so 21/12/23 would need a month 21 and gives the
    // invalid date {}. Two-digit years fall in the 2000s: 23 is 2023.
    const std::vector<std::pair<QString, QDate>> cases{
        {u"21.12.2023"_s, {2023, 12, 21}},
        {u"21.12.23"_s, {2023, 12, 21}},
        {u"1.2.2024"_s, {2024, 2, 1}},
        {u"12/21/23"_s, {2023, 12, 21}},
        {u"12/21/2023"_s, {2023, 12, 21}},
        {u"2023-12-21"_s, {2023, 12, 21}},
        {u"02/29/24"_s, {2024, 2, 29}},
        {u"21/12/23"_s, {}},
        {u"31.02.2023"_s, {}},
        {u"heute"_s, {}},
        {u""_s, {}},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the printed text tells which one
    // failed.
    for (const auto &[text, date] : cases)
        EXPECT_EQ(scoreLogDate(text), date) << text.toStdString();
}

} // namespace
