// SPDX-License-Identifier: GPL-3.0-or-later
// bilanz-diagramm --antworten: the error rates of one pupil's answer log or of a class's logs,
// the words missed most, lines it cannot read, and the bar chart.
#include "tools/tool_process.h"

#include "scorelog/answer_log.h"
#include "support/temp_files.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Runs the built program as a process of its own on answer logs and checks its exit code, its
// texts and the picture it draws. A test makes a Tool, writes logs into its folder with the
// trainer's own answerLogHeading and answerLogLine, calls run and compares the output. The
// expected lines are spelled out with their spaces, so a changed column width shows up as a
// failure.
const QString builtProgram = QStringLiteral(BILANZ_DIAGRAMM_EXE);

// The order of the members matters: path and environment are initialised from folder, which must
// therefore be declared first.
struct Tool {
    TempFolder folder;
    QString path = copyTool(builtProgram, folder.path(), u"bin"_s);
    // Starts from the inherited environment and points both data variables into the temporary
    // folder, so that the tests never depend on a log the user already has.
    QProcessEnvironment environment = [this] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The user's data folder: XDG_DATA_HOME on Linux, the roaming AppData on Windows.
        env.insert(u"XDG_DATA_HOME"_s, folder.filePath(u"daten"_s));
        env.insert(u"APPDATA"_s, QDir::toNativeSeparators(folder.filePath(u"daten"_s)));
        return env;
    }();

    // The program works in the temporary folder, so relative names such as "Antworten.txt" are
    // read and written there.
    ToolRun run(const QStringList &arguments) const
    {
        return runTool(path, arguments, folder.path(), environment);
    }
};

// A line as the trainer writes it: `typed` and `ticked` against rosa (f) in `caseName`.
QByteArray line(const QString &setName, const QString &nominative, const QString &caseName,
                const QString &right, const QString &typed, const QString &ticked, int points)
{
    AnswerRecord answer;
    answer.when = {u"21.12.2026"_s, u"14:05:09"_s};
    answer.course = u"/home/schueler/Latein.ind"_s;
    answer.setName = setName;
    // The gender is feminine for every word, even for dominus, so "f" is the right tick throughout
    // and "m" a wrong one.
    answer.word = {nominative, QString(), GenderCode::Feminine};
    answer.caseName = caseName;
    answer.rightForm = right;
    answer.typedForm = typed;
    answer.masculine = ticked.contains(u'm');
    answer.feminine = ticked.contains(u'f');
    answer.neuter = ticked.contains(u'n');
    // Taken as given and not worked out from the answer, so a caller has to pass points that fit.
    // In these tests 3 counts as right and 0, 1 or 2 as wrong.
    answer.points = points;
    return answerLogLine(answer);
}

