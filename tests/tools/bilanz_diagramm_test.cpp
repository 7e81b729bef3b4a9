// SPDX-License-Identifier: GPL-3.0-or-later
// bilanz-diagramm: the German summary of a score log in either layout, lines it cannot read, and
// the PNG chart it draws.
#include "tools/tool_process.h"

#include "support/temp_files.h"

#include <QDateTime>
#include <QImage>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString builtProgram = QStringLiteral(BILANZ_DIAGRAMM_EXE);

// Without an argument the tool looks for the trainer's log beside itself and in the user's data
// folder: the tests run a copy with no trainer beside it and a data folder of their own, so a
// developer's own Bilanz.txt never answers in their place.
struct IsolatedTool {
    TempFolder folder;
    QString path = copyTool(builtProgram, folder.path(), u"bin"_s);
    QProcessEnvironment environment = [this] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_DATA_HOME"_s, folder.filePath(u"daten"_s));
        return env;
    }();
};

const IsolatedTool &isolated()
{
    static const IsolatedTool tool;
    return tool;
}

ToolRun runIsolated(const QStringList &arguments, const QString &workingFolder = {})
{
    return runTool(isolated().path, arguments, workingFolder, isolated().environment);
}

const QByteArray wideLog = crlfLines({
    "             Bilanz von Beugungstraining:",
    "             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "|   Datum    |  Uhrzeit   |   Punkte   | m\xF6gl Pkte |",
    "+------------+------------+------------+-----------+",
    "| 01.12.2023 |  17:30:00  |     20     |     30    |",
    "| 03.12.2023 |  18:00:00  |      0     |      0    |",
    "| 05.12.2023 |  16:45:10  |     27     |     30    |",
    "| 10.12.2023 |  19:02:33  |     -1     |      3    |",
    "| 12.12.2023 |  15:00:00  |     40     |     45    |",
    "| 21.12.2023 |  14:05:09  |     12     |     15    |",
});

// The same runs from a trainer under "de_DE" with a two-digit year, then the C locale; LF only.
const QByteArray narrowLog = "            Bilanz von Beugungstraining:\n"
                             "            ~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
                             "|  Datum   |  Uhrzeit   |   Punkte   | m\xF6gl Pkte |\n"
                             "+----------+------------+------------+-----------+\n"
                             "| 01.12.23 |  17:30:00  |     20     |     30    |\n"
                             "| 03.12.23 |  18:00:00  |      0     |      0    |\n"
                             "| 05.12.23 |  16:45:10  |     27     |     30    |\n"
                             "| 12/10/23 |  19:02:33  |     -1     |      3    |\n"
                             "| 12/12/23 |  15:00:00  |     40     |     45    |\n"
                             "| 12/21/23 |  14:05:09  |     12     |     15    |\n";

const char16_t summary[] = uR"(Bilanz.txt: 6 Läufe vom 01.12.2023 bis 21.12.2023

Läufe:                6
Punkte:               98
Mögliche Punkte:      123
Quote:                79,7 %
Bester Lauf:          05.12.2023  16:45:10  27 von 30 Punkten   90,0 %

Letzte fünf Läufe:
  03.12.2023  18:00:00   0 von  0 Punkten        –
  05.12.2023  16:45:10  27 von 30 Punkten   90,0 %
  10.12.2023  19:02:33  -1 von  3 Punkten  -33,3 %
  12.12.2023  15:00:00  40 von 45 Punkten   88,9 %
  21.12.2023  14:05:09  12 von 15 Punkten   80,0 %

Nicht lesbare Zeilen: 0
Diagramm:             verlauf.png (1200 × 675 Pixel)
)";

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

bool hasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

const QRgb runColour = qRgb(0x1f, 0x5f, 0xa8); // the fill of each run's dot

// With no arguments and no log of the trainer's, it reads Bilanz.txt in the current folder and
// writes verlauf.png there.
TEST(BilanzDiagramm, SummarisesALogInEitherLayoutTheSame)
{
    for (const QByteArray &log : {wideLog, narrowLog}) {
        TempFolder folder;
        folder.write(u"Bilanz.txt"_s, log);
        const ToolRun result = runIsolated({}, folder.path());
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(result.out), QString::fromUtf16(summary));

        const QImage chart(folder.filePath(u"verlauf.png"_s));
        ASSERT_FALSE(chart.isNull());
        EXPECT_EQ(chart.size(), QSize(1200, 675));
        EXPECT_GT(distinctColours(chart), 50);
        EXPECT_TRUE(hasColour(chart, runColour));
    }
}

