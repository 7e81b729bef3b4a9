// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace beugung {

// bilanz-diagramm --antworten: reads the answer logs `logs` (none: Antworten.txt beside the
// trainer's Bilanz.txt, else in the current folder), prints the summary and writes the chart of
// the error rate per case to `chartPath`. Returns the exit code.
int reportAnswers(const QStringList &logs, const QString &chartPath);

} // namespace beugung