TEST(BilanzDiagrammAnswers, ACLassesLogsGiveRatesPerCaseAndSetAndTheWordsMissedMost)
{
    Tool tool;
    const QString a = u"a-Deklination"_s;
    // Anna's log has three answers, two of them wrong; Ben's has two, one of them wrong, and a
    // line that is no answer. That makes 5 answers and 3 wrong, 60,0 %.
    tool.folder.write(
        u"anna/Antworten.txt"_s,
        answerLogHeading() +
            line(a, u"rosa"_s, u"Genitiv Plural"_s, u"rosarum"_s, u"rosorum"_s, u"f"_s, 1) +
            line(a, u"rosa"_s, u"Genitiv Plural"_s, u"rosarum"_s, u"rosarum"_s, u"f"_s, 3) +
            line(a, u"rosa"_s, u"Dativ Plural"_s, u"rosis"_s, u"rosis"_s, u"m"_s, 2));
    tool.folder.write(
        u"ben/Antworten.txt"_s,
        answerLogHeading() +
            line(a, u"rosa"_s, u"Genitiv Plural"_s, u"rosarum"_s, u"rosorum"_s, u"f"_s, 1) +
            line(u"o\x1b[2J"_s, u"dominus"_s, u"Genitiv Plural"_s, u"dominorum"_s, u"dominorum"_s,
                 u"f"_s, 3) +
            "kaputt\r\n");
    const QString anna = tool.folder.filePath(u"anna/Antworten.txt"_s);
    const QString ben = tool.folder.filePath(u"ben/Antworten.txt"_s);
    const ToolRun run = tool.run({u"--antworten"_s, anna, ben, u"-o"_s, u"klasse.png"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.startsWith(u"2 Dateien: 5 Antworten, davon 3 falsch (60,0 %)\n  "_s + anna +
                               u"\n  "_s + ben + u"\n"_s))
        << out.toStdString();
    // A case without answers is still listed, with a dash where a rate would need a division by
    // zero.
    EXPECT_TRUE(
        out.contains(u"  Genitiv Singular            0 Antworten         0 falsch        –\n"_s));
    // Both files add to this row: three answers for rosa, two of them wrong, and a right one for
    // dominus.
    EXPECT_TRUE(
        out.contains(u"  Genitiv Plural              4 Antworten         2 falsch   50,0 %\n"_s));
    // The form was right but the gender was not, which is enough to count as wrong.
    EXPECT_TRUE(
        out.contains(u"  Dativ Plural                1 Antwort           1 falsch  100,0 %\n"_s));
    EXPECT_TRUE(
        out.contains(u"  a-Deklination               4 Antworten         3 falsch   75,0 %\n"_s));
    EXPECT_TRUE(
        out.contains(u"  o\\x1b[2J                    1 Antwort           0 falsch    0,0 %\n"_s));
    // The same wrong form is added up across the files, hence 2× for „rosorum“. „rosis“ was the
    // right form, so the ticked m is shown to tell what was wrong. dominus was not missed and does
    // not appear.
    EXPECT_TRUE(
        out.contains(u"Am häufigsten verfehlt:\n  „rosa“ (a-Deklination): 3 von 4 falsch; "
                     u"gegeben: „rosorum“ (Genitiv Plural) 2×, „rosis“ (Dativ Plural, m) 1×\n\n"_s))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"Nicht lesbare Zeilen: 1 ("_s + ben + u", Zeile 4)\n"_s));
    // A raw escape character would let a set name control the terminal, so it may only appear
    // spelled out.
    EXPECT_FALSE(run.out.contains('\x1b'));
    EXPECT_EQ(QImage(tool.folder.filePath(u"klasse.png"_s)).size(), QSize(1200, 675));
}

// A count of one takes the singular, in the heading as in the columns, which stay in line; a
// "%1" in a set's name or a typed form is shown as typed.
TEST(BilanzDiagrammAnswers, OneAnswerIsSingularAndPercentSignsInNamesStayText)
{
    struct Case {
        int answers;
        const char *heading;
        const char *dativPlural;
        const char *set;
    };
    // No answers give a dash and an empty list, one takes the singular, two the plural; the texts
    // after the count must begin in the same column each time.
    const Case cases[] = {
        {0, "Antworten.txt: 0 Antworten, davon 0 falsch (–)\n",
         "  Dativ Plural                0 Antworten         0 falsch        –\n",
         "Fehlerquote je Satz:\n  (keine)\n"},
        {1, "Antworten.txt: 1 Antwort, davon 1 falsch (100,0 %)\n",
         "  Dativ Plural                1 Antwort           1 falsch  100,0 %\n",
         "  Satz %1                     1 Antwort           1 falsch  100,0 %\n"},
        {2, "Antworten.txt: 2 Antworten, davon 2 falsch (100,0 %)\n",
         "  Dativ Plural                2 Antworten         2 falsch  100,0 %\n",
         "  Satz %1                     2 Antworten         2 falsch  100,0 %\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers);
        // A new folder for each count, so no log or picture is left from the one before.
        Tool tool;
        QByteArray log = answerLogHeading();
        // "%1" and "%2" are the place markers of QString::arg, so a text built by repeated arg
        // calls could replace them inside the names.
        for (int i = 0; i < c.answers; ++i)
            log +=
                line(u"Satz %1"_s, u"rosa"_s, u"Dativ Plural"_s, u"rosis"_s, u"ros%2"_s, u"f"_s, 0);
        tool.folder.write(u"Antworten.txt"_s, log);
        const ToolRun run = tool.run({u"--antworten"_s, u"Antworten.txt"_s});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString out = QString::fromUtf8(run.out);
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.heading))) << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.dativPlural))) << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.set))) << out.toStdString();
        // Without answers no word was missed, so there is no such line to look for.
        if (c.answers > 0) {
            const QString n = QString::number(c.answers);
            EXPECT_TRUE(out.contains(u"  „rosa“ (Satz %1): "_s + n + u" von "_s + n +
                                     u" falsch; gegeben: „ros%2“ (Dativ Plural) "_s + n + u"×\n"_s))
                << out.toStdString();
        }
    }
}

