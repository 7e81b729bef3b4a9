// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_description.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The key lives on the control, so the commands can add news without knowing which key it is.
constexpr const char *keyProperty = "keyDescription";

QString pointsText(int points)
{
    return QString::number(points) + (points == 1 || points == -1 ? u" Punkt"_s : u" Punkte"_s);
}

// The genders by their letters, joined by "/": "m/f".
QString gendersText(bool masculine, bool feminine, bool neuter)
{
    QStringList genders;
    if (masculine)
        genders << u"m"_s;
    if (feminine)
        genders << u"f"_s;
    if (neuter)
        genders << u"n"_s;
    return genders.join(u'/');
}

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

QString checkResultDescription(const GivenAnswer &given, bool formRight, bool genderRight,
                               bool hintUsed, int points)
{
    const QString score = (hintUsed ? u"mit Tipp "_s : QString()) + pointsText(points);
    if (formRight && genderRight)
        return u"richtig, "_s + score;
    QStringList wrong;
    if (!formRight)
        wrong << (given.form.isEmpty() ? u"die Form (nichts eingegeben)"_s
                                       : u"die Form (eingegeben: %1)"_s.arg(given.form));
    if (!genderRight) {
        const QString ticked = gendersText(given.masculine, given.feminine, given.neuter);
        wrong << (ticked.isEmpty() ? u"das Geschlecht (nichts angekreuzt)"_s
                                   : u"das Geschlecht (angekreuzt: %1)"_s.arg(ticked));
    }
    return u"falsch: %1, %2"_s.arg(wrong.join(u" und "_s), score);
}

QString correctionDescription(const QString &form, bool masculine, bool feminine, bool neuter)
{
    return u"Richtig wäre: %1, %2"_s.arg(form, gendersText(masculine, feminine, neuter));
}
