// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/score_clock.h"
#include "ui/prompts.h"

#include <QString>
#include <vector>

using namespace beugung;

// The trainer's modal windows answered without a window: the file dialog chooses `chosenFile`,
// and message boxes are only recorded, so a benchmark can tell a failed load.
class BenchPrompts final : public Prompts {
public:
    QString chosenFile;
    std::vector<QString> shownTexts;

    QString chooseFile(const QString &, const QString &, const QString &) override
    {
        return chosenFile;
    }
    void showError(const QString &, const QString &text) override { shownTexts.push_back(text); }
    void showInformation(const QString &, const QString &text) override
    {
        shownTexts.push_back(text);
    }
};

// The score log is never written by the benchmarks; its clock only has to exist.
class BenchClock final : public ScoreClock {
public:
    DateTimeTexts now() const override
    {
        return {QStringLiteral("21.12.2023"), QStringLiteral("14:05:09")};
    }
};
