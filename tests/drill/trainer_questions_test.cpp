// SPDX-License-Identifier: GPL-3.0-or-later
// The question cycle through the real window: Neue Frage, Prüfen, Tipp and Korrektur.
#include "support/trainer_harness.h"
#include "ui/control_marks.h"

#include <QKeyEvent>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Gender box states as the tables below write them.
constexpr GenderBoxState o = GenderBoxState::Clear, x = GenderBoxState::Ticked;

// One ending per case, in the order in which cases are numbered from 1: five singular, then five
// plural. A form is stem plus ending, so case 7 of "ros" is ros + arum = rosarum.
const QByteArray aEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});
// Neuter endings: the accusative equals the nominative in both numbers, "um" at 1 and 4, "a" at 6
// and 9.
const QByteArray umEndings = crlfLines({"um", "i", "o", "um", "o", "a", "orum", "is", "a", "is"});

class QuestionCycle : public ::testing::Test {
protected:
    TrainerHarness t;
    // Bound to a member of `t`, so it has to be declared after it.
    frmHaupt &w = t.window;

    // One set "a-Deklination" with rosa (f), nauta (m), civis-like "dux" (m/f); one neuter set.
    QString course()
    {
        t.folder.write(u"a.txt"_s, aEndings);
        t.folder.write(u"um.txt"_s, umEndings);
        t.folder.write(u"a-w.txt"_s, crlfLines({"rosa,ros,f", "nauta,naut,m", "incola,incol,m/f"}));
        // The "# Ende" line is a comment and adds no word; tests that draw from this set therefore
        // pass a word count of 1.
        t.folder.write(u"um-w.txt"_s, crlfLines({"templum,templ,n", "# Ende"}));
        return t.folder.write(u"kurs.ind"_s,
                              crlfLines({"a.txt,a-Deklination,a-w.txt",
                                         "um.txt,\"o-Deklination (Neutra auf -um)\",um-w.txt"}));
    }

    // Neue Frage on set `set` of 2, word `word` of the set's size, case `caseIndex`.
    void ask(int set, int word, int wordCount, int caseIndex)
    {
        // The order is the order of the draws: set, word, case. Each value is made for a number of
        // choices, so `wordCount` must match the size of the chosen set, or another word comes up.
        t.random.values = {pick(set, 2), pick(word, wordCount), pick(caseIndex, 10)};
        w.cmdNeu->click();
        // Proves that three numbers were drawn. A course with one askable set draws two and would
        // fail here, which is why such tests fill the values themselves. A failed assertion leaves
        // this helper, not the calling test.
        ASSERT_TRUE(t.random.values.empty());
    }

    void tick(GenderBoxState m, GenderBoxState f, GenderBoxState n)
    {
        setGenderBoxState(w.chkMaskulinum, m);
        setGenderBoxState(w.chkFemininum, f);
        setGenderBoxState(w.chkNeutrum, n);
    }

    // True when the three boxes are red together; a single box in another colour makes it false.
    bool gendersRed() const
    {
        return textColour(w.chkMaskulinum) == markRed && textColour(w.chkFemininum) == markRed &&
               textColour(w.chkNeutrum) == markRed;
    }
};

TEST_F(QuestionCycle, NeueFrageDrawsSetWordAndCaseAndOpensTheQuestion)
{
    t.start(course());
    // Leftover text and ticks, so that the checks below show the new question clearing them.
    t.type(u"alt"_s);
    tick(x, x, x);
    ask(1, 2, 3, 7);
    EXPECT_EQ(w.lblAufgabe->text(), u"nauta im Genitiv Plural!"_s);
    EXPECT_EQ(t.trainer.state().currentSet, 1);
    EXPECT_EQ(t.trainer.state().currentWord, 2);
    EXPECT_EQ(t.trainer.state().currentCase, 7);
    EXPECT_FALSE(w.cmdNeu->isEnabled());
    EXPECT_FALSE(w.cmdKorr->isEnabled());
    EXPECT_TRUE(w.cmdCheck->isEnabled());
    EXPECT_TRUE(w.cmdHelp->isEnabled());
    EXPECT_EQ(w.cmdHelp->property("tag").toString(), u"0"_s);
    EXPECT_TRUE(w.txtLösung->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.txtLösung);
    for (const QCheckBox *box : {w.chkMaskulinum, w.chkFemininum, w.chkNeutrum})
        EXPECT_EQ(genderBoxState(box), o);
}

