// SPDX-License-Identifier: GPL-3.0-or-later
// "Neue Frage", "Prüfen", "Tipp" and "Korrektur": the question cycle on the window's controls.
#include "drill/trainer.h"

#include "data/expected_form.h"
#include "drill/check_outcome.h"
#include "drill/random_source.h"
#include "scorelog/answer_log.h"
#include "ui/accessible_description.h"
#include "ui/control_marks.h"
#include "ui/control_values.h"
#include "ui/frm_haupt.h"
#include "ui/prompts.h"

using namespace Qt::StringLiterals;

namespace beugung {

// Takes a question from the draw to the verdict. newQuestion() copies a random word into
// m_state.asked and enables check and hint; check() judges the input, adds to the score labels and
// enables either the next question or the correction; correct() fills in the right answer and
// enables the next question. The buttons' enabled flags keep this order, while m_state.asked and
// m_state.expectedAnswer carry the question from one command to the next.
void Trainer::newQuestion()
{
    // Only sets with words can be asked.
    std::vector<quint8> askable;
    // Set numbers count from 1: sets with 5, 0 and 8 words give the list 1, 3.
    for (std::size_t i = 0; i < m_state.sets.size(); ++i)
        if (m_state.sets[i].wordCount() > 0)
            askable.push_back(static_cast<quint8>(i + 1));
    if (askable.empty()) {
        m_prompts.showError(u"Fehler"_s,
                            m_state.sets.empty()
                                ? u"Leider noch keine Deklinations- und Variablensätze geladen!"_s
                                : u"Die geladenen Sätze enthalten keine Vokabeln!"_s);
        return;
    }

    const int setCount = static_cast<int>(askable.size());
    // The draw counts from 1 as well, hence the subtraction: with the list 1, 3 a draw of 2 picks
    // set 3, which is sets.at(2). A single askable set is taken without a draw.
    m_state.currentSet =
        setCount == 1 ? askable.front() : askable.at(drawIndex(m_random, setCount) - 1u);
    const DeclensionSet &set = m_state.sets.at(m_state.currentSet - 1u);
    // The word count is at least 1 here, since empty sets never enter the list.
    m_state.currentWord = drawIndex(m_random, set.wordCount());
    m_state.currentCase = drawIndex(m_random, CaseTable::size);
    // The course path is copied too, because a later load replaces m_coursePath while this
    // question is still open.
    m_state.asked =
        AskedWord{m_coursePath, set.name, set.endings, set.words.at(m_state.currentWord - 1u)};

    m_window.lblAufgabe->setText(m_state.asked->word.nominative + u" im "_s +
                                 m_state.caseTable.name(m_state.currentCase) + u'!');
    m_window.cmdNeu->setEnabled(false);
    m_window.cmdKorr->setEnabled(false);
    m_window.cmdCheck->setEnabled(true);
    m_window.cmdHelp->setEnabled(true);
    // The hint flag belongs to one question and would otherwise count against the next one.
    setHintUsed(m_window.cmdHelp, false);
    // Told before the focus arrives, so a screen reader reads the question with the box.
    describeWithKey(m_window.cmdNeu);
    describeWithKey(m_window.cmdKorr);
    m_window.txtLösung->setAccessibleDescription(m_window.lblAufgabe->text());
    // The box is emptied once it has the focus: a caret move in the box reported first would let
    // a screen reader (Orca) take the focus as known already and skip the question.
    m_window.txtLösung->setFocus();
    m_window.txtLösung->clear();
    setGenderBoxState(m_window.chkMaskulinum, GenderBoxState::Clear);
    setGenderBoxState(m_window.chkFemininum, GenderBoxState::Clear);
    setGenderBoxState(m_window.chkNeutrum, GenderBoxState::Clear);
}

void Trainer::check()
{
    // Empty until the first question has been drawn.
    if (!m_state.asked)
        return;
    const AskedWord &asked = *m_state.asked;
    // Kept in the state because noteAnswer() and correct() read it after the judging.
    m_state.expectedAnswer = expectedForm(asked.endings, asked.word.view(), m_state.currentCase);

    const QString typedForm = m_window.txtLösung->text();
    const GenderTicks boxes{genderBoxState(m_window.chkMaskulinum),
                            genderBoxState(m_window.chkFemininum),
                            genderBoxState(m_window.chkNeutrum)};
    const bool hint = hintUsed(m_window.cmdHelp);
    const CheckOutcome outcome =
        judgeAnswer(m_state.expectedAnswer, asked.word.gender, typedForm, boxes, hint);

    if (outcome.answerBoxRed)
        setTextColour(m_window.txtLösung, markRed);
    if (outcome.genderBoxesRed) {
        setTextColour(m_window.chkMaskulinum, markRed);
        setTextColour(m_window.chkFemininum, markRed);
        setTextColour(m_window.chkNeutrum, markRed);
    }
    m_window.lblRF->setText(outcome.mark);
    // The labels are the score's only store, so the old value is read back from them. The possible
    // points grow by 3 with each check, whatever the result: 2 points on top of 4 of 6 give 6 of
    // 9.
    setScore(m_window.lblPunkte, scoreOf(m_window.lblPunkte) + outcome.points);
    setScore(m_window.lblMaxPunkte, scoreOf(m_window.lblMaxPunkte) + 3);

    // The focus leaves "Prüfen" before that button is disabled.
    m_window.cmdKorr->setEnabled(!outcome.solved());
    m_window.cmdNeu->setEnabled(outcome.solved());
    QPushButton *next = outcome.solved() ? m_window.cmdNeu : m_window.cmdKorr;
    // The verdict is attached to the button that gets the focus next, and before it gets it, so a
    // screen reader can speak both together.
    describeWithKey(next, outcome.spoken);
    next->setFocus();
    m_window.cmdCheck->setEnabled(false);
    m_window.cmdHelp->setEnabled(false);
    noteAnswer(typedForm, boxes, outcome.points);
}

void Trainer::noteAnswer(const QString &typedForm, const GenderTicks &boxes, int points)
{
    if (!m_answerLog)
        return;
    // Needs an open question whose expected form is already computed; check() sees to both before
    // it calls this.
    const AskedWord &asked = *m_state.asked;
    AnswerRecord answer;
    answer.course = asked.course;
    answer.setName = asked.setName;
    answer.endings = asked.endings;
    answer.word = asked.word;
    answer.caseName = m_state.caseTable.name(m_state.currentCase);
    answer.rightForm = m_state.expectedAnswer;
    answer.typedForm = typedForm;
    answer.masculine = boxes.masculine == GenderBoxState::Ticked;
    answer.feminine = boxes.feminine == GenderBoxState::Ticked;
    answer.neuter = boxes.neuter == GenderBoxState::Ticked;
    answer.hintUsed = hintUsed(m_window.cmdHelp);
    answer.points = points;
    m_answerLog->record(std::move(answer));
}

void Trainer::hint()
{
    if (!m_state.asked)
        return;
    // Set before the box opens, so the hint counts from the moment it is asked for.
    setHintUsed(m_window.cmdHelp, true);
    const AskedWord &asked = *m_state.asked;
    // Ending 1, counted from 0, is the genitive singular: the stem "Tag" with the ending "es"
    // shows "Tages".
    const QString text = u"Deklination: \t\t"_s + asked.setName + u"\r\n"_s +
                         u"Nominativ Singular: \t\t"_s + asked.word.nominative + u"\r\n"_s +
                         u"Genitiv Singular: \t\t"_s + asked.word.stem + asked.endings.at(1);
    m_prompts.showInformation(u"Tipp"_s, text);
    m_window.txtLösung->setFocus();
}

void Trainer::correct()
{
    if (!m_state.asked)
        return;
    // Holds the form for this question because "Korrektur" is enabled only by a check that did not
    // solve it.
    m_window.txtLösung->setText(m_state.expectedAnswer);
    const GenderTicks ticks = rightTicks(m_state.asked->word.gender);
    setGenderBoxState(m_window.chkMaskulinum, ticks.masculine);
    setGenderBoxState(m_window.chkFemininum, ticks.feminine);
    setGenderBoxState(m_window.chkNeutrum, ticks.neuter);
    // Takes back the red that check() may have set; newQuestion() makes no such call.
    setTextColour(m_window.txtLösung, markBlack);
    setTextColour(m_window.chkMaskulinum, markBlack);
    setTextColour(m_window.chkFemininum, markBlack);
    setTextColour(m_window.chkNeutrum, markBlack);
    m_window.cmdKorr->setEnabled(false);
    m_window.cmdNeu->setEnabled(true);
    m_window.lblRF->clear();
    // The description reads the ticks from the boxes, so they must be set before this.
    describeWithKey(m_window.cmdNeu, correctionDescription(m_state.expectedAnswer,
                                                           m_window.chkMaskulinum->isChecked(),
                                                           m_window.chkFemininum->isChecked(),
                                                           m_window.chkNeutrum->isChecked()));
    m_window.cmdNeu->setFocus();
}

} // namespace beugung
