// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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
};
