// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_description.h"

#include "data/expected_form.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// The key lives on the control, so the commands can add news without knowing which key it is.
constexpr const char *keyProperty = "keyDescription";

} // namespace

void setKeyDescription(QWidget *control, const QString &keyDescription)
{
    control->setProperty(keyProperty, keyDescription);
    describeWithKey(control);
}

void describeWithKey(QWidget *control, const QString &news)
{
    const QString key = control->property(keyProperty).toString();
    QStringList parts;
    if (!news.isEmpty())
        parts << news;
    if (!key.isEmpty())
        parts << key;
    const QString description = parts.join(u". "_s);
    if (control->accessibleDescription() != description) // Qt tells of a change even when none
        control->setAccessibleDescription(description);
}

QString correctionDescription(const QString &form, bool masculine, bool feminine, bool neuter)
{
    return u"Richtig wäre: %1, %2"_s.arg(form, tickedGenders(masculine, feminine, neuter));
}

} // namespace beugung
