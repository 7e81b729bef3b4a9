// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/prompts.h"

class QWidget;

namespace beugung {

// The prompts as Qt dialogs, modal to the window.
class QtPrompts final : public Prompts {
public:
    // `resultsFolder`, when given, is listed in the file dialog's side bar as "Meine Ergebnisse":
    // the folder of the score log and the repeat course when it is not the program's folder.
    explicit QtPrompts(QWidget *window, QString resultsFolder = QString());

    QString chooseFile(const QString &title, const QString &initialFile,
                       const QString &filter) override;
    void showError(const QString &title, const QString &text) override;
    void showInformation(const QString &title, const QString &text) override;
    std::unique_ptr<WaitNote> showWaitNote(const QString &title, const QString &text) override;

private:
    QWidget *m_window;
    QString m_resultsFolder;
};

} // namespace beugung
