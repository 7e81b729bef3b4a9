// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QSet>
#include <QUrl>

namespace beugung {

// The open-file dialog as users of a file dialog expect it, whatever the name typed:
// - a name with "*" or "?" sets the filter to it (and the folder to its folder part) and keeps the
//   dialog open; it never comes back as a file;
// - a name with double quotes comes back whole as one file, where Qt would split it into a list
//   of quoted names;
// - Alt+letter never types into the name field, nor does the auto-repeat of a key first pressed
//   elsewhere or with Alt: the held Alt+L that opened the dialog would otherwise replace the name
//   with its repeats, also once Alt is let go before the L.
// Always Qt's own dialog, so these rules hold on every desktop.
class OpenFileDialog final : public QFileDialog {
    Q_OBJECT

public:
    OpenFileDialog(QWidget *parent, const QString &title, const QString &folder,
                   const QString &filter);

    // The full path of the chosen file; empty until the dialog was accepted.
    QString chosenFile() const;

    // Adds `folder` to the side bar under `label`, in place of the folder's own name.
    void addSidebarFolder(const QString &folder, const QString &label);

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void usePattern(const QString &typed);

    QString m_typedFile;
    QObject *m_nameField = nullptr; // owned by the dialog
    QSet<int> m_pressedKeys;        // pressed in the name field as text: their repeats type
    QUrl m_labelledUrl;
    QString m_label;
    void labelSidebarFolder();
};

} // namespace beugung
