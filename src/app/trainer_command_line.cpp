// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trainer_command_line.h"

#include "app/command_line.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Turns the raw arguments into either an exit code or the path of a course. argumentsOf decodes
// them, withoutQtOptions drops those meant for QApplication, and StandardOptions answers help,
// version and errors from what is left. A single remaining name becomes the course.
const char16_t helpText[] = uR"(Aufruf: beugungstraining [Optionen] [KURS.ind]

Übt die Deklination lateinischer Substantive. Ohne Argument fragt der Trainer
beim Start mit dem Dateidialog nach einer Index-Datei (.ind); mit KURS.ind lädt
er diese Datei sofort, genau wie mit „Laden...“.

Beim Schließen schreibt er eine Zeile in Bilanz.txt: im Programmordner, wenn
dieser beschreibbar ist (nicht unter /usr) oder schon eine beschreibbare
Bilanz.txt enthält, sonst in $XDG_DATA_HOME/beugungstraining/ (Vorgabe:
~/.local/share/beugungstraining/).

Optionen:
  -h, --help     Zeigt diese Hilfe.
  --version      Zeigt die Versionsnummer.

Argumente:
  KURS.ind       Die Index-Datei, die beim Start geladen wird.
)";

// This only describes the argument; the parser accepts any number of names, so
// parseTrainerCommandLine counts them itself.
void describe(QCommandLineParser &parser)
{
    parser.addPositionalArgument(u"KURS.ind"_s, u"Die Index-Datei, die beim Start geladen wird."_s);
}

} // namespace

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

namespace {

QStringList withoutQtOptions(const QStringList &arguments)
{
    // What QApplication and its platform plugins take from the command line themselves.
    static const QStringList withValue{u"platform"_s,
                                       u"platformpluginpath"_s,
                                       u"platformtheme"_s,
                                       u"plugin"_s,
                                       u"qwindowgeometry"_s,
                                       u"geometry"_s,
                                       u"qwindowtitle"_s,
                                       u"title"_s,
                                       u"qwindowicon"_s,
                                       u"icon"_s,
                                       u"session"_s,
                                       u"display"_s,
                                       u"name"_s,
                                       u"visual"_s,
                                       u"style"_s,
                                       u"stylesheet"_s};
    static const QStringList flags{u"reverse"_s, u"testability"_s, u"sync"_s,
                                   u"nograb"_s,  u"dograb"_s,      u"widgetcount"_s};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A bare -- is kept as well, because the parser needs it to take a later name such as
        // -x.ind as a file and not as options.
        if (i == 0 || !argument.startsWith(u'-') || argument == u"--") {
            kept << argument;
            if (argument != u"--")
                continue;
            kept += arguments.mid(i + 1); // what follows are file names
            break;
        }
        // Qt takes its options with one dash or two, so -platform and --platform both become
        // platform here.
        const QString name = argument.mid(argument.startsWith(u"--"_s) ? 2 : 1);
        if (withValue.contains(name)) {
            // Without this step the value would be left over as a course: "-platform xcb a.ind"
            // must leave only a.ind. If the value is missing, the loop simply ends.
            ++i; // its value
            continue;
        }
        // Only these Qt also takes as -name=value.
        const QString bare = name.section(u'=', 0, 0);
        // For -style=fusion, bare is style and the whole argument is dropped. -platform=xcb
        // matches neither list nor these names, so it stays and the parser rejects it.
        const bool joined = name.contains(u'=') &&
                            (bare == u"style" || bare == u"stylesheet" || bare == u"qmljsdebugger");
        if (flags.contains(name) || joined)
            continue;
        kept << argument;
    }
    return kept;
}

} // namespace

TrainerCommandLine parseTrainerCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    StandardOptions options(parser, u"beugungstraining"_s);
    if (const std::optional<int> done =
            options.parse(withoutQtOptions(arguments), QString::fromUtf16(helpText)))
        return {done, {}};
    const QStringList courses = parser.positionalArguments();
    if (courses.size() > 1)
        return {options.usageErrorExit(u"Bitte höchstens eine Index-Datei angeben."_s), {}};
    // No exit code and an empty course: the program goes on and start-up gets no file to load.
    if (courses.isEmpty())
        return {};
    // Resolved against the current directory now, so a later change of directory cannot make the
    // name mean another file.
    return {std::nullopt, QFileInfo(courses.constFirst()).absoluteFilePath()};
}

} // namespace beugung
