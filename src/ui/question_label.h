// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QFontMetrics;

namespace beugung {

// The question label lblAufgabe. A question that fits shows whole; when a long nominative would
// push the case asked out of the label, the nominative is drawn shortened in the middle with "…",
// so " im Akkusativ Singular!" always shows. Its text, and the name a screen reader reads, stay
// whole. Empty, before the first question, it has no name at all: Qt would name it after its
// frame, and the reader would say "Aufgabe:" twice.
class QuestionLabel final : public QLabel {
    Q_OBJECT

public:
    explicit QuestionLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// `question` as it fits into `width` pixels: whole, or with the part before its last " im "
// elided in the middle so the rest shows whole.
QString fittedQuestion(const QString &question, const QFontMetrics &metrics, int width);

} // namespace beugung
