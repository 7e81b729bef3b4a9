// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads from the window, through the accessible interfaces Qt hands it:
// every button and gender box describes its key, the answer box is named "Lösung" and holds the
// open question, and the control that takes the focus after a check or a correction describes
// the result before the focus arrives. Driven by real key events, as a pupil would.
#include "support/trainer_harness.h"

#include <QAccessible>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// As UTF-8, so a failure prints the texts readably.
std::string accessibleText(QWidget *control, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    return iface ? iface->text(which).toStdString() : "(no interface)";
}

std::string nameOf(QWidget *control)
{
    return accessibleText(control, QAccessible::Name);
}

std::string descriptionOf(QWidget *control)
{
    return accessibleText(control, QAccessible::Description);
}

class WindowAccessibility : public ::testing::Test {
protected:
    TrainerHarness t;
    frmHaupt &w = t.window;

    // Where the focus arrived, and what the reader found there at that moment.
    struct Arrival {
        QWidget *control;
        std::string description;
    };
    std::vector<Arrival> arrivals;

    void SetUp() override
    {
        t.folder.write(u"a.txt"_s,
                       crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"}));
        t.folder.write(u"a-w.txt"_s, crlfLines({"rosa,ros,f", "incola,incol,m/f"}));
        t.start(t.folder.write(u"kurs.ind"_s, crlfLines({"a.txt,a-Deklination,a-w.txt"})));
        QObject::connect(qApp, &QApplication::focusChanged, &w, [this](QWidget *, QWidget *now) {
            if (now)
                arrivals.push_back({now, descriptionOf(now)});
        });
    }

    // F5 with the draws of word `word` (of 2) and case `caseIndex`; one set, so two draws.
    void askWithF5(int word, int caseIndex)
    {
        t.random.values = {pick(word, 2), pick(caseIndex, 10)};
        arrivals.clear();
        t.key(Qt::Key_F5);
        ASSERT_TRUE(t.random.values.empty()) << "F5 did not ask";
    }

    // The description the last focus change found on `control`.
    std::string descriptionOnArrival(QWidget *control) const
    {
        for (auto it = arrivals.rbegin(); it != arrivals.rend(); ++it)
            if (it->control == control)
                return it->description;
        return "(the focus never arrived)";
    }
};

TEST_F(WindowAccessibility, EachControlIsNamedByItsCaptionAndDescribesItsKey)
{
    struct Row {
        QWidget *control;
        QAccessible::Role role;
        std::string name;
        std::string description;
    };
    const Row rows[] = {
        {w.cmdLoad, QAccessible::Button, "Laden...", "Taste Alt+L"},
        {w.cmdNeu, QAccessible::Button, "Neue Frage", "Taste F5"},
        {w.cmdCheck, QAccessible::Button, "Prüfen", "Taste F6"},
        {w.cmdKorr, QAccessible::Button, "Korrektur", "Taste F7"},
        {w.cmdHelp, QAccessible::Button, "Tipp", "Taste Alt+T"},
        {w.cmdEnd, QAccessible::Button, "Ende", "Taste Esc"},
        {w.chkMaskulinum, QAccessible::CheckBox, "m (F1)", "Taste F1"},
        {w.chkFemininum, QAccessible::CheckBox, "f (F2)", "Taste F2"},
        {w.chkNeutrum, QAccessible::CheckBox, "n (F3)", "Taste F3"},
        {w.txtLösung, QAccessible::EditableText, "Lösung", ""},
        {w.Frame1, QAccessible::Grouping, "Aufgabe:", ""},
        {w.Frame2, QAccessible::Grouping, "Punkte:", ""},
        {w.Frame3, QAccessible::Grouping, "Lösung:", ""},
        {w.lblPunkte, QAccessible::StaticText, "0", ""},
        {w.lblMaxPunkte, QAccessible::StaticText, "0", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(row.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), row.role);
        EXPECT_EQ(nameOf(row.control), row.name);
        EXPECT_EQ(descriptionOf(row.control), row.description);
    }
    // What the sighted pupil sees is untouched: the legends and captions.
    EXPECT_EQ(w.cmdLoad->text(), u"&Laden..."_s);
    EXPECT_EQ(w.Label3->text(), u"(Alt + L)"_s);
}

TEST_F(WindowAccessibility, AWrongAnswerIsDescribedThenTheCorrectionThenTheNextQuestion)
{
    askWithF5(1, 4);
    ASSERT_EQ(QApplication::focusWidget(), w.txtLösung);
    EXPECT_EQ(descriptionOnArrival(w.txtLösung), "rosa im Akkusativ Singular!")
        << "the box must hold the question when the focus arrives";
    EXPECT_EQ(nameOf(w.lblAufgabe), "rosa im Akkusativ Singular!");

    t.type(u"rosas"_s);
    t.key(Qt::Key_F1);
    t.key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.cmdKorr);
    EXPECT_EQ(descriptionOnArrival(w.cmdKorr),
              "falsch: die Form (eingegeben: rosas) und das Geschlecht (angekreuzt: m), 0 Punkte. "
              "Taste F7");
    EXPECT_EQ(nameOf(w.lblPunkte), "0");
    EXPECT_EQ(nameOf(w.lblMaxPunkte), "3");
    // The question stays readable in the box, as it stays on the screen.
    EXPECT_EQ(descriptionOf(w.txtLösung), "rosa im Akkusativ Singular!");