TEST(BilanzDiagramm, CountsLinesItCannotReadAndGoesOn)
{
    TempFolder folder;
    const QString log = folder.write(
        u"alt.txt"_s, QByteArray("Meine Bilanz\r\n"
                                 "| 01.12.2023 |  17:30:00  |     20     |     30    |\r\n"
                                 "Notiz| 02.12.2023 |  17:30:00  |      3     |      3    |\r\n"
                                 "| gestern |  17:30:00  |      3     |      3    |\r\n"));
    const ToolRun result =
        runIsolated({log, u"-o"_s, folder.filePath(u"bild.png"_s)}, folder.path());
    EXPECT_EQ(result.exitCode, 0);
    const QString out = QString::fromUtf8(result.out);
    EXPECT_TRUE(out.startsWith(u"alt.txt: 2 Läufe vom 01.12.2023 bis 02.12.2023\n"_s))
        << result.out.data();
    EXPECT_TRUE(out.contains(u"\nPunkte:               23\n"_s));
    EXPECT_TRUE(out.contains(u"\nNicht lesbare Zeilen: 2 (Zeilen 1, 4)\n"_s));
    EXPECT_EQ(QImage(folder.filePath(u"bild.png"_s)).size(), QSize(1200, 675));
}

TEST(BilanzDiagramm, AnEmptyLogStillGivesASummaryAndAChartWithoutRuns)
{
    TempFolder folder;
    folder.write(u"Bilanz.txt"_s, QByteArray());
    const ToolRun result = runIsolated({}, folder.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.startsWith("Bilanz.txt: keine L\xC3\xA4ufe\n"));
    const QImage chart(folder.filePath(u"verlauf.png"_s));
    EXPECT_EQ(chart.size(), QSize(1200, 675));
    EXPECT_GT(distinctColours(chart), 10); // axes and labels
    EXPECT_FALSE(hasColour(chart, runColour));
}

TEST(BilanzDiagramm, AMissingLogOrAnUnwritableChartFails)
{
    TempFolder folder;
    const ToolRun missing = runIsolated({u"Bilanz.txt"_s}, folder.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Fehler: Die Datei Bilanz.txt wurde nicht gefunden.\n"))
        << missing.err.toStdString();
    EXPECT_EQ(missing.out, QByteArray());

    folder.write(u"Bilanz.txt"_s, wideLog);
    const ToolRun unwritable = runIsolated({u"-o"_s, u"fehlt/bild.png"_s}, folder.path());
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains("Fehler: Die Datei fehlt/bild.png kann nicht geschrieben "
                                        "werden: "))
        << unwritable.err.toStdString();
}

TEST(BilanzDiagramm, HelpIsInGerman)
{
    const ToolRun help = runIsolated({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(help.out).contains(u"-o, --ausgabe <DATEI>"_s))
        << help.out.toStdString();
}

TEST(BilanzDiagramm, WithoutAnArgumentItReadsTheLogInTheUsersDataFolder)
{
    // No trainer beside this copy, so the trainer's log is the one in the data folder.
    TempFolder elsewhere;
    TempFolder data;
    data.write(u"beugungstraining/Bilanz.txt"_s, wideLog);
    QProcessEnvironment env = isolated().environment;
    env.insert(u"XDG_DATA_HOME"_s, data.path());
    const ToolRun result = runTool(isolated().path, {}, elsewhere.path(), env);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(result.out), QString::fromUtf16(summary));
}

TEST(BilanzDiagramm, WithoutAnArgumentItReadsTheLogOfTheTrainerInstalledBesideIt)
{
    TempFolder prefix;
    const QString tool = copyTool(builtProgram, prefix.path(), u"bin"_s);
    const QString trainer = prefix.write(u"lib/beugungstraining/beugungstraining"_s, "#!/bin/sh\n");
    QFile::setPermissions(trainer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prefix.write(u"lib/beugungstraining/Bilanz.txt"_s, narrowLog);
    TempFolder elsewhere;
    elsewhere.write(u"Bilanz.txt"_s, "not the trainer's\n");
    const ToolRun result = runTool(tool, {}, elsewhere.path(), isolated().environment);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(result.out), QString::fromUtf16(summary));
}

TEST(BilanzDiagramm, ALogFoundNowhereIsReportedWithThePathsTried)
{
    TempFolder elsewhere;
    const ToolRun result = runIsolated({}, elsewhere.path());
    EXPECT_EQ(result.exitCode, 1);
    const QString err = QString::fromUtf8(result.err);
    EXPECT_TRUE(err.contains(u"Fehler: Die Bilanz wurde nicht gefunden. Gesucht in:\n"_s))
        << result.err.toStdString();
    EXPECT_TRUE(err.contains(
        u"\n  "_s + isolated().folder.filePath(u"daten/beugungstraining/Bilanz.txt"_s) + u'\n'))
        << result.err.toStdString();
    EXPECT_TRUE(err.contains(u"\n  "_s + elsewhere.filePath(u"Bilanz.txt"_s) + u'\n'))
        << result.err.toStdString();
}

