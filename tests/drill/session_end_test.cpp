// SPDX-License-Identifier: GPL-3.0-or-later
// A run that ends by a signal or by the application closing its windows (as it does for the
// session manager) goes through the normal shut-down: one score row, then the end of the process.
#include "drill/session_end.h"

#include "support/child_process.h"
#include "support/trainer_harness.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <signal.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QByteArray heading = crlfLines({
    "             Bilanz von Beugungstraining:",
    "             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "|   Datum    |  Uhrzeit   |   Punkte   | m\xF6gl Pkte |",
    "+------------+------------+------------+-----------+",
});

QByteArray oneRow(const char *points, const char *possible)
{
    return heading + "| 21.12.2023 |  14:05:09  |   " + QByteArray(points).rightJustified(4) +
           "     |   " + QByteArray(possible).rightJustified(4) + "    |\r\n";
}

// The harness with the session's end wired as main() wires it.
struct Session {
    TrainerHarness t;
    explicit Session(FileSystemCalls calls = FileSystemCalls()) : t(std::move(calls)) {}
    SessionEnd sessionEnd{[this] { return t.trainer.closeForSessionEnd(); },
                          [this] { t.trainer.writeScoreLineAtExit(); }};

    QString course()
    {
        t.folder.write(u"a.txt"_s,
                       crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"}));
        t.folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f"}));
        return t.folder.write(u"k.ind"_s, crlfLines({"a.txt,A,w.txt"}));
    }

    void answerOneQuestion()
    {
        t.random.values = {0.0f, 0.0f};
        t.window.cmdNeu->click();
        t.type(u"rosa"_s);
        t.key(Qt::Key_F2);
        t.key(Qt::Key_Return);
    }

    // The signal is handled where every event is: in the event loop that runs at the moment.
    bool waitForTheEnd()
    {
        return QTest::qWaitFor([this] { return t.processEnds > 0; }, 20000);
    }

    QByteArray bilanz() const { return t.folder.read(u"Bilanz.txt"_s); }
};

// The test runner may have started us with some of them ignored, which SessionEnd respects.
struct DefaultDisposition {
    int signalNumber;
    struct sigaction before {};
    explicit DefaultDisposition(int number) : signalNumber(number)
    {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(signalNumber, &byDefault, &before);
    }
    ~DefaultDisposition() { ::sigaction(signalNumber, &before, nullptr); }
};

// QCoreApplication::exit() makes every later event loop of the process return at once; a short
// exec() takes that back, so that the tests after one that ended a wait run as usual.
void forgetTheQuit()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST(SessionEnd, ASecondSignalEndsTheWaitForALockedFile)
{
    // Logout while another program holds Bilanz.txt: the first SIGTERM closes the window, which
    // waits for the file with its note up; the second one ends the wait, long before the bound.
    const DefaultDisposition byDefault(SIGTERM);
    FileSystemCalls calls;
    calls.lockWait.bound = std::chrono::seconds(60);
    Session s(calls);
    const QByteArray before = oneRow("3", "3");
    const QString path = s.t.folder.write(u"Bilanz.txt"_s, before);
    const LockHoldingProcess holder(path, std::chrono::seconds(90));
    ASSERT_TRUE(holder.holds());
    s.t.start();
    bool secondSent = false;
    s.t.prompts.whileNoteOpen = [&secondSent] {
        if (!secondSent)
            secondSent = ::raise(SIGTERM) == 0;
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(s.waitForTheEnd());
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(secondSent);
    ASSERT_EQ(s.t.prompts.notes.size(), 1u);
    ASSERT_EQ(s.t.prompts.boxes.size(), 1u);
    EXPECT_TRUE(s.t.prompts.boxes[0].text.contains(u"hält sie gesperrt"_s));
    EXPECT_EQ(s.bilanz(), before);
    EXPECT_EQ(s.t.processEnds, 1);
    forgetTheQuit();
}

TEST(SessionEnd, ASignalAfterTheUsersCloseEndsTheWaitForALockedFile)
{
    // The pupil pressed "Ende" and the window waits for Bilanz.txt; then the session ends. That
    // first SIGTERM finds the window closing already and ends the wait as a second one would.
    const DefaultDisposition byDefault(SIGTERM);
    FileSystemCalls calls;
    calls.lockWait.bound = std::chrono::seconds(30);
    Session s(calls);
    const QByteArray before = oneRow("3", "3");
    const QString path = s.t.folder.write(u"Bilanz.txt"_s, before);
    const LockHoldingProcess holder(path, std::chrono::seconds(90));
    ASSERT_TRUE(holder.holds());
    s.t.start();
    bool sent = false;
    s.t.prompts.whileNoteOpen = [&sent] {
        if (!sent)
            sent = ::raise(SIGTERM) == 0;
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    s.t.window.cmdEnd->click();
    EXPECT_LT(clock.elapsed(), 20000) << "ended by the signal, not by the bound";
    EXPECT_TRUE(sent);
    ASSERT_EQ(s.t.prompts.notes.size(), 1u);
    ASSERT_EQ(s.t.prompts.boxes.size(), 1u);
    EXPECT_TRUE(s.t.prompts.boxes[0].text.contains(u"hält sie gesperrt"_s));
    EXPECT_EQ(s.bilanz(), before);
    EXPECT_EQ(s.t.processEnds, 1);
    forgetTheQuit();
}

TEST(SessionEnd, TermHupIntAndQuitCloseTheWindowAndWriteOneRow)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        const DefaultDisposition byDefault(signalNumber);
        Session s;
        s.t.start(s.course());
        s.answerOneQuestion();
        ASSERT_EQ(::raise(signalNumber), 0);
        ASSERT_TRUE(s.waitForTheEnd());
        EXPECT_EQ(s.t.processEnds, 1);
        EXPECT_FALSE(s.t.window.isVisible());
        EXPECT_EQ(s.bilanz(), oneRow("3", "3"));
    }
}

TEST(SessionEnd, ASignalDuringTheStartUpDialogWritesOneRow)
{
    const DefaultDisposition byDefault(SIGTERM);
    Session s;
    s.t.prompts.whileDialogOpen = [&s] {
        ::raise(SIGTERM);
        s.waitForTheEnd();
    };
    s.t.start();
    EXPECT_EQ(s.t.processEnds, 1);
    EXPECT_EQ(s.bilanz(), oneRow("0", "0"));
}

TEST(SessionEnd, ASignalHeldBackDuringStartUpClosesTheWindowOnceItIsThere)
{
    const DefaultDisposition byDefault(SIGTERM);
    SessionEnd::holdSignalsBack();
    ::raise(SIGTERM); // a logout while Qt and the window are still being set up
    Session s;
    // The first event loop to run is the start-up dialog's.
    s.t.prompts.whileDialogOpen = [&s] { s.waitForTheEnd(); };
    s.t.trainer.startUp();
    EXPECT_EQ(s.t.processEnds, 1);
    EXPECT_EQ(s.bilanz(), oneRow("0", "0"));
}

TEST(SessionEnd, SignalsThatComeTogetherOrAfterTheCloseAddNoRow)
{
    const DefaultDisposition term(SIGTERM);
    const DefaultDisposition hup(SIGHUP);
    Session s;
    s.t.start(s.course());
    s.answerOneQuestion();
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    ASSERT_TRUE(s.waitForTheEnd());
    ::raise(SIGTERM);
    QTest::qWait(50); // room for a wrongly handled signal to write
    s.t.trainer.writeScoreLineAtExit();
    EXPECT_EQ(s.bilanz(), oneRow("3", "3"));
}

TEST(SessionEnd, TheRowAtExitIsWrittenOnceWhenTheWindowNeverClosed)
{
    // What a lost display leaves: the process ends through exit() with the window open.
    Session s;
    s.t.start(s.course());
    s.answerOneQuestion();
    s.t.trainer.writeScoreLineAtExit();
    EXPECT_EQ(s.bilanz(), oneRow("3", "3"));
    s.t.window.close(); // and should the window close after all, no second row
    EXPECT_EQ(s.bilanz(), oneRow("3", "3"));
}

TEST(SessionEnd, ASignalIgnoredAtStartStaysIgnored)
{
    // nohup starts a program with SIGHUP ignored: the user asked it to outlive the terminal. A
    // shell starts background jobs with SIGINT and SIGQUIT ignored.
    for (const int signalNumber : {SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before {};
        ASSERT_EQ(::sigaction(signalNumber, &ignore, &before), 0);
        {
            Session s;
            s.t.start(s.course());
            ::raise(signalNumber);
            QTest::qWait(50);
            EXPECT_EQ(s.t.processEnds, 0);
            EXPECT_TRUE(s.t.window.isVisible());
            s.t.window.close();
        }
        struct sigaction after {};
        ::sigaction(signalNumber, &before, &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN) << "restored when the session ended";
    }
}

TEST(SessionEnd, TheFormerHandlersComeBackAfterwards)
{
    const DefaultDisposition byDefault(SIGTERM);
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        Session s;
        struct sigaction during {};
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(SessionEnd, TheSessionManagersQuitClosesTheWindowAndWritesOneRow)
{
    // At logout the session manager tells the application to die, which Qt turns into a quit
    // event that closes every window. (Last in this file: the quit is left pending for the rest
    // of the process.)
    Session s;
    s.t.start(s.course());
    s.answerOneQuestion();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(s.t.processEnds, 1);
    EXPECT_FALSE(s.t.window.isVisible());
    EXPECT_EQ(s.bilanz(), oneRow("3", "3"));
}

} // namespace
