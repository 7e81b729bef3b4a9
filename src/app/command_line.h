// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

namespace beugung {

// The options every program of the trainer shares: -h/--help and --version, and unknown options
// reported in German with exit code 2, as command-line users expect of a usage error.
class StandardOptions {
public:
    enum ExitCode { usageError = 2 };

    // Adds --help and --version to `parser`; `program` is the name --version and the messages use.
    StandardOptions(QCommandLineParser &parser, QString program);

    // Parses `arguments` (the program's name first). Returns the exit code when the program is
    // done: 0 after printing the help text or the version, 2 after a German message on stderr
    // for an option it does not know or one that lacks its value; nullopt to go on.
    std::optional<int> parse(const QStringList &arguments, const QString &helpText);

    // A usage error of the program's own (say, too many arguments): the German message and 2.
    int usageErrorExit(const QString &message) const;

private:
    std::optional<int> helpOrVersion(const QString &helpText) const;

    QCommandLineParser &m_parser;
    QString m_program;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};

// Writes UTF-8 text to stdout or stderr.
void writeOut(const QString &text);
void writeErr(const QString &text);

} // namespace beugung
