#include "app/command_line.h"
#include "app/window_icon.h"
#include "drill/random_source.h"
#include "drill/trainer.h"
#include "scorelog/locale_clock.h"
#include "scorelog/score_log.h"
#include "scorelog/score_log_location.h"
#include "ui/frm_haupt.h"
#include "ui/qt_prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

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

QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.addPositionalArgument(u"KURS.ind"_s, u"Die Index-Datei, die beim Start geladen wird."_s);
    StandardOptions options(parser, u"beugungstraining"_s);
    const QString help = QString::fromUtf16(helpText);
    // --help and --version need no display, so they are answered before the window system starts.
    if (const std::optional<int> done = options.answerHelpOrVersion(rawArguments(argc, argv), help))
        return *done;

    QApplication app(argc, argv);
    QTranslator qtGerman; // dialogs and message boxes speak German like the window
    if (qtGerman.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);
    // Qt has taken its own options (-platform, -style, ...) out of the list by now.
    if (const std::optional<int> done = options.parse(QApplication::arguments(), help))
        return *done;
    const QStringList courses = parser.positionalArguments();
    if (courses.size() > 1)
        return options.usageErrorExit(u"Bitte höchstens eine Index-Datei angeben."_s);
    setWindowIcon(app);

    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString logPath = scoreLogPath(programFolder, QProcessEnvironment::systemEnvironment());
    ensureScoreLogFolder(QFileInfo(logPath).path()); // the user's data folder on the first run
    frmHaupt window;
    QtPrompts prompts(&window);
    ClockSeededRandom random;
    LocaleClock clock;
    ScoreLog scoreLog(QFileInfo(logPath).path(), clock);
    Trainer trainer(window, prompts, random, scoreLog, programFolder,
                    [] { QCoreApplication::exit(0); });
    connectCommands(window, trainer);

    trainer.startUp(courses.isEmpty() ? QString()
                                      : QFileInfo(courses.constFirst()).absoluteFilePath());
    window.show();
    return QApplication::exec();
}