// A file name is shown as text too: an escape in it does not reach the terminal.
TEST(BilanzDiagramm, ShowsControlCharactersInFileNamesEscaped)
{
    TempFolder folder;
    const ToolRun result = runIsolated({u"Bilanz\x1b[2J.txt"_s}, folder.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.err.contains('\x1b'));
    EXPECT_TRUE(result.err.contains("Bilanz\\x1b[2J.txt")) << result.err.toStdString();
}

// A log of `runs` rows, one every `step` seconds from 01.09.2024 08:00 on, in code page 1252 with
// CR LF; `possible` and `points` give each run's figures, whose rates are exact in binary.
QByteArray longLog(int runs, qint64 step, const std::function<std::pair<int, int>(int)> &figures)
{
    QByteArray log = wideLog.left(wideLog.indexOf("| 01.12.2023"));
    const QDateTime start(QDate(2024, 9, 1), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < runs; ++i) {
        const QDateTime when = start.addSecs(i * step);
        const auto [points, possible] = figures(i);
        log += "| " + when.toString(u"dd.MM.yyyy"_s).toLatin1() + " |  " +
               when.toString(u"HH:mm:ss"_s).toLatin1() + "  |   " +
               QByteArray::number(points).rightJustified(4) + "     |   " +
               QByteArray::number(possible).rightJustified(4) + "    |\r\n";
    }
    return log;
}

const QRgb rangeColour = qRgb(0xb4, 0xcb, 0xe6); // the range of a pixel column's runs

// The rows in another order: the last line a row, the others reversed in pairs.
QByteArray shuffledRows(const QByteArray &log)
{
    QList<QByteArray> lines = log.split('\n');
    lines.removeLast(); // after the last line end
    QList<QByteArray> heading = lines.mid(0, 4), rows = lines.mid(4);
    for (qsizetype i = 0; i + 1 < rows.size(); i += 2)
        rows.swapItemsAt(i, rows.size() - 1 - i);
    return (heading + rows).join('\n') + '\n';
}

// The mean height of the pixels of `colour` in columns [from, to), from the top.
double meanHeightOf(const QImage &image, QRgb colour, int from, int to)
{
    double sum = 0;
    int count = 0;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == colour) {
                sum += y;
                ++count;
            }
        }
    }
    return count ? sum / count : -1;
}

// Thousands of runs are more than the chart has pixel columns: each column shows the range of
// its runs and the line their mean, in the right place on the time axis whatever the order of
// the rows, and the summary counts every row.
TEST(BilanzDiagramm, ALongLogIsDrawnPerPixelColumn)
{
    // A year at 25 % to 75 %, then a year at 75 % to 100 %; the first run of each day scores
    // nothing possible (no rate).
    constexpr int runs = 30000;
    const QByteArray log = longLog(runs, 2 * 365 * 86400 / runs, [](int i) {
        if (i % 41 == 0)
            return std::pair{0, 0};
        const int quarter = i < runs / 2 ? 1 + i % 3 : 3 + i % 2;
        return std::pair{quarter * 3, 12};
    });
    TempFolder folder;
    const QString sorted = folder.write(u"sortiert.txt"_s, log);
    const QString shuffled = folder.write(u"gemischt.txt"_s, shuffledRows(log));
    const ToolRun result = runIsolated({sorted, u"-o"_s, u"a.png"_s}, folder.path());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString out = QString::fromUtf8(result.out);
    EXPECT_TRUE(out.startsWith(u"sortiert.txt: 30000 Läufe vom 01.09.2024 bis "_s))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"\nLäufe:                30000\n"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"\nNicht lesbare Zeilen: 0\n"_s));
    EXPECT_TRUE(out.contains(u"\nLetzte fünf Läufe:\n"_s));
    // The best run: 100 %, the latest of them.
    EXPECT_TRUE(out.contains(u"\nBester Lauf:          "_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"12 von 12 Punkten  100,0 %\n\nLetzte"_s)) << out.toStdString();

    const QImage chart(folder.filePath(u"a.png"_s));
    ASSERT_EQ(chart.size(), QSize(1200, 675));
    EXPECT_TRUE(hasColour(chart, rangeColour));
    // The mean line is lower on the chart (larger y) in the first year than in the second.
    const double firstYear = meanHeightOf(chart, runColour, 150, 550);
    const double secondYear = meanHeightOf(chart, runColour, 620, 1020);
    EXPECT_GT(firstYear, 0);
    EXPECT_GT(secondYear, 0);
    EXPECT_GT(firstYear - secondYear, 80) << firstYear << " " << secondYear;

    ASSERT_EQ(runIsolated({shuffled, u"-o"_s, u"b.png"_s}, folder.path()).exitCode, 0);
    EXPECT_EQ(QImage(folder.filePath(u"b.png"_s)), chart);
}

