// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/control_values.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace beugung {

double scoreOf(const QLabel *label)
{
    // A text that is no number reads as 0.
    return label->text().toDouble();
}

void setScore(QLabel *label, double points)
{
    // Shortest digits that still read back as the same double, never with an exponent: scoreOf
    // returns exactly what was set.
    label->setText(QString::number(points, 'f', QLocale::FloatingPointShortest));
}

bool hintUsed(const QPushButton *cmdHelp)
{
    // A tag never set reads as 0, so as no hint.
    return cmdHelp->property("tag").toString().toDouble() == 1;
}

void setHintUsed(QPushButton *cmdHelp, bool used)
{
    cmdHelp->setProperty("tag", used ? u"1"_s : u"0"_s);
}

} // namespace beugung
