// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "answer_stats.h"

#include <QImage>
#include <QSize>

namespace beugung {

constexpr QSize answerChartSize{1200, 675};

// A bar chart of the error rate per case: ten bars in the trainer's case order, each with its
// percentage and its count of answers, and a title that sums the logs up. A case without answers
// has no bar. Needs a QGuiApplication for its fonts.
QImage answerChart(const AnswerStats &stats, QSize size = answerChartSize);

} // namespace beugung
