// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/trainer.h"
#include "scorelog/answer_log.h"
#include "scorelog/score_log.h"
#include "support/fakes.h"
#include "support/temp_files.h"
#include "ui/frm_haupt.h"

#include <QApplication>
#include <QTest>

using namespace beugung;

// The real window with the real commands wired to it, its modal windows, random values and
// clock answered by the test, and its program folder a temporary one.
struct TrainerHarness {
    TempFolder folder;
    FakePrompts prompts;
    ScriptedRandom random;
    FixedClock clock;
    ScoreLog scoreLog{folder.path(), clock};
    AnswerLog answerLog{folder.path(), clock};
    bool logsAnswers = false; // the checks go to Antworten.txt and the repeat course too
    frmHaupt window;
    int processEnds = 0;
    Trainer trainer{window,
                    prompts,
                    random,
                    scoreLog,
                    folder.path(),
                    [this] { ++processEnds; },
                    logsAnswers ? &answerLog : nullptr};

    // `calls`: how the score log meets the file system (a shorter wait for a lock, say).
    explicit TrainerHarness(FileSystemCalls calls = FileSystemCalls())
        : scoreLog(folder.path(), clock, std::move(calls))
    {
        connectCommands(window, trainer);
    }
    // With the answer log and the repeat course in the folder, as the trainer has them.
    struct WithAnswerLog {};
    explicit TrainerHarness(WithAnswerLog) : logsAnswers(true) { connectCommands(window, trainer); }

    // Start-up with the dialog answered by `indexPath` (empty: cancelled), then the window shown
    // and active, so keys and focus behave as on a desktop.
    void start(const QString &indexPath = QString())
    {
        prompts.fileAnswers.push_back(indexPath);
        trainer.startUp();
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }

    // Presses and releases a key on the control that has the focus, as a user would.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, key, modifiers);
    }

    void type(const QString &text)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClicks(target, text);
    }
};
