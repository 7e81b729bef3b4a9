// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/prompts.h"

class QWidget;

// The prompts as Qt dialogs, modal to the window.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget *window);

    QString chooseFile(const QString &title, const QString &initialFile,
                       const QString &filter) override;
    void showError(const QString &title, const QString &text) override;
    void showInformation(const QString &title, const QString &text) override;
    std::unique_ptr<WaitNote> showWaitNote(const QString &title, const QString &text) override;

private:
    QWidget *m_window;
};