TEST_F(QuestionCycle, WithOneSetOnlyWordAndCaseAreDrawn)
{
    t.folder.write(u"a.txt"_s, aEndings);
    t.folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f"}));
    t.start(t.folder.write(u"eins.ind"_s, crlfLines({"a.txt,A,w.txt"})));
    // The third value must stay unused: 0.0 picks the word, the next one case 4, and `taken` ends
    // at 2. If the set were drawn too, the word would get the value meant for the case.
    t.random.values = {0.0f, pick(4, 10), 0.99f};
    w.cmdNeu->click();
    EXPECT_EQ(t.random.taken, 2);
    EXPECT_EQ(t.trainer.state().currentSet, 1);
    EXPECT_EQ(t.trainer.state().currentWord, 1);
    EXPECT_EQ(t.trainer.state().currentCase, 4);
}

TEST_F(QuestionCycle, RJustBelowOneDrawsTheLastSetWordAndCase)
{
    t.start(course());
    // The largest float below 1. A product rounded up to the number of choices would give set 3 or
    // case 11, past the end.
    const float below = std::nextafter(1.0f, 0.0f);
    t.random.values = {below, below, below};
    w.cmdNeu->click();
    EXPECT_EQ(t.trainer.state().currentSet, 2);
    EXPECT_EQ(t.trainer.state().currentWord, 1);
    EXPECT_EQ(t.trainer.state().currentCase, 10);
    EXPECT_EQ(w.lblAufgabe->text(), u"templum im Ablativ Plural!"_s);
}

TEST_F(QuestionCycle, NoSetsShowsTheBoxAndChangesNothing)
{
    t.start();
    // A marker text, so that any write to the label would be noticed.
    w.lblAufgabe->setText(u"vorher"_s);
    w.cmdNeu->click();
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_EQ(t.prompts.boxes[0].kind, u"error"_s);
    EXPECT_EQ(t.prompts.boxes[0].title, u"Fehler"_s);
    EXPECT_EQ(t.prompts.boxes[0].text,
              u"Leider noch keine Deklinations- und Variablensätze geladen!"_s);
    EXPECT_EQ(w.lblAufgabe->text(), u"vorher"_s);
    EXPECT_TRUE(w.cmdNeu->isEnabled());
    EXPECT_FALSE(w.cmdCheck->isEnabled());
    EXPECT_EQ(t.random.taken, 0);
}

TEST_F(QuestionCycle, SetsWithoutWordsAreNeverDrawn)
{
    t.folder.write(u"a.txt"_s, aEndings);
    t.folder.write(u"leer.txt"_s, crlfLines({"# leer"}));
    t.folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f", "via,vi,f"}));
    // The empty set comes first on purpose: the drawn set must still be reported under its place
    // in the course, 2, and not as number 1 among those with words.
    t.start(t.folder.write(u"k.ind"_s, crlfLines({"a.txt,Leer,leer.txt", "a.txt,Voll,w.txt"})));
    t.random.values = {pick(2, 2), pick(2, 10)}; // one askable set: no value for the set
    w.cmdNeu->click();
    EXPECT_EQ(t.random.taken, 2);
    EXPECT_EQ(t.trainer.state().currentSet, 2);
    EXPECT_EQ(w.lblAufgabe->text(), u"via im Genitiv Singular!"_s);
}

