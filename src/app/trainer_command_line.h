// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace beugung {

// The trainer's command line: `beugungstraining [KURS.ind]`, --help and --version.
struct TrainerCommandLine {
    std::optional<int> exitCode; // set when the program is done (help, version, usage error)
    QString course;              // absolute path of the course to load at start-up, or empty
};

// The program's arguments as text, the program's name first.
QStringList argumentsOf(int argc, char *argv[]);

// The whole command line, parsed before the window system starts so that a usage error needs no
// display. Qt's own options (-platform, -display, -style, ...) are left to QApplication.
TrainerCommandLine parseTrainerCommandLine(const QStringList &arguments);

} // namespace beugung
