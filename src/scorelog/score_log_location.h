// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace beugung {

// The score log's file name, in whichever folder it lives.
inline const QString scoreLogFileName = QStringLiteral("Bilanz.txt");

// Where Bilanz.txt lives. The program's folder stays its home whenever the trainer may write
// there (a portable copy, the build tree, an install into the user's own prefix) or when it
// already holds a Bilanz.txt the user may write; otherwise (a system-wide install) the log goes
// to $XDG_DATA_HOME/beugungstraining, by default ~/.local/share/beugungstraining.
QString scoreLogPath(const QString &programFolder, const QProcessEnvironment &environment);

// True for a program folder under /usr, where the package manager owns every file: the trainer
// never creates a file there, not even when root runs it, or removing the package would leave
// the folder behind. A Bilanz.txt that an administrator placed there and made writable (one
// log for a whole lab) is still written.
bool isSystemProgramFolder(const QString &programFolder);

// The user's own folder for the log: $XDG_DATA_HOME/beugungstraining when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/beugungstraining.
QString userScoreLogFolder(const QProcessEnvironment &environment);

// Creates the log's folder with its parents when it is missing, the last level for its owner
// only, as user data folders are. True when the folder exists afterwards.
bool ensureScoreLogFolder(const QString &folder);

// The trainer's program folder as seen from the folder of a tool built or installed beside it:
// <prefix>/lib/beugungstraining for an install into <prefix>/bin, else the build tree's programm/.
QString trainerProgramFolder(const QString &toolFolder);

} // namespace beugung