TEST_F(QuestionCycle, OnlyEmptySetsGetTheirOwnMessage)
{
    t.folder.write(u"a.txt"_s, aEndings);
    // A word list of zero bytes loads without complaint. The single box counted below is the one
    // from Neue Frage; a box at loading would make two.
    t.folder.write(u"leer.txt"_s, QByteArray());
    t.start(t.folder.write(u"k.ind"_s, crlfLines({"a.txt,Leer,leer.txt"})));
    w.cmdNeu->click();
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_EQ(t.prompts.boxes[0].text, u"Die geladenen Sätze enthalten keine Vokabeln!"_s);
    EXPECT_FALSE(w.cmdCheck->isEnabled());
}

// One row of the scoring table: the first three flags say how the question is answered, the rest
// what the window must show afterwards. `points` is the score label after a first question, so it
// equals that question's points.
struct Outcome {
    bool formRight, genderRight, hintUsed;
    const char16_t *points;
    const char16_t *mark;
    // `solved` holds for full points alone. A right answer after a hint is marked "r" but still
    // leads to Korrektur.
    bool answerRed, gendersRed, solved;
};

// GoogleTest takes letters, digits and underscores in a parameter's name and needs the names to
// differ; three flags spelt out without spaces give eight distinct ones.
std::string outcomeName(const Outcome &o)
{
    return std::string(o.formRight ? "FormRight" : "FormWrong") +
           (o.genderRight ? "GenderRight" : "GenderWrong") + (o.hintUsed ? "Hint" : "NoHint");
}

// Named in failure messages instead of its bytes.
void PrintTo(const Outcome &o, std::ostream *os)
{
    *os << outcomeName(o);
}

// Inherits the fixture's course and helpers and adds the table row as parameter.
class CheckOutcomes : public QuestionCycle, public ::testing::WithParamInterface<Outcome> {};

TEST_P(CheckOutcomes, ScoreMarksAndNextPhase)
{
    const Outcome &o = GetParam();
    t.start(course());
    ask(1, 1, 3, 2); // rosa im Genitiv Singular: rosae, f
    if (o.hintUsed)
        w.cmdHelp->click();
    // The wrong form differs in its capital letter alone, so it also shows that case counts.
    t.type(o.formRight ? u"rosae"_s : u"Rosae"_s);
    using S = GenderBoxState;
    // The wrong gender includes the right tick: feminine plus masculine is still wrong for a
    // purely feminine word.
    o.genderRight ? tick(S::Clear, S::Ticked, S::Clear) : tick(S::Ticked, S::Ticked, S::Clear);
    w.cmdCheck->click();

    EXPECT_EQ(t.trainer.state().expectedAnswer, u"rosae"_s);
    EXPECT_EQ(w.lblPunkte->text(), QString::fromUtf16(o.points));
    // The maximum grows by 3 per checked question, whatever the answer earned.
    EXPECT_EQ(w.lblMaxPunkte->text(), u"3"_s);
    EXPECT_EQ(w.lblRF->text(), QString::fromUtf16(o.mark));
    EXPECT_EQ(textColour(w.txtLösung) == markRed, o.answerRed);
    EXPECT_EQ(gendersRed(), o.gendersRed);
    EXPECT_EQ(w.cmdNeu->isEnabled(), o.solved);
    EXPECT_EQ(w.cmdKorr->isEnabled(), !o.solved);
    EXPECT_EQ(QApplication::focusWidget(), o.solved ? w.cmdNeu : w.cmdKorr);
    EXPECT_FALSE(w.cmdCheck->isEnabled());
    EXPECT_FALSE(w.cmdHelp->isEnabled());
}

// Points are 2 for the form plus 1 for the gender minus 1 for the hint. A right form with a wrong
// gender and a hint gives 2 + 0 - 1 = 1; everything wrong with a hint gives 0 + 0 - 1 = -1, so the
// score is not held at zero.
INSTANTIATE_TEST_SUITE_P(
    AllEight, CheckOutcomes,
    ::testing::Values(Outcome{true, true, false, u"3", u"r", false, false, true},
                      Outcome{true, true, true, u"2", u"r", false, false, false},
                      Outcome{true, false, false, u"2", u"f", false, true, false},
                      Outcome{true, false, true, u"1", u"f", false, true, false},
                      Outcome{false, true, false, u"1", u"f", true, false, false},
                      Outcome{false, true, true, u"0", u"f", true, false, false},
                      Outcome{false, false, false, u"0", u"f", true, true, false},
                      Outcome{false, false, true, u"-1", u"f", true, true, false}),
    [](const auto &info) { return outcomeName(info.param); });