    t.key(Qt::Key_F7);
    ASSERT_EQ(QApplication::focusWidget(), w.cmdNeu);
    EXPECT_EQ(descriptionOnArrival(w.cmdNeu), "Richtig wäre: rosam, f. Taste F5");

    askWithF5(2, 1);
    EXPECT_EQ(descriptionOnArrival(w.txtLösung), "incola im Nominativ Singular!");
    EXPECT_EQ(descriptionOf(w.cmdNeu), "Taste F5");
    EXPECT_EQ(descriptionOf(w.cmdKorr), "Taste F7");
}

TEST_F(WindowAccessibility, TheFocusedButtonDescribesEachOutcomeOfTheCheck)
{
    struct Row {
        const char *what;
        const char *typed;
        const char *ticks; // the gender keys pressed: "2" is F2; rosa is f, so F2 alone is right
        bool hint;
        QPushButton *frmHaupt::*focused;
        std::string description;
    };
    const Row rows[] = {
        {"all right", "rosam", "2", false, &frmHaupt::cmdNeu, "richtig, 3 Punkte. Taste F5"},
        {"all right after the hint", "rosam", "2", true, &frmHaupt::cmdKorr,
         "richtig, mit Tipp 2 Punkte. Taste F7"},
        {"gender wrong", "rosam", "1", false, &frmHaupt::cmdKorr,
         "falsch: das Geschlecht (angekreuzt: m), 2 Punkte. Taste F7"},
        {"one gender too many", "rosam", "12", false, &frmHaupt::cmdKorr,
         "falsch: das Geschlecht (angekreuzt: m/f), 2 Punkte. Taste F7"},
        {"form wrong", "Rosam", "2", false, &frmHaupt::cmdKorr,
         "falsch: die Form (eingegeben: Rosam), 1 Punkt. Taste F7"},
        {"both wrong after the hint", "rosa", "1", true, &frmHaupt::cmdKorr,
         "falsch: die Form (eingegeben: rosa) und das Geschlecht (angekreuzt: m), mit Tipp -1 "
         "Punkt. Taste F7"},
        {"nothing given", "", "", false, &frmHaupt::cmdKorr,
         "falsch: die Form (nichts eingegeben) und das Geschlecht (nichts angekreuzt), 0 Punkte. "
         "Taste F7"},
        {"typed placeholders and markup stay as typed", "<b>%2</b>", "2", false, &frmHaupt::cmdKorr,
         "falsch: die Form (eingegeben: <b>%2</b>), 1 Punkt. Taste F7"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        askWithF5(1, 4);
        if (row.hint) {
            const std::size_t boxes = t.prompts.boxes.size();
            t.key(Qt::Key_T, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return t.prompts.boxes.size() > boxes; }, 5000));
            EXPECT_EQ(descriptionOf(w.txtLösung), "rosa im Akkusativ Singular!");
        }
        t.type(QString::fromLatin1(row.typed));
        for (const char *tick = row.ticks; *tick; ++tick)
            t.key(*tick == '1' ? Qt::Key_F1 : Qt::Key_F2);
        t.key(Qt::Key_Return);
        QPushButton *focused = w.*row.focused;
        ASSERT_EQ(QApplication::focusWidget(), focused);
        EXPECT_EQ(descriptionOnArrival(focused), row.description);
        if (focused == w.cmdKorr)
            t.key(Qt::Key_F7); // back to a phase where F5 asks
    }
}

TEST_F(WindowAccessibility, AFailedNeueFrageKeepsTheResultThatStaysOnTheScreen)
{
    askWithF5(1, 4);
    t.type(u"rosam"_s);
    t.key(Qt::Key_F2);
    t.key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.cmdNeu);
    // A course whose one set has no words: it loads, but "Neue Frage" cannot ask.
    t.folder.write(u"leer.txt"_s, QByteArray());
    t.prompts.fileAnswers.push_back(
        t.folder.write(u"leer.ind"_s, crlfLines({"a.txt,Leer,leer.txt"})));
    t.key(Qt::Key_L, Qt::AltModifier);
    const std::size_t boxes = t.prompts.boxes.size();
    t.key(Qt::Key_F5);
    ASSERT_EQ(t.prompts.boxes.size(), boxes + 1);
    EXPECT_EQ(t.prompts.boxes.back().text, u"Die geladenen Sätze enthalten keine Vokabeln!"_s);
    // The result frame still shows the last check's "r", so the button still tells of it.
    EXPECT_EQ(w.lblRF->text(), u"r"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdNeu);
    EXPECT_EQ(descriptionOf(w.cmdNeu), "richtig, 3 Punkte. Taste F5");
}

TEST_F(WindowAccessibility, TheCorrectionOfACommonGenderNamesBothGenders)
{
    askWithF5(2, 2);
    t.type(u"incola"_s);
    t.key(Qt::Key_F3);
    t.key(Qt::Key_F6);
    t.key(Qt::Key_F7);
    ASSERT_EQ(QApplication::focusWidget(), w.cmdNeu);
    EXPECT_EQ(descriptionOnArrival(w.cmdNeu), "Richtig wäre: incolae, m/f. Taste F5");
}

} // namespace
