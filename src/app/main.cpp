// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/german_qt_translator.h"
#include "app/trainer_command_line.h"
#include "app/window_icon.h"
#include "drill/random_source.h"
#include "drill/session_end.h"
#include "drill/trainer.h"
#include "scorelog/answer_log.h"
#include "scorelog/locale_clock.h"
#include "scorelog/score_log.h"
#include "scorelog/score_log_location.h"
#include "ui/frm_haupt.h"
#include "ui/qt_prompts.h"

#include <QApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    using namespace beugung;
    const TrainerCommandLine commandLine = parseTrainerCommandLine(argumentsOf(argc, argv));
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    SessionEnd::holdSignalsBack();
    QApplication app(argc, argv);
    installGermanQtTranslator(app); // dialogs and message boxes speak German like the window
    setWindowIcon(app);

    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString logPath = scoreLogPath(programFolder, QProcessEnvironment::systemEnvironment());
    const QString logFolder = QFileInfo(logPath).path();
    ensureScoreLogFolder(logFolder); // the user's data folder on the first run
    frmHaupt window;
    // Where the log is not beside the program, the dialog offers its folder, with the repeat
    // course, in its side bar.
    const bool logBesideProgram =
        QFileInfo(logFolder).canonicalFilePath() == QFileInfo(programFolder).canonicalFilePath();
    QtPrompts prompts(&window, logBesideProgram ? QString() : logFolder);
    ClockSeededRandom random;
    LocaleClock clock;
    ScoreLog scoreLog(logFolder, clock);
    AnswerLog answerLog(logFolder, clock);
    bool ended = false;
    Trainer trainer(
        window, prompts, random, scoreLog, programFolder,
        [&ended] {
            ended = true;
            QCoreApplication::exit(0);
        },
        &answerLog);
    connectCommands(window, trainer);
    SessionEnd sessionEnd([&trainer] { return trainer.closeForSessionEnd(); },
                          [&trainer] { trainer.writeScoreLineAtExit(); });

    trainer.startUp(commandLine.course);
    if (ended) // a signal closed the trainer while the start-up dialog was open
        return 0;
    window.show();
    return QApplication::exec();
}