TEST_F(QuestionCycle, FormsAreComparedExactly)
{
    t.start(course());
    // A space behind, a space in front, capitals and a space inside: none of them is trimmed or
    // folded before the comparison.
    for (const char16_t *typed : {u"rosae ", u" rosae", u"ROSAE", u"rosa e"}) {
        ask(1, 1, 3, 2);
        t.type(QString::fromUtf16(typed));
        tick(o, x, o);
        w.cmdCheck->click();
        EXPECT_EQ(w.lblRF->text(), u"f"_s);
        // The wrong form leaves the question in the correction phase; Korrektur has to be clicked
        // before Neue Frage can be used again.
        w.cmdKorr->click();
    }
    // Four times the gender point alone gives 4, out of 4 * 3 = 12.
    EXPECT_EQ(w.lblPunkte->text(), u"4"_s);
    EXPECT_EQ(w.lblMaxPunkte->text(), u"12"_s);
}

TEST_F(QuestionCycle, NeuterAccusativeAndNominativeExpectTheNominative)
{
    t.start(course());
    ask(2, 1, 1, 4);
    // Nothing is typed or ticked: the test reads the expected form after the check, and a wrong
    // answer serves as well as a right one. It does make Korrektur necessary before the next
    // question.
    w.cmdCheck->click();
    EXPECT_EQ(t.trainer.state().expectedAnswer, u"templum"_s);
    w.cmdKorr->click();
    ask(1, 2, 3, 1);
    w.cmdCheck->click();
    EXPECT_EQ(t.trainer.state().expectedAnswer, u"nauta"_s);
    w.cmdKorr->click();
    // The counterpart to the neuter: a masculine accusative takes its own ending, naut + am.
    ask(1, 2, 3, 4);
    w.cmdCheck->click();
    EXPECT_EQ(t.trainer.state().expectedAnswer, u"nautam"_s);
}

TEST_F(QuestionCycle, HintTextByteForByteAndItCostsOnePointHoweverOften)
{
    t.start(course());
    // The accusative plural is asked, yet the hint gives the nominative and genitive singular, so
    // its text does not depend on the drawn case.
    ask(2, 1, 1, 9);
    w.cmdHelp->click();
    EXPECT_EQ(w.cmdHelp->property("tag").toString(), u"1"_s);
    w.cmdHelp->click();
    w.cmdHelp->click();
    ASSERT_EQ(t.prompts.boxes.size(), 3u);
    // The genitive is the stem plus the second ending, templ + i. The set name appears without the
    // quotes it has in the index file.
    const QString expected = u"Deklination: \t\to-Deklination (Neutra auf -um)\r\n"
                             u"Nominativ Singular: \t\ttemplum\r\n"
                             u"Genitiv Singular: \t\ttempli"_s;
    for (const auto &box : t.prompts.boxes) {
        EXPECT_EQ(box.kind, u"information"_s);
        EXPECT_EQ(box.title, u"Tipp"_s);
        EXPECT_EQ(box.text, expected);
    }
    EXPECT_EQ(QApplication::focusWidget(), w.txtLösung);
    EXPECT_TRUE(w.cmdHelp->isEnabled());
    t.type(u"templa"_s);
    tick(o, o, x);
    w.cmdCheck->click();
    // Three hints cost one point together: 3 - 1 = 2, not 0.
    EXPECT_EQ(w.lblPunkte->text(), u"2"_s);
    EXPECT_EQ(w.lblRF->text(), u"r"_s);
    EXPECT_TRUE(w.cmdKorr->isEnabled());
}