// A line far longer than the trainer writes is counted, never held whole; the lines around it
// and a last line without its line end are read.
TEST(BilanzDiagrammAnswers, AnOverlongLineIsCountedAndTheRestRead)
{
    Tool tool;
    const QByteArray right =
        line(u"a"_s, u"rosa"_s, u"Dativ Plural"_s, u"rosis"_s, u"rosis"_s, u"f"_s, 3);
    QByteArray log = answerLogHeading() + right + QByteArray(3 << 20, 'x') + "\r\n" + right;
    // Takes away the last CR LF, so the final answer ends with the file.
    log.chop(2);
    tool.folder.write(u"Antworten.txt"_s, log);
    const ToolRun run = tool.run({u"--antworten"_s, u"Antworten.txt"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("Antworten.txt: 2 Antworten, davon 0 falsch (0,0 %)\n"));
    EXPECT_TRUE(run.out.contains("Nicht lesbare Zeilen: 1 (Antworten.txt, Zeile 3)\n"));
}

TEST(BilanzDiagrammAnswers, WithoutAFileItReadsTheLogBesideTheTrainersBilanz)
{
    Tool tool;
    // "daten" is where both data variables point, so the program finds this log without being
    // given a name.
    tool.folder.write(u"daten/beugungstraining/Antworten.txt"_s,
                      answerLogHeading() + line(u"a"_s, u"rosa"_s, u"Dativ Plural"_s, u"rosis"_s,
                                                u"rosis"_s, u"f"_s, 3));
    const ToolRun run = tool.run({u"--antworten"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("Antworten.txt: 1 Antwort, davon 0 falsch (0,0 %)\n"));
    EXPECT_TRUE(run.out.contains("Am häufigsten verfehlt:\n  (keine)\n"));
    // No -o was given, so the picture gets its default name in the working folder.
    EXPECT_TRUE(run.out.endsWith("Diagramm:             fehlerquote.png (1200 × 675 Pixel)\n"));
    EXPECT_TRUE(QFileInfo::exists(tool.folder.filePath(u"fehlerquote.png"_s)));
}

TEST(BilanzDiagrammAnswers, AMissingLogFailsAndHelpTellsOfTheOption)
{
    Tool tool;
    const ToolRun missing = tool.run({u"--antworten"_s, u"gibt-es-nicht.txt"_s});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Fehler: Die Datei gibt-es-nicht.txt wurde nicht gefunden."));
    // The data folder of this Tool was never created, so the search without a file name finds
    // nothing and has to say where it looked.
    const ToolRun none = tool.run({u"--antworten"_s});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("Fehler: Die Antworten wurden nicht gefunden. Gesucht in:"));
    const ToolRun help = tool.run({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--antworten"));
    EXPECT_TRUE(help.out.contains("Fehlerquote je Kasus und je Satz"));
}

} // namespace
