// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/trainer_state.h"

#include <QString>
#include <functional>
#include <optional>

namespace beugung {

class frmHaupt;
class Prompts;
class RandomSource;
class AnswerLog;
struct GenderTicks;
class ScoreLog;

// The drill: owns TrainerState and runs the commands on the window's controls. Every command is
// the click handler of its button and runs to completion; modal windows go through Prompts.
class Trainer {
public:
    // Given `answerLog`, every check is noted there and written with the score line.
    Trainer(frmHaupt &window, Prompts &prompts, RandomSource &random, ScoreLog &scoreLog,
            QString programFolder, std::function<void()> endProcess,
            AnswerLog *answerLog = nullptr);

    // Start-up, before the window is first shown: no sets, the case table, the seed, then Load:
    // the file dialog, or, when a course was named on the command line, that index file.
    void startUp(const QString &courseFile = {});
    // Shut-down, however the window closes: the score line, then the end of the process.
    void shutDown();
    // The score line alone, for a process that ends with no display left to show a box on: a
    // failure goes to standard error. Writes nothing when shut-down has written the line.
    void writeScoreLineAtExit();
    // Closes the window, as "Ende" does, for the end of the session. False when shut-down is
    // under way already (waiting for a locked log, or in its failure box): nothing is started.
    bool closeForSessionEnd();

    // "&Laden...": the file dialog, then loadCourse with the chosen path.
    void load();
    // The load past the dialog: replaces the sets and writes the caption, or shows the failure.
    void loadCourse(const QString &indexPath);

    void newQuestion(); // "Neue Frage"
    void check();       // "Prüfen"
    void hint();        // "Tipp"
    void correct();     // "Korrektur"
    void end();         // "Ende"

    const TrainerState &state() const { return m_state; }

private:
    frmHaupt &m_window;
    Prompts &m_prompts;
    RandomSource &m_random;
    ScoreLog &m_scoreLog;
    QString m_programFolder;
    std::function<void()> m_endProcess;
    AnswerLog *m_answerLog;
    QString m_coursePath; // the index file the loaded sets come from
    TrainerState m_state;
    bool m_scoreLineWritten = false; // one line per run, however many ways the run ends at once
    bool m_shuttingDown = false;

    // `withNote`: while another program holds the log locked, a note says so and the window
    // answers; without it (no display left) the wait passes in silence.
    std::optional<QString> writeScoreLineOnce(bool withNote);
    void noteAnswer(const QString &typedForm, const GenderTicks &boxes, int points);
};

// Binds each button's click and the window's closing to its command.
void connectCommands(frmHaupt &window, Trainer &trainer);

} // namespace beugung
