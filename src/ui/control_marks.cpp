// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/control_marks.h"

#include <QPalette>

namespace beugung {

QColor textColour(const QWidget *control)
{
    return control->palette().color(QPalette::Text);
}

void setTextColour(QWidget *control, const QColor &colour)
{
    // Text colours an edit box's text, WindowText a check box's or label's caption.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

} // namespace beugung
