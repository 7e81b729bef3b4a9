// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/trainer.h"

#include "drill/random_source.h"
#include "scorelog/answer_log.h"
#include "scorelog/score_log.h"
#include "ui/frm_haupt.h"
#include "ui/prompts.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace beugung {

// Carries a run from start-up to its end and binds the window's controls to the trainer's
// commands. end() and closeForSessionEnd() merely close the window; shutDown() follows from the
// window's closing signal, which connectCommands() ties to it. shutDown() and
// writeScoreLineAtExit() both go through writeScoreLineOnce(), whose flag lets the first of them
// write and turns the other away. The window, prompts, random source and logs are not owned and
// must outlive the trainer.
Trainer::Trainer(frmHaupt &window, Prompts &prompts, RandomSource &random, ScoreLog &scoreLog,
                 QString programFolder, std::function<void()> endProcess, AnswerLog *answerLog)
    : m_window(window), m_prompts(prompts), m_random(random), m_scoreLog(scoreLog),
      m_programFolder(std::move(programFolder)), m_endProcess(std::move(endProcess)),
      m_answerLog(answerLog)
{
}

void Trainer::startUp(const QString &courseFile)
{
    m_state.sets.clear();
    m_state.caseTable.fill();
    m_random.seedFromClock();
    if (courseFile.isEmpty())
        load();
    else
        loadCourse(courseFile);
}

void Trainer::shutDown()
{
    // Set before anything is written, because the wait for a locked log and the error box can run
    // an event loop: a session end arriving there gets false from closeForSessionEnd() and closes
    // nothing a second time.
    m_shuttingDown = true;
    if (const std::optional<QString> failure = writeScoreLineOnce(true))
        m_prompts.showError(u"Fehler"_s, *failure);
    m_endProcess();
}

void Trainer::writeScoreLineAtExit()
{
    if (const std::optional<QString> failure = writeScoreLineOnce(false))
        std::fprintf(stderr, "%s\n", failure->toLocal8Bit().constData());
}

std::optional<QString> Trainer::writeScoreLineOnce(bool withNote)
{
    if (m_scoreLineWritten)
        return std::nullopt;
    // Set before the write rather than after it: an exit during the waits below leads back here
    // through writeScoreLineAtExit(). A failed write is therefore not tried again.
    m_scoreLineWritten = true;
    const QString points = m_window.lblPunkte->text();
    const QString possiblePoints = m_window.lblMaxPunkte->text();
    // Another trainer ending at the same moment holds a file for milliseconds: that passes
    // without a word. A longer wait shows a note, with the window answering; Esc on it, or a
    // second signal, ends the wait. Each file waits under a note of its own, closed when done.
    const auto noteWhileLocked = [this](std::unique_ptr<WaitNote> &note) -> ScoreLogWait {
        // The callback keeps its text and start time from call to call, but holds the note by
        // reference, so the note must outlive it.
        return [this, &note, shown = QString(), start = std::chrono::steady_clock::now()](
                   const QString &text, std::chrono::milliseconds pause) mutable {
            constexpr auto quietWait = std::chrono::milliseconds(300);
            if (text != shown) { // another file waits: the last note goes
                note.reset();
                shown = text;
                start = std::chrono::steady_clock::now();
            }
            // With a pause of 100 ms, the calls at about 0, 100 and 200 ms sleep here, and the one
            // at 300 ms goes on to show the note.
            if (!note && std::chrono::steady_clock::now() - start < quietWait) {
                std::this_thread::sleep_for(pause);
                return true;
            }
            if (!note)
                note = m_prompts.showWaitNote(u"Bitte warten"_s, text);
            return note->pause(pause);
        };
    };
    std::optional<QString> failure;
    {
        std::unique_ptr<WaitNote> note;
        failure = m_scoreLog.appendScoreLine(points, possiblePoints,
                                             withNote ? noteWhileLocked(note) : ScoreLogWait());
    }
    // The answers go with the score row, whether or not that could be written.
    std::optional<QString> answers;
    if (m_answerLog) {
        std::unique_ptr<WaitNote> note;
        answers = m_answerLog->writeRun(withNote ? noteWhileLocked(note) : ScoreLogWait());
    }
    // Two failures share one text, parted by a blank line, so the user gets a single box.
    if (answers)
        failure = failure ? *failure + u"\n\n"_s + *answers : *answers;
    return failure;
}

void Trainer::end()
{
    m_window.close();
}

bool Trainer::closeForSessionEnd()
{
    // SessionEnd takes false as its cue to leave the event loop instead.
    if (m_shuttingDown)
        return false;
    m_window.close();
    return true;
}

void connectCommands(frmHaupt &window, Trainer &trainer)
{
    QObject::connect(window.cmdLoad, &QPushButton::clicked, &window,
                     [&trainer] { trainer.load(); });
    QObject::connect(window.cmdNeu, &QPushButton::clicked, &window,
                     [&trainer] { trainer.newQuestion(); });
    QObject::connect(window.cmdCheck, &QPushButton::clicked, &window,
                     [&trainer] { trainer.check(); });
    QObject::connect(window.cmdHelp, &QPushButton::clicked, &window,
                     [&trainer] { trainer.hint(); });
    QObject::connect(window.cmdKorr, &QPushButton::clicked, &window,
                     [&trainer] { trainer.correct(); });
    QObject::connect(window.cmdEnd, &QPushButton::clicked, &window, [&trainer] { trainer.end(); });
    QObject::connect(&window, &frmHaupt::closing, &window, [&trainer] { trainer.shutDown(); });
}

} // namespace beugung