TEST_F(QuestionCycle, AnEmptySetNameGivesAnEmptyFirstValue)
{
    t.folder.write(u"a.txt"_s, aEndings);
    t.folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f"}));
    // Nothing between the commas is a valid, empty set name. The hint keeps its label and both
    // tabs, followed directly by the line end.
    t.start(t.folder.write(u"k.ind"_s, crlfLines({"a.txt,,w.txt"})));
    t.random.values = {0.0f, 0.0f};
    w.cmdNeu->click();
    w.cmdHelp->click();
    ASSERT_EQ(t.prompts.boxes.size(), 1u);
    EXPECT_TRUE(t.prompts.boxes[0].text.startsWith(u"Deklination: \t\t\r\n"_s));
}

TEST_F(QuestionCycle, CorrectionWritesTheAnswerAndTheTicksOfEachGender)
{
    t.start(course());
    // `words` is the size of the word's set, needed to make the random value; the three states are
    // the ticks Korrektur must leave, in the order masculine, feminine, neuter.
    struct Case {
        int set, word, words;
        const char16_t *answer;
        GenderBoxState m, f, n;
    };
    for (const Case &c : {Case{1, 1, 3, u"rosae", o, x, o}, Case{1, 2, 3, u"nautae", x, o, o},
                          Case{1, 3, 3, u"incolae", x, x, o}, Case{2, 1, 1, u"templi", o, o, x}}) {
        ask(c.set, c.word, c.words, 2);
        t.type(u"falsch"_s);
        // No tick is wrong for each of the four words, so the boxes turn red and the ticks found
        // later can come from the correction alone.
        tick(o, o, o);
        w.cmdCheck->click();
        ASSERT_TRUE(gendersRed());
        w.cmdKorr->click();
        EXPECT_EQ(w.txtLösung->text(), QString::fromUtf16(c.answer));
        EXPECT_EQ(genderBoxState(w.chkMaskulinum), c.m);
        EXPECT_EQ(genderBoxState(w.chkFemininum), c.f);
        EXPECT_EQ(genderBoxState(w.chkNeutrum), c.n);
        EXPECT_EQ(textColour(w.txtLösung), markBlack);
        EXPECT_FALSE(gendersRed());
        EXPECT_TRUE(w.lblRF->text().isEmpty());
        EXPECT_FALSE(w.cmdKorr->isEnabled());
        EXPECT_TRUE(w.cmdNeu->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w.cmdNeu);
    }
    // Four checks at 3 each; a correction adds nothing to the maximum.
    EXPECT_EQ(w.lblMaxPunkte->text(), u"12"_s);
}

TEST_F(QuestionCycle, ALoadDuringAQuestionChangesNothingAboutIt)
{
    t.start(course());
    ask(1, 3, 3, 8); // incola im Dativ Plural: incolis, m/f
    // The replacement course has one set with one word. Looking up set 1, word 3 again after the
    // load would find nothing, so the question has to live on what was stored when it was asked.
    t.folder.write(u"x.txt"_s, umEndings);
    t.folder.write(u"xw.txt"_s, crlfLines({"bellum,bell,n"}));
    t.prompts.fileAnswers.push_back(
        t.folder.write(u"klein.ind"_s, crlfLines({"x.txt,Andere,xw.txt"})));
    w.cmdLoad->click();
    // Makes sure the load really took place; otherwise the rest would pass without testing
    // anything.
    ASSERT_EQ(t.trainer.state().setCount(), 1);

    w.cmdHelp->click();
    EXPECT_TRUE(t.prompts.boxes.back().text.contains(u"Nominativ Singular: \t\tincola"_s));
    t.type(u"incolis"_s);
    tick(x, x, o);
    w.cmdCheck->click();
    EXPECT_EQ(t.trainer.state().expectedAnswer, u"incolis"_s);
    EXPECT_EQ(w.lblRF->text(), u"r"_s);
    w.cmdKorr->click();
    EXPECT_EQ(w.txtLösung->text(), u"incolis"_s);
    EXPECT_EQ(genderBoxState(w.chkFemininum), x);

    // The next question comes from the new course. It has one set, so two values are enough: the
    // only word and case 2.
    t.random.values = {0.0f, pick(2, 10)};
    w.cmdNeu->click();
    EXPECT_EQ(w.lblAufgabe->text(), u"bellum im Genitiv Singular!"_s);
}

