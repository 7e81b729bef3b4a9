// SPDX-License-Identifier: GPL-3.0-or-later
// Shut-down: however the window closes, one score row from the two labels, then the end.
#include "support/child_process.h"
#include "support/trainer_harness.h"
#include "ui/qt_prompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace beugung;

namespace {

// Closes the trainer's window in different ways, then compares Bilanz.txt with the bytes expected
// and counts the callbacks that stand for the end of the process. The ShutDown tests use
// TrainerHarness, whose prompts are recorded instead of shown. In the ShutDownLocked tests a child
// process holds the log locked; two of them show real message boxes, which ClosingWatch reads and
// answers from a timer while close() is still running. The heading below is what a newly created
// log starts with, and the clock is fixed, so whole rows can be compared.
const QByteArray heading = crlfLines({
    "             Bilanz von Beugungstraining:",
    "             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "|   Datum    |  Uhrzeit   |   Punkte   | m\xF6gl Pkte |",
    "+------------+------------+------------+-----------+",
});

// Each test gets a new fixture and so its own harness, with processEnds starting at 0.
class ShutDown : public ::testing::Test {
protected:
    TrainerHarness t;

    // Writes ten endings, a list of one word and the index file that names both, and returns the
    // index file's path for start().
    QString course()
    {
        t.folder.write(u"a.txt"_s,
                       crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"}));
        t.folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f"}));
        return t.folder.write(u"k.ind"_s, crlfLines({"a.txt,A,w.txt"}));
    }
    QByteArray bilanz() const { return t.folder.read(u"Bilanz.txt"_s); }
};

TEST_F(ShutDown, EveryWayOfClosingAppendsOneRowAndEndsTheProcess)
{
    struct Way {
        const char *name;
        std::function<void(TrainerHarness &)> close;
    };
    const Way ways[] = {
        {"Ende", [](TrainerHarness &h) { h.window.cmdEnd->click(); }},
        {"Esc", [](TrainerHarness &h) { h.key(Qt::Key_Escape); }},
        {"Esc in the answer box",
         [](TrainerHarness &h) {
             // The key goes to the answer box itself, because a focused text field receives Esc
             // before the window does.
             h.window.txtLösung->setFocus();
             QTest::keyClick(h.window.txtLösung, Qt::Key_Escape);
         }},
        {"close button", [](TrainerHarness &h) { h.window.close(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // Each way needs its own harness: the window closes only once, and a second row in the
        // same file would break the comparison.
        TrainerHarness h;
        h.start();
        // No question was asked, so these numbers can reach the row only through the labels' text.
        // They also show the column's alignment: -1 is padded on the left to four places, and 1234
        // fills them.
        h.window.lblPunkte->setText(u"-1"_s);
        h.window.lblMaxPunkte->setText(u"1234"_s);
        way.close(h);
        EXPECT_EQ(h.processEnds, 1);
        EXPECT_FALSE(h.window.isVisible());
        EXPECT_EQ(h.folder.read(u"Bilanz.txt"_s),
                  heading + crlfLines({"| 21.12.2023 |  14:05:09  |     -1     |   1234    |"}));
    }
}

TEST_F(ShutDown, AnUnfinishedQuestionAddsNothing)
{
    t.start(course());
    // With both draws at 0 each index is 1, which gives the only word in case 1, so the right
    // answer is the nominative rosa.
    t.random.values = {0.0f, 0.0f};
    t.window.cmdNeu->click();
    t.type(u"rosa"_s);
    t.key(Qt::Key_Escape);
    // The possible points stay at 0 too: a question counts only once its answer has been checked.
    EXPECT_EQ(bilanz(),
              heading + crlfLines({"| 21.12.2023 |  14:05:09  |      0     |      0    |"}));
}

TEST_F(ShutDown, AfterAnAnswerTheRowHoldsTheLabels)
{
    t.start(course());
    t.random.values = {0.0f, 0.0f};
    t.window.cmdNeu->click();
    t.type(u"rosa"_s);
    // F2 gives the gender and Return has the answer checked; form and gender are right and no hint
    // was used, hence 3 of 3.
    t.key(Qt::Key_F2);
    t.key(Qt::Key_Return);
    t.window.cmdEnd->click();
    EXPECT_TRUE(bilanz().endsWith("| 21.12.2023 |  14:05:09  |      3     |      3    |\r\n"));
}

TEST_F(ShutDown, AFailedWriteIsReportedWithTheFileAndTheProcessStillEnds)
{
    // A directory with the log's name makes the write fail for every user, whereas removed write
    // permission would not stop root.
    QDir(t.folder.path()).mkdir(u"Bilanz.txt"_s);
    t.start();
    t.window.cmdEnd->click();
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_EQ(t.prompts.boxes[0].kind, u"error"_s);
    EXPECT_TRUE(t.prompts.boxes[0].text.contains(
        QDir::toNativeSeparators(t.folder.filePath(u"Bilanz.txt"_s))));
    EXPECT_EQ(t.processEnds, 1);
}

// One row is already there, so a test can tell an untouched file from one that was appended to or
// written anew.
const QByteArray oldLog =
    heading + crlfLines({"| 21.12.2023 |  14:05:09  |      3     |      3    |"});

// The trainer with its real message boxes, for what the user sees while the row waits, and a
// Bilanz.txt of one row that another program holds locked.
struct TrainerWithRealBoxes {
    // Members are built in the order they are declared: the folder, clock and window must come
    // before the log, prompts and trainer that are given them.
    TempFolder folder;
    FixedClock clock;
    ScriptedRandom random;
    ScoreLog scoreLog;
    frmHaupt window;
    QtPrompts prompts{&window};
    int processEnds = 0;
    // The callback only counts, so the test process lives on. It captures this, so the object must
    // stay where it was built.
    Trainer trainer{window, prompts, random, scoreLog, folder.path(), [this] { ++processEnds; }};

    explicit TrainerWithRealBoxes(std::chrono::milliseconds lockWaitBound)
        : scoreLog(folder.path(), clock, [lockWaitBound] {
              // The bound has to be set before the log is constructed, so a lambda called on the
              // spot prepares the calls within the initializer list.
              FileSystemCalls calls;
              calls.lockWait.bound = lockWaitBound;
              return calls;
          }())
    {
        connectCommands(window, trainer);
        window.show();
    }

    QString logPath() const { return folder.filePath(u"Bilanz.txt"_s); }

    // The log written and locked by another process for `hold`; its process, or 0 on failure.
    pid_t lockedLog(std::chrono::milliseconds hold)
    {
        // The file has to be written before the child takes its lock. The child is kept in a
        // member so that it outlives this call.
        folder.write(u"Bilanz.txt"_s, oldLog);
        m_holder = std::make_unique<LockHoldingProcess>(logPath(), hold);
        return m_holder->holds() ? m_holder->pid() : 0;
    }

private:
    // Declared last and so destroyed first, while the folder with the locked file still exists.
    std::unique_ptr<LockHoldingProcess> m_holder;
};

// What the user saw while the window closed: the note and the failure box, each answered by a
// key as a user would, and how often the event loop ran meanwhile.
struct ClosingWatch {
    Qt::Key keyOnNote = Qt::Key_unknown; // unknown: leave the note alone
    int ticks = 0;
    QString note;
    QString failure;
    // -1 means not seen yet; closeAndWatch also relies on it to handle each box only once, though
    // the timer meets the same box many times.
    qint64 noteAt = -1, failureAt = -1, closedAfter = -1;

    void closeAndWatch(QWidget &window)
    {
        QElapsedTimer clock;
        QTimer poll;
        poll.setInterval(20);
        // close() returns only when the wait and the failure box are over, so the boxes can be
        // reached only from a timer served by the event loop running inside it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ++ticks;
            // The cast gives null when no modal widget is up or it is no message box; such a tick
            // is counted all the same.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (box->windowTitle() == u"Bitte warten"_s && noteAt < 0) {
                noteAt = clock.elapsed();
                note = box->text();
                if (keyOnNote != Qt::Key_unknown)
                    QTest::keyClick(box, keyOnNote);
            } else if (box->windowTitle() == u"Fehler"_s && failureAt < 0) {
                failureAt = clock.elapsed();
                failure = box->text();
                // Without this key the failure box would stay open and close() would not return.
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        // The timer cannot fire before close() runs an event loop, so the clock is already started
        // when the handler first reads it.
        poll.start();
        clock.start();
        window.close();
        closedAfter = clock.elapsed();
    }
};

TEST(ShutDownLocked, ALockHeldPastTheBoundShowsANoteThenTheBoxAndKeepsTheBytes)
{
    // Another program keeps Bilanz.txt locked for 30 s: the window keeps answering with a note
    // that says what it waits for, the failure box comes after the bound, the file is as it was.
    TrainerWithRealBoxes t(3s);
    const pid_t holder = t.lockedLog(30s);
    ASSERT_GT(holder, 0);
    ClosingWatch watch;
    watch.closeAndWatch(t.window);

    const QString path = t.logPath();
    const QString who = u"ein anderes Programm (Prozess %1, „sperrer“)"_s.arg(holder);
    EXPECT_EQ(watch.note, u"Die Punkte dieses Laufs warten darauf, in die Datei „%1“ geschrieben "
                          u"zu werden: %2 hält sie gesperrt. Der Trainer wartet höchstens 3 "
                          u"Sekunden; Esc bricht das Warten ab."_s.arg(path, who));
    EXPECT_GE(watch.noteAt, 0);
    EXPECT_LT(watch.noteAt, 2000) << "the note comes soon";
    // At one tick per 20 ms, more than 20 ticks take over 400 ms of running event loop; a wait
    // that blocked the thread would give hardly any.
    EXPECT_GT(watch.ticks, 20) << "the window answered while it waited";
    EXPECT_EQ(watch.failure, u"Die Punkte dieses Laufs konnten nicht in die Datei „%1“ geschrieben "
                             u"werden: %2 hält sie gesperrt. Ihr bisheriger Inhalt ist "
                             u"unverändert."_s.arg(path, who));
    // The clock starts before close(), so the 3 s bound cannot have passed earlier than this.
    EXPECT_GE(watch.failureAt, 3000);
    EXPECT_LT(watch.closedAfter, 20000) << "the holder keeps the file 30 s";
    EXPECT_EQ(t.folder.read(u"Bilanz.txt"_s), oldLog);
    EXPECT_EQ(t.processEnds, 1);
}

TEST(ShutDownLocked, EscOnTheNoteEndsTheWaitAtOnce)
{
    // Both the 30 s bound and the 60 s lock lie well beyond the 15 s allowed below, so only the
    // key can explain an earlier end.
    TrainerWithRealBoxes t(30s);
    ASSERT_GT(t.lockedLog(60s), 0);
    ClosingWatch watch;
    watch.keyOnNote = Qt::Key_Escape;
    watch.closeAndWatch(t.window);
    EXPECT_FALSE(watch.note.isEmpty());
    EXPECT_TRUE(watch.failure.contains(u"hält sie gesperrt"_s)) << watch.failure.toStdString();
    EXPECT_LT(watch.closedAfter, 15000) << "ended by Esc, not by the bound";
    EXPECT_EQ(t.folder.read(u"Bilanz.txt"_s), oldLog);
    EXPECT_EQ(t.processEnds, 1);
}

TEST(ShutDownLocked, ALockLetGoWithinTheBoundGetsTheRowOnce)
{
    TrainerHarness h;
    const QString path = h.folder.write(u"Bilanz.txt"_s, oldLog);
    // The lock ends by itself after 800 ms, while the window is waiting; the row must then follow
    // the old one, with no failure reported.
    const LockHoldingProcess holder(path, 800ms);
    ASSERT_TRUE(holder.holds());
    h.window.show();
    h.window.close();
    EXPECT_TRUE(h.prompts.boxes.empty());
    EXPECT_EQ(h.folder.read(u"Bilanz.txt"_s),
              oldLog + crlfLines({"| 21.12.2023 |  14:05:09  |      0     |      0    |"}));
    EXPECT_EQ(h.processEnds, 1);
}

} // namespace
