// SPDX-License-Identifier: GPL-3.0-or-later
// Antworten.txt: one line per checked question, written with the score row when the run ends;
// a field never splits a line or a column; the file's faults are those of Bilanz.txt.
#include "scorelog/answer_log.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/trainer_harness.h"
#include "ui/qt_prompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace beugung;

namespace {

// Answers questions in the trainer, ends the run and compares the written answer file byte for
// byte, next to the score file and the repeat course that the same ending produces. Most tests use
// the harness with a fixed clock and recorded boxes; a few drive AnswerLog directly, where
// record() collects answers and writeRun() appends them and returns a message on failure. The
// locking tests need real message boxes and a second process, because there the window has to keep
// responding while the file is waited for.
const QByteArray bom = "\xEF\xBB\xBF";
// Twelve columns separated by tabs. The tests address them by position, counted from 0, so
// "Eingabe" is field 8.
const QByteArray headingLine = "Datum\tUhrzeit\tKurs\tSatz\tNominativ\tKasus\tRichtige Form\t"
                               "Richtiges Geschlecht\tEingabe\tAngekreuzt\tTipp\tPunkte\r\n";

// One question on the real window: rosa (f) in case `caseIndex`, answered by typing `typed`,
// pressing the gender keys and, if asked, "Tipp" first.
struct Answer {
    const char *name;
    int caseIndex;
    QString typed;
    std::vector<Qt::Key> genderKeys;
    bool hint;
    QByteArray line; // after date, time and course
};

// One set with one word, so a question draws a word and a case but no set. The quotes keep the
// comma inside the set name from splitting the index line.
QString writeCourse(const TempFolder &folder)
{
    folder.write(u"a.txt"_s,
                 crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"}));
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f"}));
    return folder.write(u"k.ind"_s, crlfLines({"a.txt,\"a-Deklination, Feminina\",w.txt"}));
}

void ask(TrainerHarness &t, const Answer &answer)
{
    // Any value from 0 up to 1 selects the only word; the second one decides the case.
    t.random.values = {0.5f, pick(answer.caseIndex, 10)};
    t.window.cmdNeu->click();
    if (answer.hint)
        t.key(Qt::Key_T, Qt::AltModifier);
    t.type(answer.typed);
    for (const Qt::Key key : answer.genderKeys)
        t.key(key);
    t.key(Qt::Key_Return);
    // Korrektur is enabled unless the answer earned full points. It must be used then, or the next
    // click on Neue Frage would hit a disabled button.
    if (t.window.cmdKorr->isEnabled())
        t.key(Qt::Key_F7);
}

TEST(AnswerLog, EachOutcomeOfTheCheckGivesItsLine)
{
    // Covers the ways a line can differ: several ticks are joined with a slash, no tick leaves an
    // empty field between two tabs, the hint is "ja" or "nein", and the last column holds the
    // points of that question, not the running total. The typed "-rosae" gets an apostrophe in
    // front.
    const Answer answers[] = {
        {"right",
         4,
         u"rosam"_s,
         {Qt::Key_F2},
         false,
         "rosa\tAkkusativ Singular\trosam\tf\trosam\tf\tnein\t3"},
        {"wrong form",
         7,
         u"rosorum"_s,
         {Qt::Key_F2},
         false,
         "rosa\tGenitiv Plural\trosarum\tf\trosorum\tf\tnein\t1"},
        {"wrong gender",
         2,
         u"rosae"_s,
         {Qt::Key_F1, Qt::Key_F3},
         false,
         "rosa\tGenitiv Singular\trosae\tf\trosae\tm/n\tnein\t2"},
        {"both wrong",
         10,
         u"rosibus"_s,
         {},
         false,
         "rosa\tAblativ Plural\trosis\tf\trosibus\t\tnein\t0"},
        {"right with the hint",
         1,
         u"rosa"_s,
         {Qt::Key_F2},
         true,
         "rosa\tNominativ Singular\trosa\tf\trosa\tf\tja\t2"},
        {"both wrong with the hint",
         3,
         u"-rosae"_s,
         {Qt::Key_F1, Qt::Key_F2},
         true,
         "rosa\tDativ Singular\trosae\tf\t'-rosae\tm/f\tja\t-1"},
    };
    TrainerHarness t{TrainerHarness::WithAnswerLog{}};
    const QString course = writeCourse(t.folder);
    t.start(course);
    for (const Answer &answer : answers)
        ask(t, answer);
    t.window.cmdEnd->click();

    EXPECT_TRUE(t.prompts.boxes.size() == 2u) << "two hint boxes, no failure box";
    QByteArray expected = bom + headingLine;
    // The clock stands still, so date and time are the same in every line. Course path and set
    // name are shared as well, which is why the table's text begins with the nominative.
    for (const Answer &answer : answers)
        expected += "21.12.2023\t14:05:09\t" + course.toUtf8() + "\ta-Deklination, Feminina\t" +
                    answer.line + "\r\n";
    EXPECT_EQ(t.folder.read(u"Antworten.txt"_s), expected);
    // 3 + 1 + 2 + 0 + 2 - 1 = 7, out of 6 * 3 = 18 as the score row below has it.
    EXPECT_EQ(t.window.lblPunkte->text(), u"7"_s);
    // Beside the course: the two logs and the repeat course, nothing left behind.
    EXPECT_EQ(QDir(t.folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{u"Antworten.txt"_s, u"Bilanz.txt"_s, u"Wiederholung"_s,
                           u"Wiederholung.ind"_s, u"a.txt"_s, u"k.ind"_s, u"w.txt"_s}));
    // Bilanz.txt is as it always was.
    EXPECT_TRUE(t.folder.read(u"Bilanz.txt"_s)
                    .endsWith("| 21.12.2023 |  14:05:09  |      7     |     18    |\r\n"));
}

// The score row is written even for a run without a question, while the answer file is not
// created, not even with a heading alone.
TEST(AnswerLog, ARunWithoutAnswersWritesNoFile)
{
    TrainerHarness t{TrainerHarness::WithAnswerLog{}};
    t.start(writeCourse(t.folder));
    t.window.cmdEnd->click();
    EXPECT_TRUE(QFileInfo::exists(t.folder.filePath(u"Bilanz.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(t.folder.filePath(u"Antworten.txt"_s)));
}

TEST(AnswerLog, ATypedTabOrLineEndStaysInItsField)
{
    TrainerHarness t{TrainerHarness::WithAnswerLog{}};
    t.start(writeCourse(t.folder));
    t.random.values = {0.5f, pick(2, 10)};
    t.window.cmdNeu->click();
    t.window.txtLösung->setText(u"ro\tsae\r\nx\\t"_s); // pasted
    t.key(Qt::Key_Return);
    t.window.cmdEnd->click();
    const QList<QByteArray> lines = t.folder.read(u"Antworten.txt"_s).split('\n');
    // Splitting at the line feed gives heading, answer and the empty rest after the final line
    // end. A line feed written raw from the typed text would make four.
    ASSERT_EQ(lines.size(), 3); // heading, the answer, nothing after the last CR LF
    const QList<QByteArray> fields = lines[1].split('\t');
    ASSERT_EQ(fields.size(), answerLogColumns);
    // The real tab, CR and LF become two characters each. The typed backslash is doubled, so the
    // text \t that the user entered stays distinct from a tab.
    EXPECT_EQ(fields[8], "ro\\tsae\\r\\nx\\\\t");
    EXPECT_EQ(answerLogFieldText(QString::fromUtf8(fields[8])), u"ro\tsae\r\nx\\t"_s);
}

TEST(AnswerLogField, EscapesWhatWouldSplitALineOrBecomeAFormula)
{
    const struct {
        QString text;
        QString field;
    } cases[] = {
        {u"rosae"_s, u"rosae"_s},
        {u"a\tb"_s, u"a\\tb"_s},
        {u"a\r\nb"_s, u"a\\r\\nb"_s},
        {u"C:\\x"_s, u"C:\\\\x"_s},
        {u"\x1b[31m"_s, u"\\x1b[31m"_s},
        {u"a\u2028b\u0085"_s, u"a\\u2028b\\x85"_s},
        {u"\ufeffo"_s, u"\\ufeffo"_s},
        {u"=HYPERLINK(1)"_s, u"'=HYPERLINK(1)"_s},
        {u"+1"_s, u"'+1"_s},
        {u"@x"_s, u"'@x"_s},
        {u"'s"_s, u"''s"_s},
        {u"a=b"_s, u"a=b"_s},
        {u"Übung ë"_s, u"Übung ë"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(answerLogField(c.text), c.field);
        EXPECT_EQ(answerLogFieldText(c.field), c.text);
    }
}

TEST(AnswerLog, TwoRunsShareOneHeading)
{
    TempFolder folder;
    FixedClock clock;
    for (int run = 0; run < 2; ++run) {
        // A new object per pass, as in separate runs: whether the heading is needed has to be seen
        // from the file, not remembered.
        AnswerLog log(folder.path(), clock);
        AnswerRecord answer;
        answer.word = {u"rosa"_s, u"ros"_s, GenderCode::Feminine};
        answer.points = 3;
        log.record(answer);
        EXPECT_EQ(log.writeRun(), std::nullopt);
    }
    const QByteArray text = folder.read(u"Antworten.txt"_s);
    EXPECT_TRUE(text.startsWith(QByteArray(bom + headingLine)));
    EXPECT_EQ(text.count(headingLine), 1);
    // One heading and two answers.
    EXPECT_EQ(text.count("\r\n"), 3);
}

// The file's faults are the score log's, through the same append: a full disk leaves the old
// bytes and the box names the file; the repeat course is not touched then.
TEST(AnswerLogFailure, AFullDiskKeepsTheOldBytesAndNamesTheFile)
{
    TempFolder folder;
    FixedClock clock;
    const QByteArray old = bom + headingLine + "alt\r\n";
    folder.write(u"Antworten.txt"_s, old);
    // The shortage is brought about through the file calls handed to the log, so no real disk has
    // to be filled.
    const FileSystemCalls calls = diskTaking(10);
    AnswerLog log(folder.path(), clock, calls);
    AnswerRecord answer;
    answer.word = {u"rosa"_s, u"ros"_s, GenderCode::Feminine};
    log.record(answer);
    // writeRun() returns the sentence for the user. Its claim that the old content is unchanged is
    // checked against the bytes right after.
    EXPECT_EQ(log.writeRun(),
              u"Die Antworten dieses Laufs konnten nicht in die Datei „%1“ geschrieben werden: "
              u"kein Platz mehr auf dem Datenträger. Ihr bisheriger Inhalt ist unverändert."_s.arg(
                  log.path()));
    EXPECT_EQ(folder.read(u"Antworten.txt"_s), old);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"Wiederholung.ind"_s)));
}

TEST(AnswerLogFailure, TheShutDownBoxNamesTheLogAndTheScoreRowIsStillWritten)
{
    TrainerHarness t{TrainerHarness::WithAnswerLog{}};
    // A folder under the log's name makes the file impossible to write. Nothing existed there to
    // preserve, so the message says nothing about earlier content.
    QDir(t.folder.path()).mkdir(u"Antworten.txt"_s);
    t.start(writeCourse(t.folder));
    ask(t, {"right", 4, u"rosam"_s, {Qt::Key_F2}, false, {}});
    t.window.cmdEnd->click();
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_EQ(t.prompts.boxes[0].kind, u"error"_s);
    EXPECT_EQ(t.prompts.boxes[0].text,
              u"Die Antworten dieses Laufs konnten nicht in die Datei „%1“ geschrieben werden: an "
              u"ihrer Stelle steht ein Ordner."_s.arg(t.folder.filePath(u"Antworten.txt"_s)));
    // The answer log's failure does not hold back the score row, 3 of 3, nor the end of the
    // process below.
    EXPECT_TRUE(t.folder.read(u"Bilanz.txt"_s).endsWith("|      3     |      3    |\r\n"));
    EXPECT_EQ(t.processEnds, 1);
}

TEST(AnswerLogFailure, BothFilesFailingGiveOneBoxNamingBoth)
{
    TrainerHarness t{TrainerHarness::WithAnswerLog{}};
    QDir(t.folder.path()).mkdir(u"Antworten.txt"_s);
    QDir(t.folder.path()).mkdir(u"Bilanz.txt"_s);
    t.start(writeCourse(t.folder));
    ask(t, {"right", 4, u"rosam"_s, {Qt::Key_F2}, false, {}});
    t.window.cmdEnd->click();
    // Both failures are gathered into one box, so the user has a single message to dismiss at
    // closing.
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_TRUE(t.prompts.boxes[0].text.contains(t.folder.filePath(u"Bilanz.txt"_s)));
    EXPECT_TRUE(t.prompts.boxes[0].text.contains(t.folder.filePath(u"Antworten.txt"_s)));
}

TEST(AnswerLog, TheLostDisplayPathWritesTheAnswersOnce)
{
    TrainerHarness t{TrainerHarness::WithAnswerLog{}};
    t.start(writeCourse(t.folder));
    ask(t, {"right", 4, u"rosam"_s, {Qt::Key_F2}, false, {}});
    // Two calls and then a normal close: the answers may be written by the first alone. A repeat
    // would add a third line to the heading and the answer.
    t.trainer.writeScoreLineAtExit();
    t.trainer.writeScoreLineAtExit();
    t.window.close();
    EXPECT_EQ(t.folder.read(u"Antworten.txt"_s).count("\r\n"), 2);
}

// The trainer with its real message boxes and a wrong answer given, for what the user sees
// while the answers wait at closing: the notes (answered by `keyOnNote` when set) and the box.
struct ClosingWithRealBoxes {
    // The order of the members matters: the logs use the folder and the clock, the prompts use the
    // window, and the trainer refers to nearly all of them. It comes after them and is therefore
    // destroyed before them.
    TempFolder folder;
    FixedClock clock;
    ScriptedRandom random;
    ScoreLog scoreLog{folder.path(), clock};
    AnswerLog answerLog;
    frmHaupt window;
    QtPrompts prompts{&window};
    int processEnds = 0;
    // Ending the process is replaced by a counter, so the test goes on and can tell that it
    // happened once.
    Trainer trainer{window,    prompts, random, scoreLog, folder.path(), [this] { ++processEnds; },
                    &answerLog};
    QString escOnNote; // Esc on the note that starts with this text
    int ticks = 0;
    QStringList notes;
    QString failure;

    // `bound`: how long the answer log waits for another program's lock.
    explicit ClosingWithRealBoxes(std::chrono::milliseconds bound = 3s)
        : answerLog(folder.path(), clock, [bound] {
              FileSystemCalls calls;
              calls.lockWait.bound = bound;
              return calls;
          }())
    {
        // The buttons must be connected before the clicks below can reach the trainer.
        connectCommands(window, trainer);
        trainer.startUp(writeCourse(folder));
        window.show();
        random.values = {0.5f, pick(2, 10)};
        window.cmdNeu->click();
        // The nominative where the genitive rosae is asked, and no gender ticked: 0 points of 3,
        // and a word for the repeat course.
        window.txtLösung->setText(u"rosa"_s);
        window.cmdCheck->click();
    }

    // Closes the window and plays the user meanwhile. window.close() returns after the waits and
    // boxes are over, so the timer has to be running before it and does its work from the event
    // loops inside that call.
    void close()
    {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Counted before the early return, so it measures how often events were handled,
            // whether or not a box was open.
            ++ticks;
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // A note stays open over many ticks; its text is stored once, and Esc is sent at that
            // moment alone.
            if (box->windowTitle() == u"Bitte warten"_s && !notes.contains(box->text())) {
                notes << box->text();
                if (!escOnNote.isEmpty() && box->text().startsWith(escOnNote))
                    QTest::keyClick(box, Qt::Key_Escape);
            } else if (box->windowTitle() == u"Fehler"_s && failure.isEmpty()) {
                // The text is saved before Return closes the box; without the key press close()
                // would not come back.
                failure = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        poll.start();
        window.close();
    }
};

// Another program holds Antworten.txt locked: the window keeps answering under a note that names
// the answers and their file, not the score row; after the bound a box, and the old bytes stay.
TEST(AnswerLogLocked, TheWaitShowsANoteAboutTheAnswersThenTheBox)
{
    ClosingWithRealBoxes t;
    const QByteArray old = bom + headingLine;
    const QString path = t.folder.write(u"Antworten.txt"_s, old);
    // The lock lasts 30 s against a wait of 3 s, so the wait must end at its own limit. The holder
    // is a separate process whose number the messages quote.
    const LockHoldingProcess holder(path, 30s);
    ASSERT_TRUE(holder.holds());
    QElapsedTimer elapsed;
    elapsed.start();
    t.close();

    const QString who = u"ein anderes Programm (Prozess %1, „sperrer“)"_s.arg(holder.pid());
    // Comparing the whole list also shows that there was one note and no second one for the score
    // row.
    EXPECT_EQ(t.notes,
              QStringList{u"Die Antworten dieses Laufs warten darauf, in die Datei „%1“ "
                          u"geschrieben zu werden: %2 hält sie gesperrt. Der Trainer wartet "
                          u"höchstens 3 Sekunden; Esc bricht das Warten ab."_s.arg(path, who)});
    // At one tick per 20 ms, three seconds allow about 150. More than 20 leaves room for a slow
    // machine but rules out a blocked window.
    EXPECT_GT(t.ticks, 20) << "the window answered while it waited";
    EXPECT_EQ(t.failure, u"Die Antworten dieses Laufs konnten nicht in die Datei „%1“ geschrieben "
                         u"werden: %2 hält sie gesperrt. Ihr bisheriger Inhalt ist "
                         u"unverändert."_s.arg(path, who));
    EXPECT_LT(elapsed.elapsed(), 20000) << "the holder keeps the file 30 s";
    EXPECT_EQ(t.folder.read(u"Antworten.txt"_s), old);
    EXPECT_TRUE(t.folder.read(u"Bilanz.txt"_s).endsWith("|      0     |      3    |\r\n"));
    EXPECT_EQ(t.processEnds, 1);
}

// Antworten.txt held for a while, then the repeat course's lock by a stalled trainer: each wait
// has a note of its own; Esc ends the second, the course is written all the same, no box follows.
TEST(AnswerLogLocked, EachFileWaitsUnderItsOwnNote)
{
    ClosingWithRealBoxes t(10s);
    // The note's beginning up to the file name, used both to choose where Esc is sent and to
    // recognise the second note.
    const QString repeatWords =
        u"Die Wörter zum Wiederholen warten darauf, in die Datei „%1“"_s.arg(
            t.folder.filePath(u"Wiederholung.ind"_s));
    t.escOnNote = repeatWords;
    const QString path = t.folder.write(u"Antworten.txt"_s, bom + headingLine);
    const LockHoldingProcess holder(path, 4s); // let go well within the bound
    ASSERT_TRUE(holder.holds());
    // Held by the test itself and not released before close() returns, so this wait cannot end by
    // the lock becoming free; Esc has to end it.
    QLockFile stalled(t.folder.filePath(u".Wiederholung.lock"_s));
    ASSERT_TRUE(stalled.lock());
    t.close();

    ASSERT_EQ(t.notes.size(), 2) << t.notes.join(u'\n').toStdString();
    EXPECT_TRUE(t.notes[0].startsWith(u"Die Antworten dieses Laufs warten darauf"_s));
    EXPECT_TRUE(t.notes[1].startsWith(repeatWords)) << t.notes[1].toStdString();
    EXPECT_EQ(t.failure, QString());
    // The heading and one answer: the first wait ended with the lock released after 4 s, and the
    // line was still written.
    EXPECT_EQ(t.folder.read(u"Antworten.txt"_s).count("\r\n"), 2);
    EXPECT_TRUE(QFileInfo::exists(t.folder.filePath(u"Wiederholung.ind"_s)));
    EXPECT_EQ(t.processEnds, 1);
}

} // namespace
