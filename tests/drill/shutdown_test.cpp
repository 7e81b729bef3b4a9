// SPDX-License-Identifier: GPL-3.0-or-later
// Shut-down: however the window closes, one score row from the two labels, then the end.
#include "support/trainer_harness.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray heading = crlfLines({
    "             Bilanz von Beugungstraining:",
    "             ~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "|   Datum    |  Uhrzeit   |   Punkte   | m\xF6gl Pkte |",
    "+------------+------------+------------+-----------+",
});

class ShutDown : public ::testing::Test {
protected:
    TrainerHarness t;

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
             h.window.txtLösung->setFocus();
             QTest::keyClick(h.window.txtLösung, Qt::Key_Escape);
         }},
        {"close button", [](TrainerHarness &h) { h.window.close(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        TrainerHarness h;
        h.start();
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
    t.random.values = {0.0f, 0.0f};
    t.window.cmdNeu->click();
    t.type(u"rosa"_s);
    t.key(Qt::Key_Escape);
    EXPECT_EQ(bilanz(),
              heading + crlfLines({"| 21.12.2023 |  14:05:09  |      0     |      0    |"}));
}

TEST_F(ShutDown, AfterAnAnswerTheRowHoldsTheLabels)
{
    t.start(course());
    t.random.values = {0.0f, 0.0f};
    t.window.cmdNeu->click();
    t.type(u"rosa"_s);
    t.key(Qt::Key_F2);
    t.key(Qt::Key_Return);
    t.window.cmdEnd->click();
    EXPECT_TRUE(bilanz().endsWith("| 21.12.2023 |  14:05:09  |      3     |      3    |\r\n"));
}

TEST_F(ShutDown, AFailedWriteIsReportedWithTheFileAndTheProcessStillEnds)
{
    QDir(t.folder.path()).mkdir(u"Bilanz.txt"_s);
    t.start();
    t.window.cmdEnd->click();
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_EQ(t.prompts.boxes[0].kind, u"error"_s);
    EXPECT_TRUE(t.prompts.boxes[0].text.contains(
        QDir::toNativeSeparators(t.folder.filePath(u"Bilanz.txt"_s))));
    EXPECT_EQ(t.processEnds, 1);
}

} // namespace
