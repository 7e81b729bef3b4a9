// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the trainer's start-up: a bare Qt program that shows the same open-file
// dialog as the Load command (German translator, title, folder, filter, pattern) and nothing
// else, then ends.
#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTranslator qtGerman;
    if (qtGerman.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);

    QFileDialog dialog(nullptr, u"Index-Datei laden..."_s, QCoreApplication::applicationDirPath(),
                       u"Index-Dateien(*.ind)"_s);
    dialog.setObjectName(u"dlgLoad"_s);
    // Qt's own dialog in the trainer's mode, also where a platform theme offers a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.selectFile(u"*.ind"_s);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
