// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <thread>

namespace beugung {

// A note that stays up while a command waits for something outside the trainer, the window
// answering meanwhile; it goes when the object does.
class WaitNote {
public:
    virtual ~WaitNote() = default;
    // Runs the event loop for about `pause`. False once the user has closed the note (Esc, its
    // button) or the application is quitting: the wait should end.
    virtual bool pause(std::chrono::milliseconds pause) = 0;
};

// The modal windows a command opens: the open-file dialog and the message boxes. Commands use
// them only through this interface, so tests answer them.
class Prompts {
public:
    virtual ~Prompts() = default;

    // The full path of the chosen file, or an empty text when the user cancelled.
    virtual QString chooseFile(const QString &title, const QString &initialFile,
                               const QString &filter) = 0;
    virtual void showError(const QString &title, const QString &text) = 0;
    virtual void showInformation(const QString &title, const QString &text) = 0;
    // Shows the note with a cancel button, without waiting for it (see WaitNote). Prompts
    // without a window show none: the wait then passes in silence.
    virtual std::unique_ptr<WaitNote> showWaitNote(const QString &title, const QString &text)
    {
        (void)title;
        (void)text;
        return std::make_unique<SilentWaitNote>();
    }

private:
    struct SilentWaitNote final : WaitNote {
        bool pause(std::chrono::milliseconds pause) override
        {
            std::this_thread::sleep_for(pause);
            return true;
        }
    };
};

} // namespace beugung