// Up to as many runs as pixel columns, a line runs through every run and each has its dot.
TEST(BilanzDiagramm, AsManyRunsAsPixelColumnsAreDrawnOneByOne)
{
    for (const auto &[runs, perColumn] : {std::pair{900, false}, std::pair{1100, true}}) {
        TempFolder folder;
        const QString log = folder.write(u"Bilanz.txt"_s, longLog(runs, 3600, [](int i) {
                                             return std::pair{i % 5, 4};
                                         }));
        ASSERT_EQ(runIsolated({log}, folder.path()).exitCode, 0);
        const QImage chart(folder.filePath(u"verlauf.png"_s));
        EXPECT_TRUE(hasColour(chart, runColour)) << runs;
        EXPECT_EQ(hasColour(chart, rangeColour), perColumn) << runs;
    }
}

TEST(BilanzDiagramm, NamesTheFirstTenUnreadableLines)
{
    TempFolder folder;
    QByteArray log;
    for (int i = 0; i < 12; ++i)
        log += "Notiz\r\n";
    log += "| 01.12.2023 |  17:30:00  |     20     |     30    |\r\n";
    folder.write(u"Bilanz.txt"_s, log);
    const ToolRun result = runIsolated({}, folder.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(
        QString::fromUtf8(result.out)
            .contains(u"\nNicht lesbare Zeilen: 12 (Zeilen 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, …)\n"_s))
        << result.out.toStdString();
}

// Run from su, cron or ssh, where XDG_RUNTIME_DIR is not set: --help and --version come alone.
TEST(BilanzDiagramm, HelpAndVersionComeWithoutQtWarnings)
{
    QProcessEnvironment bare;
#ifdef Q_OS_WIN
    // Windows finds the program's DLLs (Qt's, MinGW's) on PATH, and itself under SystemRoot.
    for (const QString &name : {u"PATH"_s, u"SystemRoot"_s})
        bare.insert(name, qEnvironmentVariable(qPrintable(name)));
#else
    bare.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
#endif
    for (const QString &option : {u"--help"_s, u"--version"_s}) {
        const ToolRun run = runTool(isolated().path, {option}, {}, bare);
        EXPECT_EQ(run.exitCode, 0) << option.toStdString();
        EXPECT_EQ(run.err, QByteArray()) << option.toStdString();
        EXPECT_FALSE(run.out.isEmpty());
    }
}

// Hand-edited numbers that no trainer writes: "inf" and "nan" are no points, a share beyond any
// run's is no rate, and rates of thousands of percent get an axis with a coarser step; the tool
// ends (it used to draw grid lines without end) and names what it could not read.
TEST(BilanzDiagramm, NumbersNoTrainerWritesNeitherHangNorBreakTheChart)
{
    TempFolder folder;
    folder.write(u"Bilanz.txt"_s,
                 crlfLines({"| 01.12.2023 |  17:30:00  |    inf     |      3    |",
                            "| 02.12.2023 |  17:30:00  |    nan     |      3    |",
                            "| 03.12.2023 |  17:30:00  |   1e300     |   1e-300    |",
                            "| 04.12.2023 |  17:30:00  |   9999     |      1    |",
                            "| 05.12.2023 |  17:30:00  |     12     |     15    |"}));
    const ToolRun result = runIsolated({}, folder.path());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString out = QString::fromUtf8(result.out);
    EXPECT_TRUE(out.startsWith(u"Bilanz.txt: 3 Läufe vom 03.12.2023 bis 05.12.2023\n"_s))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"\nNicht lesbare Zeilen: 2 (Zeilen 1, 2)\n"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"\nBester Lauf:          04.12.2023  17:30:00"_s))
        << out.toStdString();
    const QImage chart(folder.filePath(u"verlauf.png"_s));
    EXPECT_EQ(chart.size(), QSize(1200, 675));
    EXPECT_TRUE(hasColour(chart, runColour));
}