TEST_F(QuestionCycle, AHeldEnterChecksOnceAndGoesNoFurther)
{
    t.start(course());
    ask(1, 1, 3, 2);
    t.type(u"rosae"_s);
    tick(o, x, o);
    // The real key press checks the answer and moves the focus to Neue Frage, where a button that
    // reacted to repeats would start a new question at once.
    QTest::keyPress(w.txtLösung, Qt::Key_Return);
    for (int i = 0; i < 6; ++i) { // the keyboard's repeats go to whatever has the focus now
        // The last argument marks the event as an auto-repeat, which is what sets a held key apart
        // from a second press.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s, true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.lblMaxPunkte->text(), u"3"_s);
    EXPECT_EQ(w.lblPunkte->text(), u"3"_s);
    // The old question is still shown and the maximum is still 3: no repeat asked, and none
    // checked again.
    EXPECT_EQ(w.lblAufgabe->text(), u"rosa im Genitiv Singular!"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdNeu);
}

TEST_F(QuestionCycle, AWholeSessionFromTheKeyboard)
{
    t.start(course());
    // Solved: the right form and gender, Enter in the answer box checks.
    t.random.values = {pick(1, 2), pick(1, 3), pick(6, 10)};
    // F5 stands for Neue Frage; the values are queued before it because the key press draws them.
    t.key(Qt::Key_F5);
    EXPECT_EQ(w.lblAufgabe->text(), u"rosa im Nominativ Plural!"_s);
    t.type(u"rosae"_s);
    // F1, F2 and F3 toggle masculine, feminine and neuter.
    t.key(Qt::Key_F2);
    t.key(Qt::Key_F6, Qt::ShiftModifier); // F6 works as well as Enter
    EXPECT_EQ(w.lblRF->text(), u"r"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdNeu);
    t.key(Qt::Key_F7);
    EXPECT_EQ(w.lblRF->text(), u"r"_s) << "F7 does nothing when solved";

    // Enter on the focused "Neue Frage" starts the next question; "r" stays until the check.
    t.random.values = {pick(2, 2), pick(1, 1), pick(9, 10)};
    t.key(Qt::Key_Return);
    EXPECT_EQ(w.lblAufgabe->text(), u"templum im Akkusativ Plural!"_s);
    EXPECT_EQ(w.lblRF->text(), u"r"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.txtLösung);

    // The hint by its access key, a wrong form, then the correction by F7.
    t.key(Qt::Key_T, Qt::AltModifier);
    // An access key in Qt clicks its button through an animated press, which takes a moment, so
    // the box is awaited for up to two seconds before anything is typed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.prompts.boxes.size() == 1; }, 2000));
    EXPECT_EQ(t.prompts.boxes[0].title, u"Tipp"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.txtLösung);
    t.type(u"templos"_s);
    t.key(Qt::Key_F3);
    t.key(Qt::Key_Return);
    EXPECT_EQ(w.txtLösung->text(), u"templos"_s) << "Enter never reaches the box";
    EXPECT_EQ(w.lblRF->text(), u"f"_s);
    EXPECT_EQ(w.lblPunkte->text(), u"3"_s); // 3 + (1 for the gender - 1 for the hint)
    EXPECT_EQ(w.lblMaxPunkte->text(), u"6"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdKorr);
    // A second check would raise the maximum from 6 to 9.
    t.key(Qt::Key_F6);
    EXPECT_EQ(w.lblMaxPunkte->text(), u"6"_s) << "F6 does nothing once checked";
    t.key(Qt::Key_F7);
    EXPECT_EQ(w.txtLösung->text(), u"templa"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdNeu);
}

} // namespace
