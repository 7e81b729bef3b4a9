// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// The text colour of a control (black, or red for a wrong part of an answer).
QColor textColour(const QWidget *control);
void setTextColour(QWidget *control, const QColor &colour);

inline const QColor markRed{255, 0, 0};
inline const QColor markBlack{0, 0, 0};