// The pixels of `colour` in columns [from, to) and rows [top, bottom), and the columns that have
// any there.
std::pair<int, int> pixelsOf(const QImage &image, QRgb colour, int from, int to, int top,
                             int bottom)
{
    int pixels = 0, columns = 0;
    for (int x = from; x < to; ++x) {
        int here = 0;
        for (int y = top; y < bottom; ++y)
            here += image.pixel(x, y) == colour;
        pixels += here;
        columns += here > 0;
    }
    return {pixels, columns};
}

// Per pixel column, the pale bar runs from the lowest to the highest rate of the runs the column
// covers and the line through their mean. Of every eight runs one is high and one low: a year at
// 25 % between 100 % and 0 %, then one at 50 % between 75 % and 25 %, gives bars over the whole
// height and a mean line at 31.25 %, then bars from 25 % to 75 % only and a mean line at 50 %.
// (The first year's runs are summed in short spans that are merged as the log goes on, the
// second's in the final spans.)
TEST(BilanzDiagramm, APixelColumnShowsTheLowestHighestAndMeanOfItsRuns)
{
    constexpr int runs = 20000;
    const QByteArray log = longLog(runs, 1440, [](int i) {
        const int kind = i % 8; // 7 high, 3 low
        if (i < runs / 2)
            return std::pair{kind == 7 ? 12 : kind == 3 ? 0 : 3, 12};
        return std::pair{kind == 7 ? 9 : kind == 3 ? 3 : 6, 12};
    });
    TempFolder folder;
    ASSERT_EQ(runIsolated({folder.write(u"Bilanz.txt"_s, log)}, folder.path()).exitCode, 0);
    const QImage chart(folder.filePath(u"verlauf.png"_s));
    ASSERT_EQ(chart.size(), QSize(1200, 675));
    // The plot runs from y 110 (100 %) to y 585 (0 %); the first year lies left of x 580, the
    // second right of x 590.
    const auto yOf = [](double rate) { return int(585 - rate * 4.75); };
    struct Half {
        int from, to;
        double lowest, highest, mean;
    };
    for (const Half &half : {Half{160, 560, 0, 100, 31.25}, Half{610, 1010, 25, 75, 50}}) {
        const int columns = half.to - half.from;
        const auto pale = [&](double high, double low) {
            return pixelsOf(chart, rangeColour, half.from, half.to, yOf(high), yOf(low) + 1);
        };
        EXPECT_GE(pale(half.highest, half.highest - 8).second, columns * 9 / 10) << half.from;
        EXPECT_GE(pale(half.lowest + 8, half.lowest).second, columns * 9 / 10) << half.from;
        EXPECT_EQ(pale(110, half.highest + 3).first, 0) << half.from;
        EXPECT_EQ(pale(half.lowest - 3, -10).first, 0) << half.from;
        EXPECT_NEAR(meanHeightOf(chart, runColour, half.from, half.to), yOf(half.mean), 4)
            << half.from;
        const auto line = [&](double high, double low) {
            return pixelsOf(chart, runColour, half.from, half.to, yOf(high), yOf(low) + 1).first;
        };
        EXPECT_EQ(line(110, half.mean + 10), 0) << half.from;
        EXPECT_EQ(line(half.mean - 10, -10), 0) << half.from;
    }
}

// The tick marks under the time axis: runs of dark pixels in the row just below it.
int tickMarks(const QImage &chart)
{
    constexpr int plotLeft = 100, plotRight = 1070, belowAxis = 588;
    int marks = 0;
    bool inMark = false;
    for (int x = plotLeft + 1; x < plotRight; ++x) {
        const bool dark = qGray(chart.pixel(x, belowAxis)) < 0x90;
        marks += dark && !inMark;
        inMark = dark;
    }
    return marks;
}

// However far apart the runs lie (a typo in a year can put one centuries away), the time axis
// gets a few dates, and working them out does not walk every day in between.
TEST(BilanzDiagramm, TheTimeAxisHasDatesForAnySpanOfTime)
{
    for (const char *last : {"08.12.2023", "21.12.2026", "21.12.2173", "31.12.9999"}) {
        TempFolder folder;
        folder.write(u"Bilanz.txt"_s,
                     "| 01.12.2023 |  17:30:00  |     20     |     30    |\r\n| "_ba + last +
                         " |  17:30:00  |     12     |     15    |\r\n"_ba);
        const ToolRun result = runIsolated({}, folder.path());
        ASSERT_EQ(result.exitCode, 0) << last << result.err.toStdString();
        const QImage chart(folder.filePath(u"verlauf.png"_s));
        ASSERT_EQ(chart.size(), QSize(1200, 675)) << last;
        const int marks = tickMarks(chart);
        EXPECT_GE(marks, 2) << last;
        EXPECT_LE(marks, 8) << last;
    }
}

} // namespace
