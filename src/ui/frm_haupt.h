// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/gender_box_state.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QWidget>

namespace beugung {

struct WindowKey;

// The trainer's one window: its controls under their names, its fixed layout, and its keys. The
// drill commands read and write the controls directly; the window holds no drill logic beyond
// the key handling, which only ever presses enabled buttons and toggles the gender boxes. The
// frames' style sheet and the answer box's font are applied when the window is polished, just
// before it is first shown, so the start-up file dialog does not wait for them.
//
// Keys: the window sees every key of its controls first and acts on the rows of the key table
// (key_table.h), which also gives the legends under the buttons and the keys' descriptions. A
// release acts only when the window saw the same key pressed, and auto-repeated keys never act
// (KeyRepeatGuard marks X's repeats under load too, and keeps the keys in the order they were
// typed), so a held key acts once (a held Enter presses no button twice). In the answer box, the
// character 13 (Enter, Ctrl+M; not Ctrl+Enter, which types 10) presses "Prüfen" while it is
// enabled and then never reaches the box; Esc never reaches the box, and neither does Alt with a
// letter.
class frmHaupt : public QWidget {
    Q_OBJECT

public:
    explicit frmHaupt(QWidget *parent = nullptr);

    QPushButton *cmdLoad;
    QPushButton *cmdNeu;
    QPushButton *cmdCheck;
    QPushButton *cmdKorr;
    QPushButton *cmdHelp;
    QPushButton *cmdEnd;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QGroupBox *Frame1;
    QLabel *lblAufgabe;
    QGroupBox *Frame2;
    QLabel *Label1;
    QLabel *lblPunkte;
    QLabel *Label2;
    QLabel *lblMaxPunkte;
    QGroupBox *Frame3;
    QLineEdit *txtLösung;
    QCheckBox *chkMaskulinum;
    QCheckBox *chkFemininum;
    QCheckBox *chkNeutrum;
    QGroupBox *Frame4;
    QLabel *lblRF;

signals:
    // The window is being closed, by any means; shut-down runs here.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpKeys();
    QAbstractButton *keyControl(const WindowKey &row) const;
    void act(const WindowKey &row);
    void polishLook();
    bool handleAnswerBoxKey(char16_t typed);

    QSet<int> m_pressedKeys;
};

GenderBoxState genderBoxState(const QCheckBox *box);
void setGenderBoxState(QCheckBox *box, GenderBoxState state);

} // namespace beugung
