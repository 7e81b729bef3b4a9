// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace beugung {

// The text colour of a control (black, or red for a wrong part of an answer).
QColor textColour(const QWidget *control);
void setTextColour(QWidget *control, const QColor &colour);

// Red text on the white answer box and on the window grey needs 4.5:1 to be read (EN 301 549,
// WCAG 2.1 1.4.3); pure red has 4:1 and 3.5:1 there. This red has more than 5.5:1 on both.
inline const QColor markRed{0xC0, 0, 0};
inline const QColor markBlack{0, 0, 0};

} // namespace beugung
