// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/random_source.h"
#include "scorelog/score_clock.h"
#include "ui/prompts.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace beugung;

// Prompts answered by the test: file choices come from a queue (empty = cancel) and every
// message box is recorded.
class FakePrompts final : public Prompts {
public:
    struct Box {
        QString kind; // "error" or "information"
        QString title;
        QString text;
    };
    struct Dialog {
        QString title;
        QString initialFile;
        QString filter;
    };

    std::deque<QString> fileAnswers;
    std::vector<Dialog> dialogs;
    std::vector<Box> boxes;
    std::function<void()> whileBoxOpen;    // runs inside a message box, as a modal loop would
    std::function<void()> whileDialogOpen; // runs inside the file dialog, likewise
    std::vector<Box> notes;                // every wait note shown, its kind "note"
    // Runs at every pause of an open wait note, after the events of the pause; false closes the
    // note, as Esc would.
    std::function<bool()> whileNoteOpen;

    QString chooseFile(const QString &title, const QString &initialFile,
                       const QString &filter) override
    {
        dialogs.push_back({title, initialFile, filter});
        if (whileDialogOpen)
            whileDialogOpen();
        if (fileAnswers.empty())
            return QString();
        QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    void showError(const QString &title, const QString &text) override
    {
        boxes.push_back({QStringLiteral("error"), title, text});
        if (whileBoxOpen)
            whileBoxOpen();
    }
    void showInformation(const QString &title, const QString &text) override
    {
        boxes.push_back({QStringLiteral("information"), title, text});
        if (whileBoxOpen)
            whileBoxOpen();
    }
    std::unique_ptr<WaitNote> showWaitNote(const QString &title, const QString &text) override
    {
        notes.push_back({QStringLiteral("note"), title, text});
        return std::make_unique<Note>(*this);
    }

private:
    // Its pauses run the events that come meanwhile in an event loop of their own, as the real
    // note's do, so QCoreApplication::exit() (a second signal) ends the wait.
    struct Note final : WaitNote {
        FakePrompts &prompts;
        bool closed = false;
        explicit Note(FakePrompts &owner) : prompts(owner) {}
        bool pause(std::chrono::milliseconds pause) override
        {
            if (closed)
                return false;
            QEventLoop loop;
            QTimer::singleShot(pause, &loop, [&loop] { loop.exit(1); });
            closed = loop.exec() != 1 || (prompts.whileNoteOpen && !prompts.whileNoteOpen());
            return !closed;
        }
    };
};

// The value r that draws index k of n (floor(n x r) + 1 = k): the middle of its interval.
inline float pick(int k, int n)
{
    return (static_cast<float>(k) - 0.5f) / static_cast<float>(n);
}

// Random values given by the test, in order; running out is a test error.
class ScriptedRandom final : public RandomSource {
public:
    std::deque<float> values;
    int taken = 0;
    bool seeded = false;

    void seedFromClock() override { seeded = true; }
    float next() override
    {
        if (values.empty())
            throw std::logic_error("scripted random values used up");
        const float r = values.front();
        values.pop_front();
        ++taken;
        return r;
    }
};

class FixedClock final : public ScoreClock {
public:
    DateTimeTexts texts{QStringLiteral("21.12.2023"), QStringLiteral("14:05:09")};
    DateTimeTexts now() const override { return texts; }
};
