// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trainer_command_line.h"

#include "app/command_line.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const char16_t helpText[] = uR"(Aufruf: beugungstraining [Optionen] [KURS.ind]

Übt die Deklination lateinischer Substantive. Ohne Argument fragt der Trainer
beim Start mit dem Dateidialog nach einer Index-Datei (.ind); mit KURS.ind lädt
er diese Datei sofort, genau wie mit „Laden...“.

Beim Schließen schreibt er eine Zeile in Bilanz.txt: im Programmordner, wenn
dieser beschreibbar ist oder schon eine beschreibbare Bilanz.txt enthält, sonst
in $XDG_DATA_HOME/beugungstraining/ (Vorgabe: ~/.local/share/beugungstraining/).

Optionen:
  -h, --help     Zeigt diese Hilfe.
  --version      Zeigt die Versionsnummer.

Argumente:
  KURS.ind       Die Index-Datei, die beim Start geladen wird.
)";

void describe(QCommandLineParser &parser)
{
    parser.addPositionalArgument(u"KURS.ind"_s, u"Die Index-Datei, die beim Start geladen wird."_s);
}

} // namespace

std::optional<int> answerTrainerHelpOrVersion(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describe(parser);
    StandardOptions options(parser, u"beugungstraining"_s);
    return options.answerHelpOrVersion(arguments, QString::fromUtf16(helpText));
}

TrainerCommandLine parseTrainerCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    StandardOptions options(parser, u"beugungstraining"_s);
    if (const std::optional<int> done = options.parse(arguments, QString::fromUtf16(helpText)))
        return {done, {}};
    const QStringList courses = parser.positionalArguments();
    if (courses.size() > 1)
        return {options.usageErrorExit(u"Bitte höchstens eine Index-Datei angeben."_s), {}};
    if (courses.isEmpty())
        return {};
    return {std::nullopt, QFileInfo(courses.constFirst()).absoluteFilePath()};
}
