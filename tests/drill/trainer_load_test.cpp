// SPDX-License-Identifier: GPL-3.0-or-later
// The Load command through the real window: its dialog, the caption and the failure box.
#include "support/trainer_harness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Runs course loading against the real window and compares what the user can see afterwards: the
// dialog request, the caption, the message boxes and the number of sets held. The fixture writes a
// small course to disk, and start() gives its path to the start-up dialog. A later load takes its
// path from the queue of file answers, which must be filled before the button is clicked; an empty
// queue means the dialog is cancelled. The last two tests pass a path straight to startUp()
// instead.
const QByteArray endings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});

class LoadCommand : public ::testing::Test {
protected:
    TrainerHarness t;

    // Writes one set with `words` generated feminine words, so the number reappears in the
    // caption. The file names are fixed: a second call replaces the word list of the first.
    QString course(int words)
    {
        t.folder.write(u"e.txt"_s, endings);
        QByteArray list;
        for (int i = 0; i < words; ++i)
            list += "w" + QByteArray::number(i) + ",w,f\r\n";
        t.folder.write(u"w.txt"_s, list);
        return t.folder.write(u"kurs.ind"_s, crlfLines({"e.txt,A,w.txt"}));
    }
};

TEST_F(LoadCommand, StartUpSeedsThenShowsTheDialogInTheProgramFolder)
{
    t.start(course(3));
    EXPECT_TRUE(t.random.seeded);
    // Asserted, not just expected, because the next lines index the first dialog.
    ASSERT_EQ(t.prompts.dialogs.size(), 1u);
    EXPECT_EQ(t.prompts.dialogs[0].title, u"Index-Datei laden..."_s);
    EXPECT_EQ(t.prompts.dialogs[0].initialFile, t.folder.path() + u"/*.ind"_s);
    EXPECT_EQ(t.prompts.dialogs[0].filter, u"Index-Dateien(*.ind)|*.ind"_s);
    EXPECT_EQ(t.window.windowTitle(), u"Vindo - Beugungstraining (3 Vokabeln geladen)"_s);
    // Cases count from 1: the fourth line of the endings belongs to the accusative singular.
    EXPECT_EQ(t.trainer.state().caseTable.name(4), u"Akkusativ Singular"_s);
    EXPECT_TRUE(t.prompts.boxes.empty());
}

TEST_F(LoadCommand, CancelAtStartUpLeavesNoSetsAndTheDesignCaption)
{
    t.start();
    EXPECT_EQ(t.trainer.state().setCount(), 0);
    EXPECT_EQ(t.window.windowTitle(), u"Vindo - Beugungstraining"_s);
    EXPECT_TRUE(t.prompts.boxes.empty());
    // Neue Frage stays usable without a course.
    EXPECT_TRUE(t.window.cmdNeu->isEnabled());
}

TEST_F(LoadCommand, CancelLaterKeepsTheSetsAndTheCaption)
{
    t.start(course(3));
    t.window.cmdLoad->click(); // no answer queued: the dialog is cancelled
    EXPECT_EQ(t.prompts.dialogs.size(), 2u);
    EXPECT_EQ(t.prompts.dialogs[1].initialFile, t.folder.path() + u"/*.ind"_s);
    EXPECT_EQ(t.trainer.state().setCount(), 1);
    EXPECT_EQ(t.window.windowTitle(), u"Vindo - Beugungstraining (3 Vokabeln geladen)"_s);
}

TEST_F(LoadCommand, AFailureShowsItsBoxAndKeepsTheEarlierCaption)
{
    t.start(course(3));
    // Nine endings where a set needs ten: the read for the tenth runs past the end, and the
    // message gives the last line that exists, 9.
    t.folder.write(u"neun.txt"_s, crlfLines({"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    const QString bad =
        t.folder.write(u"bad.ind"_s, crlfLines({"e.txt,A,w.txt", "neun.txt,B,w.txt"}));
    t.prompts.fileAnswers.push_back(bad);
    t.window.cmdLoad->click();
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_EQ(t.prompts.boxes[0].kind, u"error"_s);
    EXPECT_EQ(t.prompts.boxes[0].title, u"Fehler Nr.:62"_s);
    EXPECT_EQ(t.prompts.boxes[0].text,
              u"Fehler: Einlesen hinter Dateiende (Datei neun.txt, Zeile 9)!"_s);
    EXPECT_EQ(t.window.windowTitle(), u"Vindo - Beugungstraining (3 Vokabeln geladen)"_s);
    EXPECT_EQ(t.trainer.state().setCount(), 1) << "the set before the failing one stays";
}

TEST_F(LoadCommand, LoadChangesNoPhaseScoreOrHint)
{
    t.start(course(3));
    // With a single set no number is drawn for the set, so the two values give word 1 and case 1.
    t.random.values = {0.0f, 0.0f};
    t.window.cmdNeu->click();
    // A score no check has produced, so a load that reset or recounted the label would show.
    t.window.lblPunkte->setText(u"7"_s);
    // Rewrites the files of the running course with five words and queues the same index path
    // again.
    t.prompts.fileAnswers.push_back(course(5));
    t.window.cmdLoad->click();
    EXPECT_EQ(t.window.windowTitle(), u"Vindo - Beugungstraining (5 Vokabeln geladen)"_s);
    EXPECT_FALSE(t.window.cmdNeu->isEnabled());
    EXPECT_TRUE(t.window.cmdCheck->isEnabled());
    EXPECT_TRUE(t.window.cmdHelp->isEnabled());
    // "0" is the state of a question whose hint has not been used.
    EXPECT_EQ(t.window.cmdHelp->property("tag").toString(), u"0"_s);
    EXPECT_EQ(t.window.lblPunkte->text(), u"7"_s);
}

// A course named on the command line takes the dialog's place at start-up.
TEST(LoadCommandCourseArgument, IsLoadedAtStartUpWithoutTheDialog)
{
    TrainerHarness t;
    t.folder.write(u"e.txt"_s, endings);
    t.folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f", "nauta,naut,m"}));
    const QString index = t.folder.write(u"kurs.ind"_s, crlfLines({"e.txt,A,w.txt"}));
    t.trainer.startUp(index);
    EXPECT_TRUE(t.random.seeded);
    EXPECT_TRUE(t.prompts.dialogs.empty());
    EXPECT_TRUE(t.prompts.boxes.empty());
    EXPECT_EQ(t.trainer.state().setCount(), 1);
    EXPECT_EQ(t.trainer.state().caseTable.name(4), u"Akkusativ Singular"_s);
    EXPECT_EQ(t.window.windowTitle(), u"Vindo - Beugungstraining (2 Vokabeln geladen)"_s);
}

TEST(LoadCommandCourseArgument, ThatIsMissingFailsAsTheLoadCommandDoes)
{
    TrainerHarness t;
    // The path lies in the existing folder but was never written, so the file itself is what is
    // missing. No dialog opens as a fallback.
    t.trainer.startUp(t.folder.filePath(u"fehlt.ind"_s));
    EXPECT_TRUE(t.prompts.dialogs.empty());
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_EQ(t.prompts.boxes[0].kind, u"error"_s);
    EXPECT_EQ(t.prompts.boxes[0].title, u"Fehler Nr.:53"_s);
    EXPECT_TRUE(t.prompts.boxes[0].text.startsWith(u"Fehler: Datei nicht gefunden"_s))
        << t.prompts.boxes[0].text.toStdString();
    EXPECT_EQ(t.trainer.state().setCount(), 0);
    EXPECT_EQ(t.window.windowTitle(), u"Vindo - Beugungstraining"_s);
}

} // namespace
