// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/question_label.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Named by its text alone: Qt's own interface for a label falls back to the frame's title.
class QuestionLabelAccessible final : public QAccessibleWidget {
public:
    explicit QuestionLabelAccessible(QWidget *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text which) const override
    {
        if (which != QAccessible::Name)
            return QAccessibleWidget::text(which);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? static_cast<const QLabel *>(widget())->text() : name;
    }
};

QAccessibleInterface *questionLabelAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(QuestionLabel::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new QuestionLabelAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

QuestionLabel::QuestionLabel(QWidget *parent) : QLabel(parent)
{
    // Text from course files: never markup.
    setTextFormat(Qt::PlainText);
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(questionLabelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

void QuestionLabel::paintEvent(QPaintEvent *event)
{
    const QRect room = contentsRect();
    const QString shown = fittedQuestion(text(), fontMetrics(), room.width());
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}

QString fittedQuestion(const QString &question, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(question) <= width)
        return question;
    const qsizetype split = question.lastIndexOf(u" im "_s);
    if (split < 0)
        return metrics.elidedText(question, Qt::ElideMiddle, width);
    const QString asked = question.mid(split);
    const QString nominative = question.left(split);
    // Kerning across the join can add a pixel: shorten until the whole fits.
    for (int room = width - metrics.horizontalAdvance(asked); room > 0; --room) {
        const QString fitted = metrics.elidedText(nominative, Qt::ElideMiddle, room) + asked;
        if (metrics.horizontalAdvance(fitted) <= width)
            return fitted;
    }
    // Not even the case fits: show what does, from the start.
    return metrics.elidedText(question, Qt::ElideRight, width);
}

} // namespace beugung
