// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace beugung {

// What a screen reader says about a control beside its name and role. It speaks the description
// when the focus arrives, so each button and gender box names its key there, the answer box holds
// the open question, and the control that takes the focus after a check carries the result; all
// of it is in place before the focus moves. Qt's setter reports each change on the accessibility
// bus itself, but without the new text, so Orca cannot speak a change that comes later.

// Gives `control` the description of the key that presses or toggles it ("Taste F5") and
// describes it by that alone.
void setKeyDescription(QWidget *control, const QString &keyDescription);

// Describes `control` by its key, with `news` in front when there is any:
// "richtig, 3 Punkte. Taste F5". Empty news leaves the key alone.
void describeWithKey(QWidget *control, const QString &news = QString());

// What the correction wrote: "Richtig wäre: rosam, f"; the ticked genders are joined by "/".
QString correctionDescription(const QString &form, bool masculine, bool feminine, bool neuter);

} // namespace beugung
