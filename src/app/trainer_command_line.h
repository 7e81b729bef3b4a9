// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The trainer's command line: `beugungstraining [KURS.ind]`, --help and --version.
struct TrainerCommandLine {
    std::optional<int> exitCode; // set when the program is done (help, version, usage error)
    QString course;              // absolute path of the course to load at start-up, or empty
};

// --help and --version, answered before the window system starts, so they need no display.
std::optional<int> answerTrainerHelpOrVersion(int argc, char *argv[]);

// The whole command line, once Qt has taken out its own options (-platform, -style, ...).
TrainerCommandLine parseTrainerCommandLine(const QStringList &arguments);
